/*
 * Builds the scene object by object in code, then lets a test drive it through scripted pointer
 * input. A test projects a part or bolt to the screen, clicks there, runs frames until camera and
 * bolts have settled, and reads the outcome from the fake strip, the toasts on the canvas or the
 * count of check events. The constructor's order matters: the interface exists before the view
 * that points at it, and the camera mover and view before the bolt machine that is given both.
 */
#pragma once
// The repair scene's pointer side, built for tests on an 800 x 600 screen: the
// real BMW car on a turntable, a camera looking down at it with its mover, the
// pointer, the view with its panels and cancel button on an overlay canvas, a
// toast spawner, and the bolt machine over a strip that counts its free cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/cars_test_fixture.hpp"
#include "cars/parts/bolt.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/part_strip.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/repair/repair_view.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/interface/floating_text.hpp"
#include "frame/interface/floating_text_spawner.hpp"

namespace game::testing {

/// A strip of `freeCells` free cells; it keeps every part it takes.
class FakeStrip final : public IPartStrip {
public:
    int freeCells = 8;
    std::vector<DetailData> taken;
    bool HasRoomFor(const DetailData&) const override { return freeCells > 0; }
    // Takes whichever part is selected in LoadCarOrder, as the call itself names none. With no
    // selection or no free cell it does nothing and reports nothing. From 8 free cells, one part
    // taken leaves 7.
    void AddResourceNotif() override {
        std::optional<DetailData> part = LoadCarOrder::SelectDetail();
        if (!part || freeCells <= 0) return;
        taken.push_back(*part);
        --freeCells;
    }
};

class RepairSceneTest : public CarsTest {
protected:
    RepairSceneTest() : input(W().Input()) {
        engine::RegisterUiComponents();
        // The click points below are computed for this size; CancelPoint takes 400 and 300 as the
        // middle of the screen.
        W().Input().SetScreenSize({800, 600});
        W().RunFrames(1);

        engine::GameObject* camGo = W().CreateObject("Repair Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<engine::Camera>();
        overview = W().CreateObject("Overview Pose");
        overview->GetTransform().SetPosition({0.f, 7.f, -3.f});
        overview->GetTransform().LookAt(glm::vec3(0.f, 1.f, 0.5f));
        // The camera starts exactly at the overview pose, which is also the mover's initCamPos, so
        // a camera sent back there ends where it began.
        camGo->GetTransform().SetPositionAndRotation(overview->GetTransform().Position(),
                                                     overview->GetTransform().Rotation());

        // Has to come before the view is filled in, because the panels and the button are still
        // null until this has run.
        MakeInterface();

        engine::GameObject* turntable = W().CreateObject("Turntable");
        view = turntable->AddComponent<RepairView>();
        view->GameUi = gameUi;
        view->BoltPanel = boltPanel;
        view->BoltPanel_Repair = boltPanelRepair;
        view->CancelButton = cancel;
        view->ShopTutorialPanel = shopTutorialPanel;
        car = Spawn("car_bmw_shop");
        car->GetGameObject().GetTransform().SetParent(&turntable->GetTransform(), false);

        engine::GameObject* mover = W().CreateObject("Camera Mover");
        // Switched off while its fields are filled, so that the mover does not wake up before it
        // has its camera and its home pose.
        mover->SetActive(false);
        cam = mover->AddComponent<CameraRepairSelect>();
        cam->cam = &camGo->GetTransform();
        cam->initCamPos = &overview->GetTransform();
        cam->moveSpeed = 20.f;
        mover->SetActive(true);
        pointer = W().CreateObject("Pointer")->AddComponent<RaycastCarRepair>();

        auto owned = std::make_unique<FakeStrip>();
        // The bolt machine takes ownership of the strip below; this raw pointer is kept for the
        // tests and is valid as long as `repair` is.
        strip = owned.get();
        repair = std::make_unique<RepairCar>(W(), cam, view, std::move(owned));
        repair->Initialize();
        checks = LoadCarOrder::CheckDetail().Subscribe([this] { ++checkDetails; });
        W().RunFrames(2);
    }

    ~RepairSceneTest() override {
        // Disposed in the destructor's body, while the view, the car and the world are all still
        // there. The check covers a constructor step that left no machine.
        if (repair) repair->Dispose();
    }

    void MakeInterface() {
        engine::GameObject* canvasGo = W().CreateObject("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::GraphicRaycaster>();
        // Must be set before the first call to Rect, which hangs everything without a parent of
        // its own under this canvas.
        canvasRect = canvasGo->ReplaceTransform<engine::RectTransform>();
        W().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        gameUi = &Rect("GameUi", {0, 0}, {0, 0})->GetGameObject();
        boltPanel = &Rect("BoltPanel", {0, 0}, {0, 0})->GetGameObject();
        boltPanelRepair = &Rect("BoltPanel_Repair", {0, 0}, {0, 0})->GetGameObject();
        shopTutorialPanel = &Rect("ShopTutorialPanel", {0, 0}, {0, 0})->GetGameObject();
        shopTutorialPanel->SetActive(false);
        engine::RectTransform* button = Rect("Cancel", {340, 260}, {100, 60}, &boltPanel->GetTransform());
        button->GetGameObject().AddComponent<engine::Image>();
        cancel = button->GetGameObject().AddComponent<engine::Button>();
        // The cancel button is a child of this panel, so it stays hidden along with it until the
        // panel is shown.
        boltPanel->SetActive(false);

        engine::RectTransform* toast = Rect("Toast", {0, 0}, {300, 40});
        toast->GetGameObject().AddComponent<engine::Text>();
        toast->GetGameObject().AddComponent<FloatingText>();
        // This object is the spawner's template, so it stays inactive. Toasts() leaves it out of
        // the count by its name.
        toast->GetGameObject().SetActive(false);
        auto* spawner = W().CreateObject("Toasts")->AddComponent<FloatingTextSpawner>();
        spawner->floatingTextPrefab = &toast->GetGameObject();
        spawner->parentCanvas = canvasRect;
    }

    engine::RectTransform* Rect(const std::string& name, glm::vec2 pos, glm::vec2 size,
                                engine::Transform* parent = nullptr) {
        engine::GameObject* go = W().CreateObject(name);
        auto* rt = go->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(parent ? parent : canvasRect, false);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }

    DetailView* Part(const std::string& id) { return car->FindDetail(id); }
    // There is no range check: `i` must be from 0 to one less than the part's number of bolts.
    Bolt* BoltOf(DetailView* part, int i) { return part->GetBolts()[static_cast<std::size_t>(i)].Get(); }

    /// Gives the part a working pose straight above it, so its bolts face the camera.
    void PoseAbove(DetailView* part) {
        engine::GameObject* pose = W().CreateObject(part->GetGameObject().Name() + " pose");
        const glm::vec3 at = part->GetTransform().Position();
        // Slightly behind the part as well as above it, so the look direction does not run exactly
        // along the vertical axis. A part at (0, 1, 2) gets its pose at (0, 3.5, 1.7).
        pose->GetTransform().SetPosition(at + glm::vec3(0.f, 2.5f, -0.3f));
        pose->GetTransform().LookAt(at);
        part->SetCameraTo(pose);
    }

    // Uses the camera's pose at the moment of the call. A point taken before the camera moves no
    // longer fits afterwards, so settle first and project then.
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // Middle of the screen plus the button's offset: (740, 560). The button is 100 by 60, so it
    // reaches from 690 to 790 across and from 530 to 590 in height.
    glm::vec2 CancelPoint() const { return {400.f + 340.f, 300.f + 260.f}; }

    void Frame(int n = 1) { W().RunFrames(n); }
    /// Moves there, presses and releases: three frames.
    void ClickAt(glm::vec2 screen) {
        input.MoveMouse(screen);
        Frame();
        input.PressMouse(0);
        Frame();
        input.ReleaseMouse(0);
        Frame();
    }
    void Click(DetailView* part) { ClickAt(ScreenOf(part->GetTransform().Position())); }
    void Click(Bolt* bolt) { ClickAt(ScreenOf(bolt->GetTransform().Position())); }
    /// Long enough for the camera to arrive and a bolt to settle.
    void Settle() { W().Advance(1.6); }

    std::vector<bool> BoltsShown(DetailView* part) {
        std::vector<bool> shown;
        for (const auto& bolt : part->GetBolts()) shown.push_back(bolt->boltView->ActiveSelf());
        return shown;
    }
    int Toasts() {
        int count = 0;
        for (engine::Transform* child : canvasRect->Children())
            if (child->GetGameObject().Name() != "Toast" && child->GetGameObject().GetComponent<FloatingText>()) ++count;
        return count;
    }

    /// What the fitting cell does with a part dragged onto the car that has bolts.
    void PlaceForScrewing(DetailView* part) {
        part->GetDetailData().missing = false;
        part->GetGameObject().SetActive(true);
        part->IsSet = false;
        repair->SetDetail(part);
        gameUi->SetActive(false);
        boltPanelRepair->SetActive(true);
        engine::GameObject* pose = part->GetCameraTo().Get();
        // The camera move is a routine that goes on over later frames. A test has to let time
        // pass, as Settle does, before it clicks a bolt. A part without a pose passes null.
        W().Routines().Run(cam->CamSelect(pose ? &pose->GetTransform() : nullptr));
        part->CloseBolt();
        part->SetBoltsActive(true);
        view->SetActive(false);
    }

    engine::ScriptedInput input;
    engine::Camera* camera = nullptr;
    engine::GameObject* overview = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    engine::GameObject* gameUi = nullptr;
    engine::GameObject* boltPanel = nullptr;
    engine::GameObject* boltPanelRepair = nullptr;
    engine::GameObject* shopTutorialPanel = nullptr;
    engine::Button* cancel = nullptr;
    RepairView* view = nullptr;
    CarSelector* car = nullptr;
    CameraRepairSelect* cam = nullptr;
    RaycastCarRepair* pointer = nullptr;
    FakeStrip* strip = nullptr;
    std::unique_ptr<RepairCar> repair;
    // Declared after `repair`, so it is destroyed first; its callback writes to this fixture's
    // counter and must not outlive it.
    engine::Subscription checks;
    int checkDetails = 0;
};

}  // namespace game::testing
