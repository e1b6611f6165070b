/*
 * Passes each log line to every live LogCapture and then, if enabled, to a coloured stderr logger.
 * Captures enter a shared list when built and leave it when destroyed, and Write puts a copy of
 * the text straight into their entries.
 */
#include "engine/base/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Captures are only touched from the main thread, like all game code.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool& ConsoleEnabled() {
    static bool enabled = true;
    return enabled;
}

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        // spdlog keeps loggers by name and throws on a second one of the same name, so this must
        // run only once; the static initialiser sees to that.
        auto l = spdlog::stderr_color_st("garage");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

void log_detail::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c : Captures()) c->_entries.push_back({level, std::string(text)});
    if (!ConsoleEnabled()) return;
    switch (level) {
        // The text goes in as an argument, so braces in it are printed and not parsed as a format.
        case LogLevel::Info: Console().info("{}", text); break;
        case LogLevel::Warning: Console().warn("{}", text); break;
        case LogLevel::Error: Console().error("{}", text); break;
    }
}

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removed by address, so captures need not end in reverse order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

void SetConsoleLogging(bool enabled) { ConsoleEnabled() = enabled; }

}  // namespace engine
