#pragma once
// MD5 (RFC 1321) for checksums and content keys; not for anything secret.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Incremental hasher: Update any number of times, then Finish once.
class Md5 {
public:
    Md5();
    void Update(std::string_view bytes);
    /// The 16-byte digest; the hasher starts over afterwards.
    std::array<uint8_t, 16> Finish();

private:
    void Transform(const uint8_t* block);
    std::array<uint32_t, 4> _state{};
    std::array<uint8_t, 64> _buffer{};
    uint64_t _length = 0;  // bytes hashed so far
};

/// Lower-case hex digest of bytes.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
