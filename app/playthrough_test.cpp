// The shipped game played as a person plays it, in a window on a private X
// server: the start menu's Play button clicked with the mouse, the loading
// screen, the garage, walking with W, getting into a car with E, driving,
// getting out with F, and the money counter after a payment; then the whole
// main road, by the script the headless road test plays. Every input is
// an SDL event put on SDL's own queue, so it reaches the game through the
// window front end exactly as the player's keys and mouse do. A screenshot of
// each step is written to the build folder (playthrough/, the road's in
// playthrough/road/, or the folder GARAGE_TEST_SCREENSHOTS names) and checked
// for what must be on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/frontend.hpp"
#include "app/image_file.hpp"
#include "app/xvfb_server.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/game_components.hpp"
#include "frame/main_road_script.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/lifts/elevator.hpp"
#include "cars/repair/repair_cell.hpp"
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "engine/render/camera.hpp"

namespace frontend {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kFrame = 1.0 / 60.0;

struct Rgba {
    int r, g, b;
};

Rgba At(const ImageData& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

/// Pixels in [x0, x1) x [y0, y1) (rows from the bottom) that `test` accepts.
int Count(const ImageData& img, const std::function<bool(Rgba)>& test, int x0 = 0, int y0 = 0, int x1 = kWidth,
          int y1 = kHeight) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(At(img, x, y));
    return n;
}

/// Pixels of the region that differ between two frames.
int Changed(const ImageData& a, const ImageData& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = At(a, x, y), q = At(b, x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}

bool Gold(Rgba p) { return p.r > 180 && p.g > 140 && p.b < 120; }
bool Orange(Rgba p) { return p.r > 170 && p.g > 70 && p.g < 170 && p.b < 60; }
bool Whitish(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The BMW's deep blue paint, lit or in shade (the pale sky is far lighter in red).
bool CarBlue(Rgba p) { return p.r < 80 && p.b > 90 && p.b > 2 * p.r && p.b > p.g + 30; }

std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("GARAGE_TEST_SCREENSHOTS")) return dir;
    return GARAGE_PLAYTHROUGH_DIR;
}

/// One private X server for the whole process: the window system stays connected to
/// the display it first opened, so the server lives until the process ends.
XvfbServer* SharedDisplay(std::string& why) {
    static std::string failure;
    static std::unique_ptr<XvfbServer> server = XvfbServer::Start(failure);
    why = failure;
    return server.get();
}

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
        std::string why;
        ASSERT_TRUE(SharedDisplay(why)) << why;
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        FrontendOptions o;
        o.hidden = true;
        o.audio = false;
        o.window.width = kWidth;
        o.window.height = kHeight;
        fe = Frontend::Create(world, o);
        ASSERT_TRUE(fe) << "no window on the private display";
        _windowId = SDL_GetWindowID(fe->GetWindow().Native());
        std::filesystem::create_directories(ShotFolder());
    }
    void TearDown() override { fe.reset(); }

    /// One frame of the game as the executable runs it: events, the frame, the picture.
    void Frame(bool draw = true) {
        fe->PumpEvents();
        world.Frame(kFrame);
        if (draw) fe->Render();
    }
    void Seconds(double seconds, bool draw = true) {
        for (double t = 0; t < seconds; t += kFrame) Frame(draw);
    }
    /// Frames until `done` holds, at most `seconds` of game time; whether it held.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    ImageData Shot(const char* name) {
        ImageData img = fe->ReadFrame();
        EXPECT_TRUE(WritePng(ShotFolder() / (std::string(name) + ".png"), img)) << name;
        return img;
    }

    void Key(SDL_Keycode sym, SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = _windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void Tap(SDL_Keycode sym, SDL_Scancode code) {
        Key(sym, code, true);
        Frame();
        Key(sym, code, false);
        Frame();
    }
    void MouseTo(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = _windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
        _mouse = {x, y};
    }
    void MouseButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = _windowId;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = _mouse.x;
        e.button.y = _mouse.y;
        SDL_PushEvent(&e);
    }
    /// A left click on the middle of an interface rectangle.
    void ClickOn(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        // The interface counts rows from the bottom, the window from the top.
        const int x = static_cast<int>(centre.x);
        const int y = kHeight - 1 - static_cast<int>(centre.y);
        MouseTo(x, y, x - _mouse.x, y - _mouse.y);
        Frame();
        MouseButton(SDL_BUTTON_LEFT, true);
        Frame();
        MouseButton(SDL_BUTTON_LEFT, false);
        Frame();
    }

    int MouseX() const { return _mouse.x; }
    int MouseY() const { return _mouse.y; }

    engine::testing::HeadlessWorld hw{{.realContent = true}};
    engine::World& world = hw.GetWorld();
    std::unique_ptr<Frontend> fe;

private:
    Uint32 _windowId = 0;
    glm::ivec2 _mouse{kWidth / 2, kHeight / 2};
};

TEST_F(PlayThrough, StartWalkGetInACarWithEDriveGetOutWithFAndSeeTheMoneyChange) {
    // A returning player: the start scene shows the menu rather than the tutorial.
    world.Prefs().SetInt("HasLaunchedBefore", 1);
    ASSERT_TRUE(world.LoadScene(0));
    Seconds(0.2);
    ASSERT_EQ(world.GetActiveScene().Name(), "Start");
    const ImageData menu = Shot("01_menu");
    engine::GameObject* play = world.Find("Canvas/Main Menu/Menu Panel/Play");
    ASSERT_NE(play, nullptr);
    auto* playRect = dynamic_cast<engine::RectTransform*>(&play->GetTransform());
    ASSERT_NE(playRect, nullptr);
    {
        const auto c = playRect->GetWorldCorners();
        EXPECT_GT(Count(menu, Orange, static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
                        static_cast<int>(c[2].y)),
                  2000)
            << "the Play button";
    }

    ClickOn(*playRect);
    Seconds(1.5);
    const ImageData loading = Shot("02_loading");
    EXPECT_GT(Count(loading, [](Rgba p) { return p.r < 20 && p.g < 20 && p.b < 25; }), kWidth * kHeight / 2)
        << "the loading screen covers the menu";
    EXPECT_GT(Count(loading, Whitish), 100) << "its first text has faded in";
    ASSERT_TRUE(Until([&] { return world.GetActiveScene().Name() == "Garage"; }, 15.0)) << "the loading screen ends";

    Seconds(0.5);
    const ImageData garage = Shot("03_garage");
    auto* player = world.FindObjectOfType<game::FirstPersonPlayer>();
    auto* kit = world.FindObjectOfType<game::Kobal_EnterExitPlayer>();
    engine::GameObject* bmw = world.Find("BMW");
    ASSERT_TRUE(player && kit && bmw);
    auto* car = bmw->GetComponent<game::Torqa_CarController>();
    ASSERT_NE(car, nullptr);
    // The money counter in the top-right corner and the crosshair in the middle.
    EXPECT_GT(Count(garage, Gold, 440, 260, kWidth, kHeight), 30) << "the money counter";
    EXPECT_GT(Count(garage, Whitish, kWidth / 2 - 4, kHeight / 2 - 4, kWidth / 2 + 4, kHeight / 2 + 4), 8)
        << "the crosshair";
    EXPECT_GT(Count(garage, CarBlue, 200, 40, 440, 220), 300) << "the player's blue car ahead";

    // Look down a little (right button held, mouse moved down), then walk towards
    // the car until it is in reach.
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    MouseTo(MouseX(), MouseY() + 100, 0, 100);
    Frame();
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    const glm::vec3 start = player->GetTransform().Position();
    Key(SDLK_w, SDL_SCANCODE_W, true);
    const bool reached = Until([&] { return kit->targetVehicle.Get() != nullptr; }, 4.0);
    Key(SDLK_w, SDL_SCANCODE_W, false);
    Seconds(0.2);
    ASSERT_TRUE(reached) << "walking with W brings the car within reach";
    EXPECT_GT(glm::distance(player->GetTransform().Position(), start), 2.0f);
    const ImageData walked = Shot("04_walked");
    EXPECT_GT(Count(walked, CarBlue, 160, 40, 480, 300), Count(garage, CarBlue, 160, 40, 480, 300) * 2)
        << "the car fills more of the view";

    Tap(SDLK_e, SDL_SCANCODE_E);
    Seconds(0.5);
    ASSERT_EQ(kit->inVehicle.Get() ? &kit->inVehicle.Get()->GetGameObject() : nullptr, bmw) << "E gets into the car";
    EXPECT_TRUE(car->EngineRunning());
    const ImageData inCar = Shot("05_in_car");
    EXPECT_GT(Count(inCar, CarBlue, 160, 60, 480, 300), 800) << "the chase camera shows the car from behind";

    const glm::vec3 parked = bmw->GetTransform().Position();
    Key(SDLK_w, SDL_SCANCODE_W, true);
    Seconds(2.5);
    Key(SDLK_w, SDL_SCANCODE_W, false);
    const ImageData driving = Shot("06_driving");
    EXPECT_GT(glm::distance(bmw->GetTransform().Position(), parked), 5.0f) << "W drives the car";
    EXPECT_GT(car->speed, 10.0f);
    EXPECT_GT(Count(driving, CarBlue, 160, 60, 480, 300), 800) << "the camera follows the car";

    // Brake to a stop: getting out is refused while the car is fast.
    Key(SDLK_s, SDL_SCANCODE_S, true);
    Until([&] { return car->speed < 3.0f; }, 5.0);
    Key(SDLK_s, SDL_SCANCODE_S, false);
    Seconds(0.3);
    Tap(SDLK_f, SDL_SCANCODE_F);
    Seconds(0.5);
    EXPECT_EQ(kit->inVehicle.Get(), nullptr) << "F gets out";
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->EngineRunning()) << "the empty car's engine is off";
    const ImageData out = Shot("07_on_foot");
    EXPECT_GT(Count(out, Gold, 440, 260, kWidth, kHeight), 30) << "the walking interface is back";

    engine::GameObject* counterObject = world.Find("Canvas/Interface/Main Panels/Money/Money Counter");
    ASSERT_NE(counterObject, nullptr);
    auto* counter = counterObject->GetComponent<engine::Text>();
    ASSERT_NE(counter, nullptr);
    const std::string before = counter->GetText();
    game::Coins* wallet = game::Coins::Instance();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(wallet->Pay(250));
    Frame();
    const ImageData paid = Shot("08_paid");
    EXPECT_EQ(counter->GetText(), std::to_string(std::stoi(before) - 250));
    EXPECT_GT(Changed(out, paid, 440, 300, kWidth, kHeight), 20) << "the drawn number changed";
}

/// The last shown button of that name (windows are copies of their templates).
engine::Button* ShownButton(engine::World& world, std::string_view name) {
    engine::Button* found = nullptr;
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().Name() == name) found = b;
    return found;
}

/// The player's hands on the window: every key and pointer move an SDL event on
/// SDL's own queue, a frame as the executable runs it, a screenshot on request
/// with the check the test gave for it. A relaunch closes the window, quits the
/// game and opens both again on the same saved data.
class WindowHands final : public game::testing::Hands {
public:
    using Check = std::function<void(const ImageData&, const std::map<std::string, ImageData>&)>;

    WindowHands(engine::testing::HeadlessWorld& hw, FrontendOptions options) : _hw(hw), _options(std::move(options)) {
        Open();
    }
    ~WindowHands() override { _fe.reset(); }
    bool Ok() const { return _fe != nullptr; }

    void PressKey(engine::Key key) override { KeyEvent(key, true); }
    void ReleaseKey(engine::Key key) override { KeyEvent(key, false); }
    void MoveMouse(glm::vec2 screen) override {
        // The interface counts rows from the bottom, the window from the top.
        const int x = static_cast<int>(std::lround(screen.x));
        const int y = static_cast<int>(std::lround(static_cast<float>(kHeight - 1) - screen.y));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = _windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - _mouse.x;
        e.motion.yrel = y - _mouse.y;
        SDL_PushEvent(&e);
        _mouse = {x, y};
    }
    void PressMouse(int button) override { MouseButton(button, true); }
    void ReleaseMouse(int button) override { MouseButton(button, false); }
    void Frame() override {
        _fe->PumpEvents();
        _hw.GetWorld().Frame(kFrame);
        // Every other frame is drawn: enough for the window to live, half the cost.
        if (++_frames % 2 == 0) _fe->Render();
    }
    void Shot(std::string_view name) override {
        _fe->Render();
        ImageData img = _fe->ReadFrame();
        const std::string file(name);
        EXPECT_TRUE(WritePng(ShotFolder() / "road" / (file + ".png"), img)) << file;
        if (auto it = checks.find(file); it != checks.end()) {
            SCOPED_TRACE(file);
            it->second(img, _shots);
        }
        _shots[file] = std::move(img);
    }
    void Relaunch() override {
        _fe.reset();
        _hw.Restart();
        Open();
        ASSERT_TRUE(_fe) << "no window after the relaunch";
    }
    engine::World& World() override { return _hw.GetWorld(); }

    /// Checks on the pictures, by shot name; each sees the earlier shots too.
    std::map<std::string, Check> checks;

private:
    void Open() {
        _fe = Frontend::Create(_hw.GetWorld(), _options);
        if (_fe) _windowId = SDL_GetWindowID(_fe->GetWindow().Native());
    }
    void KeyEvent(engine::Key key, bool down) {
        const int offset = static_cast<int>(key) - static_cast<int>(engine::Key::A);
        ASSERT_TRUE(offset >= 0 && offset < 26) << "the road uses letter keys only";
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = _windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_a + offset;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + offset);
        SDL_PushEvent(&e);
    }
    void MouseButton(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = _windowId;
        e.button.button = button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = _mouse.x;
        e.button.y = _mouse.y;
        SDL_PushEvent(&e);
    }

    engine::testing::HeadlessWorld& _hw;
    FrontendOptions _options;
    std::unique_ptr<Frontend> _fe;
    Uint32 _windowId = 0;
    glm::ivec2 _mouse{kWidth / 2, kHeight / 2};
    long _frames = 0;
    std::map<std::string, ImageData> _shots;
};

// The whole main road in the window, through SDL events only: the same script
// as the headless road, with a screenshot at each step and checks on those
// that must show the board, the lifted car, the repair scene's windows and the
// money counter after the order is paid.
TEST(PlayThroughRoad, TheWholeMainRoadInTheWindowWithAShotOfEachStep) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(SharedDisplay(why)) << why;
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    // The road's pictures in a folder of their own, numbered by step.
    std::filesystem::create_directories(ShotFolder() / "road");
    engine::testing::HeadlessWorld hw{{.realContent = true}};
    FrontendOptions o;
    o.hidden = true;
    o.audio = false;
    o.window.width = kWidth;
    o.window.height = kHeight;
    WindowHands hands(hw, o);
    ASSERT_TRUE(hands.Ok()) << "no window on the private display";

    auto dim = [](Rgba p) { return p.r < 70 && p.g < 70 && p.b < 80; };
    auto drawn = [](Rgba p) { return p.r > 20 || p.g > 20 || p.b > 20; };
    auto red = [](Rgba p) { return p.r > 150 && p.g < 90 && p.b < 90; };
    auto world = [&]() -> engine::World& { return hw.GetWorld(); };
    // The window pixels of an interface rectangle, clamped to the window.
    struct Box {
        int x0, y0, x1, y1;
        int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    };
    auto box = [](const engine::Component& c) {
        const auto k = dynamic_cast<const engine::RectTransform&>(c.GetTransform()).GetWorldCorners();
        return Box{std::clamp(static_cast<int>(k[0].x), 0, kWidth), std::clamp(static_cast<int>(k[0].y), 0, kHeight),
                   std::clamp(static_cast<int>(k[2].x), 0, kWidth), std::clamp(static_cast<int>(k[2].y), 0, kHeight)};
    };
    auto count = [](const ImageData& img, const std::function<bool(Rgba)>& test, Box b) {
        return Count(img, test, b.x0, b.y0, b.x1, b.y1);
    };
    using Shots = std::map<std::string, ImageData>;
    hands.checks["01_tutorial"] = [&](const ImageData& first, const Shots&) {
        engine::GameObject* next = world().Find("Canvas/Interface/Main Panels/Tutorial Panel/Tutorial Next");
        ASSERT_NE(next, nullptr);
        const Box b = box(next->GetTransform());
        EXPECT_GT(count(first, Orange, b), b.Area() / 2) << "a first launch shows the tutorial's Next";
    };
    hands.checks["02_tutorial_in_the_car"] = [&](const ImageData& inCar, const Shots&) {
        EXPECT_GT(Count(inCar, CarBlue, 160, 60, 480, 300), 800) << "the chase camera shows the car from behind";
    };
    hands.checks["06_board"] = [&](const ImageData& board, const Shots& before) {
        ASSERT_TRUE(before.count("05_garage"));
        EXPECT_GT(Count(board, dim), Count(before.at("05_garage"), dim) + kWidth * kHeight / 4)
            << "the board's screen covers the garage";
        engine::Button* accept = ShownButton(world(), "Accept");
        ASSERT_NE(accept, nullptr);
        const Box b = box(*accept);
        EXPECT_GT(count(board, drawn, b), b.Area() / 2) << "the card's Accept button is drawn";
    };
    hands.checks["07_lifted_car"] = [&](const ImageData& lifted, const Shots& before) {
        ASSERT_TRUE(before.count("05_garage"));
        EXPECT_GT(Changed(before.at("05_garage"), lifted, 0, 0, kWidth, kHeight), kWidth * kHeight / 10)
            << "the view turned onto the lifts";
        // The car held up by the lift the player faces, around where the camera shows it.
        game::Elevator* lift = nullptr;
        for (game::Elevator* e : world().FindObjectsOfType<game::Elevator>())
            if (e->HasCar()) lift = e;
        ASSERT_NE(lift, nullptr);
        engine::Camera* eye = engine::Camera::Main(world());
        ASSERT_NE(eye, nullptr);
        const glm::vec3 at = eye->WorldToScreenPoint(lift->Car()->GetTransform().Position());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_GT(Count(lifted, CarBlue, std::max(0, x - 120), std::max(0, y - 90), std::min(kWidth, x + 120),
                        std::min(kHeight, y + 90)),
                  300)
            << "the order's blue car on the lift";
    };
    hands.checks["08_repair_scene"] = [&](const ImageData& repair, const Shots& before) {
        ASSERT_TRUE(before.count("07_lifted_car"));
        EXPECT_GT(Changed(before.at("07_lifted_car"), repair, 0, 0, kWidth, kHeight), kWidth * kHeight / 4)
            << "the repair scene is drawn";
        EXPECT_GT(Count(repair, CarBlue, 80, 60, 560, 330), 300) << "the car on its stand";
        auto* carWindow = world().FindObjectOfType<game::UICarRepair>();
        ASSERT_NE(carWindow, nullptr);
        const Box exit = box(*carWindow->ExitRepair.Get());
        EXPECT_GT(count(repair, red, exit), exit.Area() / 2) << "the car window's red exit";
        const Box shop = box(*carWindow->ShopOpen.Get());
        EXPECT_GT(count(repair, Orange, shop), shop.Area() / 2) << "the car window's shop button";
    };
    hands.checks["10_bench"] = [&](const ImageData& bench, const Shots& before) {
        ASSERT_TRUE(before.count("09_unscrewed"));
        auto* cell = world().FindObjectOfType<game::RepairCell>();
        ASSERT_NE(cell, nullptr);
        const Box b = box(*cell);
        EXPECT_GT(Changed(before.at("09_unscrewed"), bench, b.x0, b.y0, b.x1, b.y1), b.Area() / 4)
            << "the bench shows the part it works on";
    };
    hands.checks["11_shop"] = [&](const ImageData& shop, const Shots&) {
        int buttons = 0;
        for (game::ShopCell* cell : world().FindObjectsOfType<game::ShopCell>()) {
            if (!cell->GetGameObject().ActiveInHierarchy()) continue;
            const Box b = box(*cell->Pay.Get());
            EXPECT_GT(count(shop, Orange, b), b.Area() / 2) << "the buy button of " << cell->DetailKey();
            ++buttons;
        }
        EXPECT_GT(buttons, 0) << "the shop window lists parts";
    };
    hands.checks["13_paid"] = [&](const ImageData& paid, const Shots& before) {
        ASSERT_TRUE(before.count("07_lifted_car"));
        engine::GameObject* counter = world().Find("Canvas/Interface/Main Panels/Money/Money Counter");
        ASSERT_NE(counter, nullptr);
        const Box b = box(counter->GetTransform());
        EXPECT_GT(count(paid, Gold, b), 30) << "the money counter is back";
        EXPECT_GT(Changed(before.at("07_lifted_car"), paid, b.x0, b.y0, b.x1, b.y1), 20) << "the drawn money changed";
    };

    game::testing::MainRoadScript road(hands);
    road.Play();
}

}  // namespace
}  // namespace frontend
