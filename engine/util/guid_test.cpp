/*
 * Checks the text layout of NewGuid and that its ids stay distinct when the engine's statics are
 * reset.
 */
#include "engine/util/guid.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/base/statics.hpp"

namespace engine {
namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

TEST(Guid, VersionFourLayoutInLowerCase) {
    for (int i = 0; i < 200; ++i) {
        const std::string id = NewGuid();
        ASSERT_EQ(id.size(), 36u);
        for (size_t p = 0; p < id.size(); ++p) {
            if (p == 8 || p == 13 || p == 18 || p == 23) {
                ASSERT_EQ(id[p], '-') << id;
            } else {
                ASSERT_TRUE(IsLowerHex(id[p])) << id;
            }
        }
        // Index 14 is the high half of byte 6, fixed to 4; index 19 is that of byte 8, whose top
        // bits are 10, hence 8 to b.
        ASSERT_EQ(id[14], '4') << id;
        ASSERT_TRUE(id[19] == '8' || id[19] == '9' || id[19] == 'a' || id[19] == 'b') << id;
    }
}

TEST(Guid, DoesNotRepeatAcrossResets) {
    std::set<std::string> seen;
    for (int round = 0; round < 3; ++round) {
        Statics::ResetAll();
        // insert reports false for a duplicate across all three rounds.
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(seen.insert(NewGuid()).second);
    }
    EXPECT_EQ(seen.count(std::string(kEmptyGuid)), 0u);
}

}  // namespace
}  // namespace engine
