/*
 * Tests that captures record only the lines written during their lifetime and that ResetAll
 * restores a static.
 */
#include "engine/base/log.hpp"

#include <gtest/gtest.h>

#include "engine/base/statics.hpp"

namespace engine {

TEST(LogCapture, SeesLinesWrittenWhileItLives) {
    LogError("before {}", 1);
    LogCapture outer;
    {
        LogCapture inner;
        LogWarning("bad field '{}'", "speed");
        EXPECT_TRUE(inner.ContainsWarning("speed"));
    }
    LogInfo("after");
    EXPECT_EQ(outer.Entries().size(), 2u);
    EXPECT_FALSE(outer.ContainsError("before"));
    EXPECT_EQ(outer.Count(LogLevel::Info), 1);
}

TEST(Statics, ResetAllRestoresRegisteredValues) {
    // Must be static: the registered reset keeps a pointer to counter and stays registered after
    // the test ends.
    static ResettableStatic<int> counter;
    *counter = 5;
    Statics::ResetAll();
    EXPECT_EQ(*counter, 0);
}

}  // namespace engine
