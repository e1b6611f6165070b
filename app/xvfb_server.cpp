/*
 * Runs an Xvfb child process and points this process's DISPLAY at it while the returned object
 * lives. Start finds the program on PATH, forks, and reads from a pipe the display number the
 * child picked; the destructor stops the child and puts DISPLAY back. The environment is shared by
 * the whole process, so objects that overlap must be destroyed in reverse order for the first
 * DISPLAY value to return.
 */
#include "app/xvfb_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace frontend {

namespace {
// Returns the first executable match in PATH order, or an empty string. Empty entries are skipped:
// "/a::/b" tries /a, then /b.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        const std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / std::string(program);
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}
}  // namespace

bool XvfbServer::Available() { return !FindOnPath("Xvfb").empty(); }

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string& why, int width, int height) {
    const std::string program = FindOnPath("Xvfb");
    if (program.empty()) {
        why = "Xvfb is not installed";
        return nullptr;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return nullptr;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end under the same descriptor number, and it stays open
    // across execv, so the number can be passed as text.
    const std::string fd = std::to_string(fds[1]);
    // Everything the child needs is made before fork: only exec-safe calls run there.
    std::vector<const char*> argv = {program.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                                     screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        why = "fork failed";
        return nullptr;
    }
    if (pid == 0) {
        // The server writes the display number it chose to the pipe once it accepts clients,
        // so parallel runs never fight over a number.
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    // From here the object owns the child, so a failed start also ends in the destructor. _display
    // is still empty then, which leaves DISPLAY untouched.
    std::unique_ptr<XvfbServer> server(new XvfbServer());
    server->_pid = pid;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waiting in 100 ms slices lets the loop recheck the deadline.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        // A read of 0 means no write end is left open, as when execv failed and the child exited.
        // This ends the wait early, and works only because the parent closed its own copy.
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
        // The number can arrive in pieces, "9" then "9\n", so only the newline ends it.
        if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        why = "Xvfb did not start";
        return nullptr;  // the destructor stops the process
    }
    server->_display = ":" + number;
    // The flag tells an unset DISPLAY from one set to an empty string.
    if (const char* d = std::getenv("DISPLAY")) {
        server->_hadDisplay = true;
        server->_previousDisplay = d;
    }
    ::setenv("DISPLAY", server->_display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // No sound card here: SDL's silent driver still pulls the mixer.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return server;
}

XvfbServer::~XvfbServer() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        int status = 0;
        // Allows about one second, 50 tries of 20 ms, for a clean exit before SIGKILL.
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // Marks the child as reaped, so the SIGKILL branch below is skipped.
                _pid = -1;
                break;
            }
            ::usleep(20000);
        }
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
    }
    if (!_display.empty()) {
        if (_hadDisplay) ::setenv("DISPLAY", _previousDisplay.c_str(), 1);
        else ::unsetenv("DISPLAY");
    }
}

}  // namespace frontend
