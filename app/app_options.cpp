/*
 * Turns the command line into an AppOptions value by walking the arguments once from left to
 * right. An option that takes a value consumes the following argument whatever it looks like. The
 * first bad option or value fills the error text and ends the walk, while the check that involves
 * two options waits until the end, so their order on the line does not matter. The usage text is
 * kept by hand, so a new option has to be added there as well as in the parser.
 */
#include "app/app_options.hpp"

#include <cstdlib>

#include "app/window_settings.hpp"

namespace frontend {

const char* const kAppUsage =
    "Usage: garage [options]\n"
    "  --headless          run without a window (also when no display is available)\n"
    "  --frames N          run N frames of 1/60 s, then quit cleanly\n"
    "  --seconds S         run S seconds of game time, then quit cleanly\n"
    "  --screenshot FILE   draw into a hidden window (offscreen without a display)\n"
    "                      and write the last frame as a PNG when the run ends\n"
    "  --size WxH          window size for this run (window.json keeps the saved\n"
    "                      one)\n"
    "  --data-dir DIR      keep saves and settings in DIR (else GARAGE_DATA_DIR or\n"
    "                      the XDG data folder)\n"
    "  --content DIR       read the game's content from DIR\n"
    "  --scene NAME        start with the build-list scene NAME (or its index)\n"
    "                      instead of scene 0\n"
    "  --help              show this text\n";

AppOptions ParseAppOptions(int argc, const char* const* argv) {
    AppOptions a;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        // Moves i forward only when a value exists. At the end of the line it sets the error and
        // returns empty, so the caller's if body is skipped and its field stays unset.
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                a.error = s + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (s == "--help" || s == "-h") {
            a.help = true;
        } else if (s == "--headless") {
            a.headless = true;
        } else if (s == "--frames") {
            if (auto v = next()) {
                char* end = nullptr;
                const long n = std::strtol(v->c_str(), &end, 10);
                // strtol stops at the first character it cannot use, so "3x" leaves end on the x
                // and is refused. An empty value needs its own test, because there end already
                // points at the terminator.
                if (v->empty() || *end || n < 0) a.error = "--frames takes a whole number";
                else a.frames = n;
            }
        } else if (s == "--seconds") {
            if (auto v = next()) {
                char* end = nullptr;
                const double d = std::strtod(v->c_str(), &end);
                // Written as !(d >= 0) instead of d < 0 so that NaN, which strtod reads from
                // "nan", is refused too.
                if (v->empty() || *end || !(d >= 0)) a.error = "--seconds takes a number of seconds";
                else a.seconds = d;
            }
        } else if (s == "--data-dir") {
            if (auto v = next()) a.dataDir = *v;
        } else if (s == "--content") {
            if (auto v = next()) a.contentDir = *v;
        } else if (s == "--scene") {
            if (auto v = next()) {
                if (v->empty()) a.error = "--scene takes a scene name";
                else a.scene = *v;
            }
        } else if (s == "--screenshot") {
            if (auto v = next()) {
                if (v->empty()) a.error = "--screenshot takes a file name";
                else a.screenshot = *v;
            }
        } else if (s == "--size") {
            if (auto v = next()) {
                char* end = nullptr;
                const long w = std::strtol(v->c_str(), &end, 10);
                // Starts below the minimum, so "640" without an x fails the range check. For
                // "640x360" the second strtol begins after the x and moves end to the terminator.
                long h = -1;
                if (*end == 'x' || *end == 'X') h = std::strtol(end + 1, &end, 10);
                if (*end || w < WindowSettings::kMinSize || h < WindowSettings::kMinSize ||
                    w > WindowSettings::kMaxSize || h > WindowSettings::kMaxSize)
                    a.error = "--size takes WIDTHxHEIGHT, each 320..16384";
                else a.size = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
            }
        } else {
            a.error = "unknown option " + s;
        }
        if (!a.error.empty()) break;
    }
    if (a.error.empty() && a.headless && a.screenshot) a.error = "--screenshot needs a window; drop --headless";
    return a;
}

}  // namespace frontend
