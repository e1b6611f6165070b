// Two headless runs of the real executable on one data folder: what the first
// run wrote is what the second reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>

#include "engine/prefs/pref_store.hpp"

namespace {

// mkdtemp replaces the X's in the string's own buffer, so tmpl holds the real folder name
// afterwards. On failure the path is empty, which each test asserts against before using it.
std::filesystem::path TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "garage-restart-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

// Blocks until the game has exited, then returns what it printed on both output streams. Each call
// truncates the log, so the text belongs to that run alone, while the data subfolder carries over
// to the next.
std::string RunGame(const std::filesystem::path& data) {
    const auto log = data / "log.txt";
    const std::string command = std::string(GARAGE_EXECUTABLE) + " --headless --frames 30 --content " +
                                GARAGE_SOURCE_DIR + "/content --data-dir " + (data / "data").string() + " >" +
                                log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // WEXITSTATUS means something only after a normal exit, hence the order. An EXPECT is used
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
}

TEST(Restart, ASecondRunReadsWhatTheFirstWrote) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    const auto prefs = dir / "data" / "prefs.db";

    std::string first = RunGame(dir);
    EXPECT_NE(first.find("Coins set to initCoin=1000"), std::string::npos) << first;
    // find gives npos, the largest value, for missing text, so a log without the analytics line
    // fails here too.
    EXPECT_LT(first.find("Analytics activated"), first.find("Coins set to initCoin"))
        << "analytics is active before the first scene's components run: " << first;
    {
        auto store = engine::PrefStore::Open(prefs);
        // The default of -1 tells a missing key from a stored balance.
        EXPECT_EQ(store->GetInt("coins", -1), 1000);
        // The player earns money; the game's own quit path saved the store, so write as it would.
        store->SetInt("coins", 4321);
        // Must come before the second run, which reads the file in its own process. 4321 differs
        // from the initial 1000, so a reset balance would show.
        store->Save();
    }

    std::string second = RunGame(dir);
    EXPECT_EQ(second.find("Coins set to initCoin"), std::string::npos) << "a second run is not a first launch";
    {
        auto store = engine::PrefStore::Open(prefs);
        EXPECT_EQ(store->GetInt("coins", -1), 4321) << "the balance survives the second run's load and save";
    }
    // With an error_code, remove_all reports a failure there instead of throwing, so a cleanup
    // problem does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Runs the executable with `arguments`; its exit status and everything it printed.
std::pair<int, std::string> RunWith(const std::filesystem::path& dir, const std::string& arguments) {
    const auto log = dir / "out.txt";
    const std::string command = std::string(GARAGE_EXECUTABLE) + " " + arguments + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Unlike RunGame, this expects no particular status, so tests of failing runs can use it. -1
    // stands for a run that did not exit normally, and cannot be confused with an exit status,
    // which is 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(Restart, ADataFolderThatCannotBeMadeStopsTheGameWithOnePlainLine) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    { std::ofstream(dir / "file") << "in the way"; }
    // The data folder is asked for beneath a regular file, so creating it fails whatever
    // permissions the user running the test has.
    const auto [status, text] = RunWith(dir, "--headless --frames 30 --content " + std::string(GARAGE_SOURCE_DIR) +
                                             "/content --data-dir " + (dir / "file" / "data").string());
    EXPECT_NE(status, 0);
    // Counts line ends over both output streams together, so an extra message on either one fails
    // the test.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("cannot keep saves and settings in " + (dir / "file" / "data").string()), std::string::npos)
        << text;
    EXPECT_EQ(text.find("quit after"), std::string::npos) << "no session is played";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(Restart, HelpPrintsEachLineOnceWithinEightyColumns) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    const auto [status, text] = RunWith(dir, "--help");
    EXPECT_EQ(status, 0);
    std::istringstream lines(text);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        // Compared with the earlier lines only, as the line is added afterwards. Blank lines count
        // too, so a second one would fail.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 0) << line;
        seen.push_back(line);
    }
    // Pins the end of the text, spacing included: an option listed after --help breaks this check.
    EXPECT_EQ(seen.back(), "  --help              show this text");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
