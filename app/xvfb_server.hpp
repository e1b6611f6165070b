#pragma once
// A private X server for tests and benchmarks on machines without a display:
// Xvfb started on a display number it picks itself, with Mesa's software
// renderer selected for this process, and stopped again on destruction.
#include <memory>
#include <string>

namespace frontend {

class XvfbServer {
public:
    /// Whether an Xvfb program can be found on PATH.
    static bool Available();
    /// Null (with `why` set) when Xvfb is missing or did not come up within a few seconds.
    /// On success DISPLAY points at it and LIBGL_ALWAYS_SOFTWARE is set for this process.
    static std::unique_ptr<XvfbServer> Start(std::string& why, int width = 1280, int height = 1024);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// ":N".
    const std::string& Display() const { return _display; }

private:
    XvfbServer() = default;
    int _pid = -1;
    std::string _display;
    std::string _previousDisplay;
    bool _hadDisplay = false;
};

}  // namespace frontend
