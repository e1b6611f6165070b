// Two headless runs of the real executable on one data folder: what the first
// run wrote is what the second reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "engine/prefs/pref_store.hpp"

namespace {

std::filesystem::path TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "garage-restart-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

std::string RunGame(const std::filesystem::path& data) {
    const auto log = data / "log.txt";
    const std::string command = std::string(GARAGE_EXECUTABLE) + " --headless --frames 30 --content " +
                                GARAGE_SOURCE_DIR + "/content --data-dir " + (data / "data").string() + " >" +
                                log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
}

TEST(Restart, ASecondRunReadsWhatTheFirstWrote) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    const auto prefs = dir / "data" / "prefs.db";

    std::string first = RunGame(dir);
    EXPECT_NE(first.find("Coins set to initCoin=1000"), std::string::npos) << first;
    EXPECT_LT(first.find("Analytics activated"), first.find("Coins set to initCoin"))
        << "analytics is active before the first scene's components run: " << first;
    {
        auto store = engine::PrefStore::Open(prefs);
        EXPECT_EQ(store->GetInt("coins", -1), 1000);
        // The player earns money; the game's own quit path saved the store, so write as it would.
        store->SetInt("coins", 4321);
        store->Save();
    }

    std::string second = RunGame(dir);
    EXPECT_EQ(second.find("Coins set to initCoin"), std::string::npos) << "a second run is not a first launch";
    {
        auto store = engine::PrefStore::Open(prefs);
        EXPECT_EQ(store->GetInt("coins", -1), 4321) << "the balance survives the second run's load and save";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
