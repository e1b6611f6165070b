#pragma once
// Levelled logging for engine and game. Many log texts are behaviour the game
// promises, so tests read them back through LogCapture.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log_detail {
void Write(LogLevel level, std::string_view text);
}

template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    log_detail::Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    log_detail::Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    log_detail::Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

struct LogEntry {
    LogLevel level;
    std::string text;
};

/// Records every log line written while it lives (nesting is allowed; the
/// innermost capture and all outer ones see each line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    /// True when some line of that level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const { return Contains(LogLevel::Error, fragment); }
    bool ContainsWarning(std::string_view fragment) const { return Contains(LogLevel::Warning, fragment); }
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend void log_detail::Write(LogLevel, std::string_view);
    std::vector<LogEntry> _entries;
};

/// Silences console output (tests keep captures working).
void SetConsoleLogging(bool enabled);

}  // namespace engine
