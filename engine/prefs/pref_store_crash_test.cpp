// A game process killed at any moment (SIGKILL) loses at most the frame it
// was in: every frame whose CommitFrame returned, and every Save that
// returned, is there after a reopen, and the file never reads as damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/base/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/save/test_temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 20;
constexpr int kSaveEvery = 10;
constexpr int kSlots = 8;

struct Report {
    int32_t frame;
    int32_t saved;  // 1 when this report follows a Save
};

std::string FrameKey(int frame) { return "frame " + std::to_string(frame); }
std::string SlotKey(int slot) { return "slot " + std::to_string(slot); }

// What frame `frame` writes: a key of its own, a counter, a shared slot, a
// text, and on every fifth frame it deletes the previous frame's own key.
void WriteFrame(PrefStore& store, int frame) {
    store.SetInt("frame", frame);
    store.SetInt(FrameKey(frame), frame * 3);
    store.SetFloat(SlotKey(frame % kSlots), static_cast<float>(frame) + 0.25f);
    store.SetString("text", "written in frame " + std::to_string(frame));
    if (frame % 5 == 0) store.DeleteKey(FrameKey(frame - 1));
}

// Checks that the store holds exactly the state after `last` frames.
void ExpectStateAfter(const PrefStore& store, int last) {
    ASSERT_EQ(store.GetInt("frame"), last);
    if (last == 0) return;
    EXPECT_EQ(store.GetString("text"), "written in frame " + std::to_string(last));
    for (int frame = 1; frame <= last; ++frame) {
        const bool deleted = frame < last && (frame + 1) % 5 == 0;
        if (deleted) {
            ASSERT_FALSE(store.HasKey(FrameKey(frame))) << frame;
        } else {
            ASSERT_EQ(store.GetInt(FrameKey(frame), -1), frame * 3) << frame;
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        int newest = last - ((last - slot) % kSlots + kSlots) % kSlots;  // last frame with frame % kSlots == slot
        if (newest >= 1) {
            EXPECT_EQ(store.GetFloat(SlotKey(slot), -1.f), static_cast<float>(newest) + 0.25f) << slot;
        } else {
            EXPECT_FALSE(store.HasKey(SlotKey(slot))) << slot;
        }
    }
    // "frame", "text", the slots used so far, and the own keys not deleted.
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(2 + std::min(last, kSlots) + last - last / 5))
        << "no stray keys";
}

[[noreturn]] void RunChild(const fs::path& file, int reportFd) {
    auto store = PrefStore::Open(file);
    for (int frame = store->GetInt("frame") + 1;; ++frame) {
        WriteFrame(*store, frame);
        store->CommitFrame();
        Report report{frame, 0};
        if (frame % kSaveEvery == 0) {
            store->Save();
            report.saved = 1;
        }
        if (::write(reportFd, &report, sizeof report) != sizeof report) _exit(2);
    }
}

TEST(PrefStoreCrashTest, KilledProcessKeepsEveryReturnedCommitAndSave) {
    testing::TestTempDir dir;
    const fs::path file = dir / "prefs.db";
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delayMs(1, 30);
    int committed = 0;  // highest frame a child reported after CommitFrame returned
    int saved = 0;      // highest frame a child reported after Save returned
    int frames = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunChild(file, fds[1]);
        }
        ::close(fds[1]);
        Report report{};
        auto take = [&] {
            committed = std::max(committed, static_cast<int>(report.frame));
            if (report.saved) saved = std::max(saved, static_cast<int>(report.frame));
        };
        // The delay counts from the child's first frame, not from the fork, so a
        // loaded machine (slow start-up under the sanitizers) still kills mid-run;
        // the last child runs until a Save returned if none has yet.
        const bool needSave = kill == kKills - 1;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            take();
            if (!needSave || saved > 0) break;
        }
        const timespec delay{0, delayMs(random) * 1'000'000L};
        ::nanosleep(&delay, nullptr);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;

        while (::read(fds[0], &report, sizeof report) == sizeof report) take();
        ::close(fds[0]);

        LogCapture cap;
        auto store = PrefStore::Open(file);
        EXPECT_EQ(cap.Count(LogLevel::Error), 0) << (cap.Entries().empty() ? "" : cap.Entries()[0].text);
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
        }
        // The child may have committed a frame it was killed before reporting.
        const int last = store->GetInt("frame");
        ASSERT_GE(last, committed);
        ASSERT_GE(last, saved);
        ASSERT_LE(last, committed + 1);
        ExpectStateAfter(*store, last);
        if (HasFatalFailure()) return;
        committed = last;
        frames = last;
    }
    RecordProperty("frames", frames);
    EXPECT_GT(saved, 0) << "no Save ever returned; the kills come too early to test anything";
}

}  // namespace
}  // namespace engine
