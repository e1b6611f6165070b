// The garage executable: loads content/'s build list and runs scene 0 in a
// window, or headless where there is no display (or with --headless).
// --frames/--seconds bound a run; --screenshot keeps its last frame; --scene picks
// another build-list scene to start with.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/app_options.hpp"
#include "app/frontend.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/save/data_folder.hpp"
#include "engine/util/random.hpp"
#include "frame/game_components.hpp"
#include "frame/scene_flow/load_time_hooks.hpp"

namespace {

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

std::filesystem::path FindContent(const std::optional<std::filesystem::path>& given) {
    if (given) return *given;
    if (const char* env = std::getenv("GARAGE_CONTENT_DIR")) return env;
    // Next to the executable's source tree (build/<preset>/app/garage), then the build-time default.
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "content" / "build_list.json")) return dir / "content";
    }
    return GARAGE_DEFAULT_CONTENT_DIR;
}

/// The window, or null (with the reason logged) when the run stays headless.
std::unique_ptr<frontend::Frontend> OpenWindow(engine::World& world, const frontend::AppOptions& args,
                                               const std::filesystem::path& dataDir) {
    if (args.headless) {
        engine::LogInfo("garage: running headless (--headless)");
        return nullptr;
    }
    if (const std::string problem = frontend::Window::DisplayProblem(); !problem.empty()) {
        if (!args.screenshot) {
            engine::LogWarning("garage: {}: running headless", problem);
            return nullptr;
        }
        engine::LogInfo("garage: {}: drawing the screenshot offscreen", problem);
    }
    frontend::FrontendOptions options;
    options.window = frontend::WindowSettings::Load(dataDir);
    if (args.size) {
        options.window.width = args.size->x;
        options.window.height = args.size->y;
    }
    // A capture run draws into a window nobody sees, at the size asked for.
    options.hidden = args.screenshot.has_value();
    if (options.hidden) options.window.fullscreen = false;
    auto fe = frontend::Frontend::Create(world, options);
    if (!fe) engine::LogWarning("garage: no window could be opened (see above): running headless");
    return fe;
}

}  // namespace

int main(int argc, char** argv) {
    const frontend::AppOptions args = frontend::ParseAppOptions(argc, argv);
    if (!args.error.empty()) {
        std::cerr << "garage: " << args.error << "\n" << frontend::kAppUsage;
        return 2;
    }
    if (args.help) {
        std::cout << frontend::kAppUsage << std::flush;
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::Random::InitStateFromTime();

    const auto dataDir = engine::DataFolder::Resolve(args.dataDir);
    if (const auto problem = engine::DataFolder::Problem(dataDir)) {
        // A session whose progress cannot be kept is not worth starting.
        std::cerr << "garage: cannot keep saves and settings in " << dataDir.string() << ": " << *problem << "\n";
        return 1;
    }
    const auto contentDir = FindContent(args.contentDir);
    engine::LogInfo("garage: content {} data {}", contentDir.string(), dataDir.string());

    engine::WorldOptions worldOptions;
    worldOptions.contentDir = contentDir;
    worldOptions.dataDir = dataDir;
    worldOptions.prefs = engine::PrefStore::Open(engine::DataFolder::PrefsFile(dataDir));
    engine::World world(std::move(worldOptions));

    if (world.SceneCountInBuild() == 0) {
        engine::LogError("garage: the build list in {} is empty or missing", contentDir.string());
        return 1;
    }
    std::unique_ptr<frontend::Frontend> fe = OpenWindow(world, args, dataDir);
    if (args.screenshot && !fe) {
        engine::LogError("garage: --screenshot needs a window, and none could be opened");
        return 1;
    }
    game::RunLoadTimeHooks(world);
    if (!args.scene) {
        world.LoadScene(0);
    } else {
        // A name of the build list, or its index; an unknown one is an error, not scene 0.
        char* end = nullptr;
        const long index = std::strtol(args.scene->c_str(), &end, 10);
        const bool isIndex = !args.scene->empty() && *end == '\0';
        const bool queued = isIndex ? world.LoadScene(static_cast<int>(index)) : world.LoadScene(*args.scene);
        if (!queued) {
            engine::LogError("garage: no scene {} in the build list", *args.scene);
            return 1;
        }
    }

    const double frame = 1.0 / 60.0;
    const bool bounded = args.Bounded();
    long framesLeft = args.frames.value_or(-1);
    double secondsLeft = args.seconds.value_or(-1);
    auto last = std::chrono::steady_clock::now();
    while (!gStop && !world.QuitRequested()) {
        if (fe && !fe->PumpEvents()) break;
        if (bounded) {
            if (args.frames && framesLeft-- <= 0) break;
            if (args.seconds && secondsLeft <= 0) break;
            world.Frame(frame);
            secondsLeft -= frame;
            if (fe) fe->DrawFrame();
            continue;
        }
        // An unbounded run keeps real time.
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        world.Frame(dt);
        if (!fe) {
            std::this_thread::sleep_until(now + std::chrono::duration<double>(frame));
        } else if (fe->Minimized()) {
            // Nothing to show: keep the game going slowly.
            std::this_thread::sleep_until(now + std::chrono::milliseconds(50));
        } else {
            fe->DrawFrame();
            // Without vsync, a cap keeps an idle menu from spinning a core.
            if (!fe->GetWindow().VsyncActive()) std::this_thread::sleep_until(now + std::chrono::microseconds(4166));
        }
    }

    int status = 0;
    if (fe && args.screenshot && !fe->SaveScreenshot(*args.screenshot)) status = 1;
    if (fe && !args.screenshot) {
        frontend::WindowSettings keep = fe->CurrentSettings();
        if (args.size) {
            // A size given for one run is not the player's saved choice.
            const frontend::WindowSettings saved = frontend::WindowSettings::Load(dataDir);
            keep.width = saved.width;
            keep.height = saved.height;
        }
        keep.Save(dataDir);
    }
    world.ApplicationPause(true);
    world.ApplicationQuit();
    engine::LogInfo("garage: quit after {} frames", world.Time().frameCount);
    fe.reset();
    return status;
}
