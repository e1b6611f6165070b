// Shared test main: every test starts with all engine and game statics reset
// and the console quiet (captures still see every line).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"

namespace {
class ResetStatics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Statics::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("GARAGE_TEST_LOG")) engine::SetConsoleLogging(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetStatics);
    return RUN_ALL_TESTS();
}
