/*
 * Builds WAV files in memory and checks what the decoder and the clip library make of them.
 * MakeWav turns a WavSpec and raw sample bytes into a file image, which a test either writes to
 * its own temporary directory and loads by path or passes straight to DecodeWav. Good input is
 * compared sample by sample; bad input must give null and an error that names both the problem and
 * the clip. The fixture removes the directories it handed out once a test ends.
 */
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, and bits above the sixteenth are dropped: 0x1234 is stored as 34 12. The wide
// parameter lets callers pass sums and sizes without a cast.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 is stored as 44 33 22 11 on any host.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Reads exactly four characters, so shorter tags need their trailing space, as in "fmt "; no
// terminator is written.
void PutTag(Bytes& b, const char* tag) {
    // Byte by byte: GCC 12 at -O2 warns falsely about a range insert here.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The tests fill this by position, so the field order is part of every case: {1, 2, 44100, 16}
// means encoding 1, two channels, 44100 Hz, 16 bits.
struct WavSpec {
    std::uint16_t encoding = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t bits = 16;
    bool extensible = false;
    // Zero derives the value from channels and bits; anything else is written as given, which lets
    // a test plant a header that contradicts itself.
    int blockAlignOverride = 0;
};

// Writes the file by hand, byte by byte, so the test does not share the
// decoder's idea of the layout. An odd-sized chunk before the data checks
// chunk padding.
Bytes MakeWav(const WavSpec& w, const Bytes& data, bool withFmt = true, bool withData = true) {
    Bytes body;
    PutTag(body, "WAVE");
    if (withFmt) {
        PutTag(body, "fmt ");
        // The extensible form adds 24 bytes to the basic 16, the sum of the fields written further
        // down: 2 + 2 + 4 + 2 + 14.
        Put32(body, w.extensible ? 40 : 16);
        Put16(body, w.extensible ? 0xFFFE : w.encoding);
        Put16(body, w.channels);
        Put32(body, w.sampleRate);
        // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4. Odd widths round down, so 12-bit
        // mono gives 1.
        const int align = w.blockAlignOverride ? w.blockAlignOverride : w.channels * w.bits / 8;
        Put32(body, w.sampleRate * static_cast<std::uint32_t>(align));
        Put16(body, static_cast<std::uint32_t>(align));
        Put16(body, w.bits);
        if (w.extensible) {
            Put16(body, 22);
            Put16(body, w.bits);
            Put32(body, 0);
            Put16(body, w.encoding);  // sub-format GUID starts with the encoding
            const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            body.insert(body.end(), rest, rest + 14);
        }
    }
    PutTag(body, "LIST");
    // The declared size leaves out the pad byte. A reader that steps on by 3 instead of 4 lands on
    // the pad and misses the next tag.
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
    if (withData) {
        PutTag(body, "data");
        Put32(body, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        if (data.size() % 2) body.push_back(0);
    }
    Bytes file;
    PutTag(file, "RIFF");
    // Counts what follows this field, so it is the file size minus 8.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t u;
        // Copies the bit pattern without breaking aliasing rules; Put32 then fixes the byte order.
        std::memcpy(&u, &v, 4);
        Put32(b, u);
    }
    return b;
}

class WavFileTest : public ::testing::Test {
protected:
    std::filesystem::path Dir() {
        // The test name in the path keeps tests that run at the same time out of each other's
        // files.
        auto dir = std::filesystem::temp_directory_path() /
                   ("garage_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        _dirs.push_back(dir);
        return dir;
    }
    static void Write(const std::filesystem::path& path, const Bytes& bytes) {
        // The stream is a temporary, so the file is flushed and closed before this statement ends
        // and can be read back at once.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        for (const auto& d : _dirs) std::filesystem::remove_all(d);
    }

private:
    std::vector<std::filesystem::path> _dirs;
};

TEST_F(WavFileTest, DecodesEverySampleFormat) {
    struct Case {
        const char* name;
        WavSpec spec;
        Bytes data;
        std::vector<float> expected;
    };
    // Integer samples are divided by half their range. In 8-bit data 128 is silence, so 192 gives
    // (192 - 128) / 128 = 0.5; in 16-bit data the bytes 00 40 are 16384, and 16384 / 32768 = 0.5.
    // In the last case five bytes hold one 4-byte frame, and the fifth byte is dropped.
    const Case cases[] = {
        {"8-bit unsigned", {1, 1, 8000, 8}, {0, 128, 192, 255}, {-1.0f, 0.0f, 0.5f, 127.0f / 128.0f}},
        {"16-bit stereo", {1, 2, 44100, 16}, {0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF, 0x00, 0x00},
         {-1.0f, 0.5f, -1.0f / 32768.0f, 0.0f}},
        {"24-bit", {1, 1, 48000, 24}, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF},
         {-1.0f, 0.5f, -1.0f / 8388608.0f}},
        {"32-bit int", {1, 1, 22050, 32}, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
        {"32-bit float stereo", {3, 2, 96000, 32}, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"extensible 16-bit", {1, 1, 44100, 16, true}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"extensible float", {3, 1, 44100, 32, true}, FloatBytes({0.125f}), {0.125f}},
        {"trailing partial frame dropped", {1, 2, 44100, 16}, {0x00, 0x40, 0x00, 0x40, 0x00}, {0.5f, 0.5f}},
    };
    const auto dir = Dir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "clip.wav";
        Write(path, MakeWav(c.spec, c.data));
        const auto clip = LoadWav(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, "clip");
        EXPECT_EQ(clip->channels, c.spec.channels);
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.spec.sampleRate));
        // Must stop the test on a mismatch, because the loop below indexes samples by the expected
        // count.
        ASSERT_EQ(clip->samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->samples[i], c.expected[i]) << i;
    }
}

// 4410 frames at 44100 Hz last 0.1 s; counting samples instead of frames would give 0.2.
TEST_F(WavFileTest, LengthIsFramesOverRate) {
    const Bytes data(4410 * 2 * 2, 0);  // 4410 stereo 16-bit frames
    const auto clip = DecodeWav(MakeWav({1, 2, 44100, 16}, data), "tick");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 4410);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
}

TEST_F(WavFileTest, BadFilesAreLoggedAndReturnNull) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    Bytes truncated = MakeWav({}, Bytes(100, 0));
    // Leaves 90 of the 100 bytes that the data chunk still declares.
    truncated.resize(truncated.size() - 10);
    Bytes notWave = MakeWav({}, Bytes(4, 0));
    // Offset 8 follows the RIFF tag and the size, so only the form type is wrong here.
    std::memcpy(&notWave[8], "AVI ", 4);
    // Each case looks for the message of its own defect. The block align case, for example,
    // declares 3 bytes per frame where 16-bit stereo needs 4.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"not wave", notWave, "not a RIFF/WAVE"},
        {"truncated data", truncated, "past the end"},
        {"compressed", MakeWav({2, 1, 44100, 4}, Bytes(4, 0)), "unsupported encoding 2"},
        {"three channels", MakeWav({1, 3, 44100, 16}, Bytes(6, 0)), "channel count 3"},
        {"12-bit", MakeWav({1, 1, 44100, 12}, Bytes(4, 0)), "12-bit PCM"},
        {"64-bit float", MakeWav({3, 1, 44100, 64}, Bytes(8, 0)), "64-bit float"},
        {"zero rate", MakeWav({1, 1, 0, 16}, Bytes(4, 0)), "sample rate"},
        {"block align", MakeWav({1, 2, 44100, 16, false, 3}, Bytes(4, 0)), "block align"},
        {"no fmt", MakeWav({}, Bytes(4, 0), false, true), "no fmt"},
        {"no data", MakeWav({}, Bytes(4, 0), true, false), "no data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so one case is not matched against another's messages.
        LogCapture cap;
        EXPECT_EQ(DecodeWav(c.bytes, c.name), nullptr);
        EXPECT_TRUE(cap.ContainsError(c.logged));
        EXPECT_TRUE(cap.ContainsError(c.name));
    }
}

TEST_F(WavFileTest, MissingFileIsLogged) {
    LogCapture cap;
    EXPECT_EQ(LoadWav(Dir() / "nope.wav"), nullptr);
    EXPECT_TRUE(cap.ContainsError("nope.wav"));
}

TEST_F(WavFileTest, ClipLibraryLoadsByStemCachesAndReportsMissingOnce) {
    const auto dir = Dir();
    Write(dir / "lift_up.wav", MakeWav({}, {0x00, 0x40}));
    Write(dir / "broken.wav", {'R', 'I', 'F', 'F'});
    Write(dir / "notes.txt", {'x'});
    ClipLibrary library(dir);
    LogCapture cap;

    const auto clip = library.Get("lift_up");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "lift_up");
    // Compares pointers: the second call must return the same clip object, not an equal copy.
    EXPECT_EQ(library.Get("lift_up"), clip);

    EXPECT_EQ(library.Get("lift_down"), nullptr);
    EXPECT_EQ(library.Get("lift_down"), nullptr);
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(library.Get("../lift_up"), nullptr);
    // One error each for the missing, the broken and the invalid name; the repeated calls for the
    // first two must add none.
    EXPECT_EQ(cap.Count(LogLevel::Error), 3);
    EXPECT_TRUE(cap.ContainsError("no clip 'lift_down'"));
    EXPECT_TRUE(cap.ContainsError("invalid clip name '../lift_up'"));

    // Lists files by extension without decoding them: broken.wav appears, notes.txt does not.
    EXPECT_EQ(library.AvailableNames(), (std::vector<std::string>{"broken", "lift_up"}));
}

}  // namespace
}  // namespace engine
