#include "monetization/analytics/analytics_sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/util/clock.hpp"

namespace game {
namespace {

std::string Cut(const std::string& text, size_t maxBytes, const char* what) {
    if (text.size() <= maxBytes) return text;
    engine::LogWarning("Analytics: event {} of {} bytes cut to {}", what, text.size(), maxBytes);
    // A cut inside a UTF-8 sequence is written as U+FFFD by the JSON writer.
    return text.substr(0, maxBytes);
}

bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // O_APPEND and one write per line: a line is never interleaved with another.
    size_t done = 0;
    bool ok = true;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path file) : _file(std::move(file)) {}

bool LocalAnalyticsSink::Activate(const AnalyticsConfig& /*config*/) {
    // A local file has no account to sign in to; the key is checked by the
    // activator and deliberately not kept here.
    _active = !_file.empty();
    return _active;
}

void LocalAnalyticsSink::Report(const AnalyticsRecord& record) {
    if (!_active) return;
    engine::Json line = engine::Json::object();
    line["event"] = Cut(record.eventName, kMaxNameBytes, "name");
    line["params"] = Cut(record.eventParams, kMaxParamsBytes, "parameters");
    line["time"] = record.time;
    line["utc"] = engine::Clock::UtcNow().ToString("o");
    std::string error;
    if (AppendLine(_file, engine::JsonUtility::Dump(line) + "\n", error)) {
        _writeFailed = false;
        return;
    }
    if (!_writeFailed) engine::LogError("Analytics: could not append to {}: {}", _file.string(), error);
    _writeFailed = true;
}

}  // namespace game
