/*
 * Checks the MD5 hasher against known digests, both through the one-call hex helper and through
 * the incremental class. One table feeds the one-shot and the chunked tests, so a row added there
 * is checked both ways as long as its input is at most 4096 bytes. The last test reuses a single
 * hasher to show that finishing leaves nothing behind.
 */
#include "engine/util/md5.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace engine {
namespace {

struct Vector {
    std::string input;
    const char* hex;
};

std::vector<Vector> Vectors() {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    // Padding adds at least nine bytes, a marker and an 8-byte length. So 55 bytes fill one
    // 64-byte block exactly, 56 spill into a second, and 119 and 120 repeat that one block later.
    return {
        // RFC 1321 appendix A.5.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Lengths either side of the padding and block boundaries.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {std::string(1'000'000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        {allBytes, "e2c865db4162bed963bfaa9ef6ac18f0"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "8a669e9418750c81ab90ae159a8ec410"},
    };
}

TEST(Md5, KnownDigests) {
    for (const auto& v : Vectors()) EXPECT_EQ(Md5Hex(v.input), v.hex) << "length " << v.input.size();
}

TEST(Md5, ChunkedUpdatesMatchOneShot) {
    for (const auto& v : Vectors()) {
        // Leaves out the million-byte row, which would need a million Update calls at chunk size
        // 1.
        if (v.input.size() > 4096) continue;
        // Sizes 63 and 65 shift the fill level against the 64-byte block on each call, while 64
        // stays on the boundary.
        for (size_t chunk : {1u, 3u, 63u, 64u, 65u}) {
            Md5 hasher;
            for (size_t at = 0; at < v.input.size(); at += chunk) {
                // substr shortens the last piece to what is left. The empty input makes no Update
                // call at all, so Finish runs on a fresh hasher.
                hasher.Update(std::string_view(v.input).substr(at, chunk));
            }
            const auto digest = hasher.Finish();
            std::string hex;
            for (uint8_t b : digest) hex += fmt::format("{:02x}", b);
            EXPECT_EQ(hex, v.hex) << "length " << v.input.size() << " in chunks of " << chunk;
        }
    }
}

TEST(Md5, FinishStartsOver) {
    Md5 hasher;
    hasher.Update("abc");
    // The digest is dropped on purpose; the call is here for its reset.
    hasher.Finish();
    hasher.Update("a");
    const auto digest = hasher.Finish();
    // The table's digest for "a" starts with 0c and ends with 61, whereas the one for "abc" starts
    // with 90 and ends with 72.
    EXPECT_EQ(digest[0], 0x0c);
    EXPECT_EQ(digest[15], 0x61);
}

}  // namespace
}  // namespace engine
