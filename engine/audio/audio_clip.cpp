/*
 * Decodes RIFF/WAVE data into clips of interleaved float samples. DecodeWav takes bytes and
 * LoadWav reads a file, and both hand over to Decode, which walks the chunks, has ParseFormat
 * check the format and then converts the data sample by sample. Any problem is logged and gives a
 * null pointer, so a partly decoded clip is not returned.
 */
#include "engine/audio/audio_clip.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/log.hpp"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Bytes are combined one at a time because RIFF numbers are little-endian, which makes the result
// independent of the host's byte order and of alignment. Bytes 34 12 (hex) give 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes with no terminator, so the trailing space in "fmt " is part of the
// tag.
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    std::uint16_t encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Returns a format only if DecodeSample can handle it; otherwise problem holds the reason for the
// caller to log.
std::optional<Format> ParseFormat(std::span<const std::uint8_t> chunk, std::string& problem) {
    if (chunk.size() < 16) {
        problem = "fmt chunk too short";
        return std::nullopt;
    }
    Format f;
    f.encoding = U16(&chunk[0]);
    f.channels = U16(&chunk[2]);
    // Capped at 2^30 so that a huge unsigned rate cannot turn negative when stored in an int.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(&chunk[4]), 1u << 30));
    f.blockAlign = U16(&chunk[12]);
    f.bits = U16(&chunk[14]);
    if (f.encoding == kFormatExtensible) {
        // The real encoding is the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) {
            problem = "extensible fmt chunk too short";
            return std::nullopt;
        }
        f.encoding = U16(&chunk[24]);
    }
    if (f.encoding != kFormatPcm && f.encoding != kFormatFloat) {
        problem = "unsupported encoding " + std::to_string(f.encoding);
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) {
        problem = "unsupported channel count " + std::to_string(f.channels);
        return std::nullopt;
    }
    if (f.sampleRate <= 0) {
        problem = "sample rate 0";
        return std::nullopt;
    }
    const bool bitsOk = f.encoding == kFormatFloat ? f.bits == 32
                                                   : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) {
        problem = "unsupported " + std::to_string(f.bits) + "-bit " + (f.encoding == kFormatFloat ? "float" : "PCM");
        return std::nullopt;
    }
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes per frame. Decode counts frames by blockAlign but
    // steps through samples by bits / 8, so the two must agree or it would read the wrong bytes.
    // The check also rules out a zero divisor there.
    if (f.blockAlign != f.channels * f.bits / 8) {
        problem = "block align " + std::to_string(f.blockAlign) + " does not match the format";
        return std::nullopt;
    }
    return f;
}

// Integer samples are scaled to [-1, 1): 16-bit -32768 gives -1 and 16384 gives 0.5. Float samples
// keep their value, even beyond that range, except that NaN and infinity become silence. The
// caller must provide bits / 8 readable bytes at p.
float DecodeSample(const std::uint8_t* p, const Format& f) {
    if (f.encoding == kFormatFloat) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // Shift into the top of an int32 so the sign comes along.
            const auto v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                     (static_cast<std::uint32_t>(p[1]) << 16) |
                                                     (static_cast<std::uint32_t>(p[2]) << 24));
            // The bytes 00 00 80 (hex) become 0x80000000, the lowest int32, and so give -1.
            return static_cast<float>(v) / 2147483648.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

// `label` names the source in the log: the path for files.
std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view label) {
    auto fail = [&](std::string_view problem) -> std::shared_ptr<const AudioClip> {
        LogError("audio: bad WAV '{}': {}", label, problem);
        return nullptr;
    };
    // The size test comes first because the tags are read at offsets 0 and 8. The length field
    // between them is not consulted.
    if (bytes.size() < 12 || !Tag(&bytes[0], "RIFF") || !Tag(&bytes[8], "WAVE")) return fail("not a RIFF/WAVE file");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    // Fewer than eight bytes left cannot hold a chunk header, so they end the walk without an
    // error.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = &bytes[at];
        const size_t size = U32(header + 4);
        const size_t body = at + 8;
        // Written as a subtraction because the loop condition guarantees body <= bytes.size(), so
        // it cannot wrap as adding a large size to body could.
        if (size > bytes.size() - body) return fail("chunk runs past the end of the file");
        const auto chunk = bytes.subspan(body, size);
        // Chunks with other tags are skipped, and if a tag repeats the last one counts. Samples
        // are converted only after the walk, so fmt and data may come in either order.
        if (Tag(header, "fmt ")) {
            std::string problem;
            format = ParseFormat(chunk, problem);
            if (!format) return fail(problem);
        } else if (Tag(header, "data")) {
            data = chunk;
            haveData = true;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // body.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = format->channels;
    clip->sampleRate = format->sampleRate;
    const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
    // A trailing partial frame is dropped.
    const size_t frames = data.size() / static_cast<size_t>(format->blockAlign);
    // Ten data bytes of 16-bit stereo hold two whole frames, so four samples are made. An empty
    // data chunk gives a valid clip without samples.
    clip->samples.resize(frames * static_cast<size_t>(format->channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = DecodeSample(&data[i * bytesPerSample], *format);
    }
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    // A separate copy, because name is moved from in the call below while the label must stay
    // readable for error messages.
    const std::string label = name;
    return Decode(bytes, std::move(name), label);
}

std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError("audio: cannot open WAV '{}'", path.string());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        LogError("audio: cannot read WAV '{}'", path.string());
        return nullptr;
    }
    // The clip is named by the file name without its extension, while errors show the full path.
    return Decode(bytes, path.stem().string(), path.string());
}

}  // namespace engine
