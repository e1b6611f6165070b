// The garage executable: loads content/'s build list and runs scene 0.
// Headless until a window front end exists; --frames/--seconds bound a run.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/save/data_folder.hpp"
#include "engine/util/random.hpp"

namespace {

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

struct Args {
    bool headless = true;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    bool help = false;
    std::string error;
};

const char* kUsage =
    "Usage: garage [options]\n"
    "  --headless          run without a window (the only mode in this build)\n"
    "  --frames N          run N frames of 1/60 s, then quit cleanly\n"
    "  --seconds S         run S seconds of game time, then quit cleanly\n"
    "  --data-dir DIR      keep saves and settings in DIR (else GARAGE_DATA_DIR or the XDG data folder)\n"
    "  --content DIR       read the game's content from DIR\n"
    "  --help              show this text\n";

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                a.error = s + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (s == "--help" || s == "-h") a.help = true;
        else if (s == "--headless") a.headless = true;
        else if (s == "--frames") {
            if (auto v = next()) {
                char* end = nullptr;
                long n = std::strtol(v->c_str(), &end, 10);
                if (*end || n < 0) a.error = "--frames takes a whole number";
                else a.frames = n;
            }
        } else if (s == "--seconds") {
            if (auto v = next()) {
                char* end = nullptr;
                double d = std::strtod(v->c_str(), &end);
                if (*end || d < 0) a.error = "--seconds takes a number of seconds";
                else a.seconds = d;
            }
        } else if (s == "--data-dir") {
            if (auto v = next()) a.dataDir = *v;
        } else if (s == "--content") {
            if (auto v = next()) a.contentDir = *v;
        } else {
            a.error = "unknown option " + s;
        }
        if (!a.error.empty()) break;
    }
    return a;
}

std::filesystem::path FindContent(const std::optional<std::filesystem::path>& given, const char* argv0) {
    if (given) return *given;
    if (const char* env = std::getenv("GARAGE_CONTENT_DIR")) return env;
    // Next to the executable's source tree (build/<preset>/app/garage), then the build-time default.
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "content" / "build_list.json")) return dir / "content";
    }
    (void)argv0;
    return GARAGE_DEFAULT_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    Args args = Parse(argc, argv);
    if (!args.error.empty()) {
        std::cerr << "garage: " << args.error << "\n" << kUsage;
        return 2;
    }
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::RegisterEngineComponents();
    engine::Random::InitStateFromTime();

    const auto dataDir = engine::DataFolder::Resolve(args.dataDir);
    const auto contentDir = FindContent(args.contentDir, argv[0]);
    engine::LogInfo("garage: content {} data {}", contentDir.string(), dataDir.string());
    engine::LogInfo("garage: running headless (no window front end in this build)");

    engine::WorldOptions options;
    options.contentDir = contentDir;
    options.dataDir = dataDir;
    options.prefs = engine::PrefStore::Open(engine::DataFolder::PrefsFile(dataDir));
    engine::World world(std::move(options));

    if (world.SceneCountInBuild() == 0) {
        engine::LogError("garage: the build list in {} is empty or missing", contentDir.string());
        return 1;
    }
    world.LoadScene(0);

    const double frame = 1.0 / 60.0;
    const bool bounded = args.frames || args.seconds;
    long framesLeft = args.frames.value_or(-1);
    double secondsLeft = args.seconds.value_or(-1);
    auto last = std::chrono::steady_clock::now();
    while (!gStop && !world.QuitRequested()) {
        if (bounded) {
            if (args.frames && framesLeft-- <= 0) break;
            if (args.seconds && secondsLeft <= 0) break;
            world.Frame(frame);
            secondsLeft -= frame;
        } else {
            // An unbounded headless run keeps real time, like the game in a window.
            auto now = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            world.Frame(dt);
            std::this_thread::sleep_until(now + std::chrono::duration<double>(frame));
        }
    }
    world.ApplicationPause(true);
    world.ApplicationQuit();
    engine::LogInfo("garage: quit after {} frames", world.Time().frameCount);
    return 0;
}
