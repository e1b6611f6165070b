/*
 * Computes MD5 digests of data that may arrive in pieces of any size. Update collects bytes into
 * 64-byte blocks and hands them to Transform, which mixes each into the four words of _state;
 * _length counts the bytes, and its remainder by 64 tells how full _buffer is. Finish sends the
 * padding through Update too, reads the digest from _state and resets the object for a new
 * message.
 */
#include "engine/util/md5.hpp"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<uint32_t, 4> kInitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// n must be 1 to 31, since a shift by 32 is undefined; kShift stays between 4 and 23.
uint32_t RotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

Md5::Md5() : _state(kInitialState) {}

void Md5::Transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Little-endian words regardless of the host.
        m[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
    }
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t f = 0;
        uint32_t g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The four words move round by one place in each step, so the old d has to be saved before
        // it is overwritten.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    // Adds to the previous state instead of replacing it, so each block's result depends on those
    // before it.
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

void Md5::Update(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t size = bytes.size();
    size_t used = static_cast<size_t>(_length % 64);
    _length += size;
    // Tops up a partly filled block first. If it is still not full, the bytes just wait there for
    // the next call.
    if (used > 0) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(_buffer.data() + used, data, take);
        used += take;
        data += take;
        size -= take;
        if (used < 64) return;
        Transform(_buffer.data());
    }
    for (; size >= 64; data += 64, size -= 64) Transform(data);
    if (size > 0) std::memcpy(_buffer.data(), data, size);
}

std::array<uint8_t, 16> Md5::Finish() {
    // Taken before padding, because Update advances _length for the padding bytes as well.
    const uint64_t bitLength = _length * 8;
    const size_t used = static_cast<size_t>(_length % 64);
    // Fills up to 56 bytes modulo 64, leaving 8 for the length. With 3 bytes used it adds 53; with
    // 60 used there is no room, so it adds 60 and ends in a second block. The result is between 1
    // and 64, so kPad is long enough and its 0x80 marker is always included.
    const size_t padding = used < 56 ? 56 - used : 120 - used;
    static constexpr uint8_t kPad[64] = {0x80};
    Update(std::string_view(reinterpret_cast<const char*>(kPad), padding));
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bitLength >> (8 * i));
    Update(std::string_view(reinterpret_cast<const char*>(lengthBytes), 8));

    std::array<uint8_t, 16> digest{};
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<uint8_t>(_state[i] >> (8 * j));
    }
    *this = Md5();
    return digest;
}

std::string Md5Hex(std::string_view bytes) {
    Md5 hasher;
    hasher.Update(bytes);
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t byte : hasher.Finish()) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

}  // namespace engine
