/*
 * Replaces, reads and sets aside whole files through POSIX calls and std::filesystem. A write goes
 * to a temporary neighbour, is flushed, and only then renamed over the target, so the target's
 * name never refers to partial content. Setting a file aside is also a rename within the folder,
 * extended to companion files that must keep matching names. Writing and moving log their
 * failures, while reading just returns nullopt and leaves the reporting to the caller.
 */
#include "engine/save/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the global errno, so call it before any other system call can overwrite the value.
std::string ErrnoText() { return std::strerror(errno); }

// Owns a POSIX descriptor so every early return closes it.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    bool Valid() const { return _fd >= 0; }
    /// Closes now and reports the result; close can report a failed write-back.
    bool Close() {
        // The member is cleared first so the destructor cannot close the same number again; by
        // then it could belong to another open file.
        int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// write may take fewer bytes than asked: with 10 left and a result of 4, the pointer moves on by 4
// and 6 remain. A call interrupted by a signal is repeated, and empty content succeeds without any
// write.
bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Has a resolution of one second, so two calls can return the same text and MoveFileAside has to
// look for a free name.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Appends to the name as plain text: "world.json" with ".tmp" gives "world.json.tmp". The /
// operator would add a path level instead.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

}  // namespace

bool WriteFileAtomic(const fs::path& file, std::string_view content) {
    std::error_code ec;
    fs::path folder = file.parent_path();
    // The error is not checked here, because a folder that is still missing makes the open below
    // fail, and that is logged.
    if (!folder.empty()) fs::create_directories(folder, ec);

    // A fixed temp name: a leftover from a crashed write is simply replaced.
    fs::path temp = WithSuffix(file, ".tmp");
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        LogError("Cannot write {}: cannot create {}: {}", file.string(), temp.string(), ErrnoText());
        return false;
    }
    // The order matters: the data must be on disk before the rename, or a power cut could leave
    // the new name pointing at incomplete content. If an earlier step fails, Close is skipped and
    // the destructor closes the descriptor.
    if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        // Logged before the unlink, which could change errno.
        LogError("Cannot write {}: writing {} failed: {}", file.string(), temp.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        LogError("Cannot write {}: cannot replace it with {}: {}", file.string(), temp.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename only survives a power cut once the folder entry is on disk.
    fs::path dirPath = folder.empty() ? fs::path(".") : folder;
    Fd dir(::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Only a warning, since the rename has already put the new content in place and the old
    // content is gone.
    if (!dir.Valid() || ::fsync(dir.Get()) != 0) {
        LogWarning("Wrote {} but could not flush folder {}: {}", file.string(), dirPath.string(), ErrnoText());
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return std::nullopt;
    struct stat info {};
    // A folder can be opened read-only too, so the type is checked before reading.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string content;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that
    // changes length meanwhile is still read to its end.
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

std::optional<fs::path> MoveFileAside(const fs::path& file, std::initializer_list<std::string_view> companionSuffixes) {
    std::error_code ec;
    fs::path base = WithSuffix(file, ".damaged-" + Timestamp());
    fs::path aside = base;
    // rename would silently replace an existing file, so a free name is searched first.
    // symlink_status does not follow links, so a dangling link also counts as taken. Each try
    // starts again from base, giving "-2" and then "-3", not "-2-3".
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
        aside = WithSuffix(base, fmt::format("-{}", n));
    }
    // The main file goes first; if that fails, the companions have not been touched and still
    // match it.
    fs::rename(file, aside, ec);
    if (ec) {
        LogError("Cannot move damaged {} aside to {}: {}", file.string(), aside.string(), ec.message());
        return std::nullopt;
    }
    // A companion left behind would be paired with whatever file takes the old
    // name next, so that counts as a failure too.
    bool allMoved = true;
    // Missing companions are skipped, and one failure does not stop the others from being moved.
    // The main file keeps its new name even when the result is nullopt.
    for (std::string_view suffix : companionSuffixes) {
        fs::path companion = WithSuffix(file, suffix);
        if (fs::symlink_status(companion, ec).type() == fs::file_type::not_found) continue;
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            LogError("Cannot move {} aside with {}: {}", companion.string(), aside.string(), ec.message());
            allMoved = false;
        }
    }
    if (!allMoved) return std::nullopt;
    return aside;
}

}  // namespace engine
