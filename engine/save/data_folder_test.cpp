/*
 * Checks which source wins when the data folder is chosen, how the command line is read, when a
 * folder is refused and which file names come out. Tests that touch the disk work in a temp folder
 * of their own. The environment and the current folder belong to the whole process, so a test that
 * changes one of them puts it back: ScopedEnv does so for variables, and the relative path test
 * does it by hand.
 */
#include "engine/save/data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/save/test_temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or clears, for nullopt) an environment variable and puts the old
// value back when done, so other tests see the real environment.
class ScopedEnv {
public:
    // The old value is copied before Apply runs, because setenv may invalidate the pointer that
    // getenv returned. If the variable was not set, _old stays nullopt and the destructor clears
    // the variable instead of leaving it empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(_old); }
    // A copy would restore the old value a second time, perhaps over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name, value->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

// The first four rows take away the strongest source one at a time, so each expected path shows
// the next in line. The remaining rows cover values that must be skipped or tidied.
TEST(DataFolderTest, PrecedenceOfOverrideEnvironmentXdgAndHome) {
    testing::TestTempDir dir;
    const std::string root = dir.Path().string();
    struct Case {
        const char* name;
        std::optional<std::string> override, garage, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"override wins", root + "/cli", root + "/env", root + "/xdg", root + "/home", root + "/cli"},
        {"env next", std::nullopt, root + "/env", root + "/xdg", root + "/home", root + "/env"},
        {"xdg next", std::nullopt, std::nullopt, root + "/xdg", root + "/home", root + "/xdg/garage"},
        {"home last", std::nullopt, std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/garage"},
        {"empty values skipped", std::string(), std::string(), std::string(), root + "/home",
         root + "/home/.local/share/garage"},
        {"relative xdg ignored", std::nullopt, std::nullopt, "relative/xdg", root + "/home",
         root + "/home/.local/share/garage"},
        {"normalised", root + "/a/../cli/", std::nullopt, std::nullopt, root + "/home", root + "/cli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are set or cleared for each row, so values from the machine running
        // the test cannot decide the result. They are restored at the end of each pass.
        ScopedEnv garage("GARAGE_DATA_DIR", c.garage);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::optional<fs::path> override;
        // nullopt stands for no override and an empty string for an empty one; Resolve has to skip
        // both, so they are passed on as different values.
        if (c.override) override = fs::path(*c.override);
        fs::path resolved = DataFolder::Resolve(override);
        // Paths are compared element by element, and a trailing separator counts as an extra empty
        // element, so the "normalised" row also proves that the separator was removed.
        EXPECT_EQ(resolved, fs::path(c.expected));
        EXPECT_TRUE(fs::is_directory(resolved));
    }
}

TEST(DataFolderTest, RelativeOverrideBecomesAbsolute) {
    testing::TestTempDir dir;
    fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    fs::path resolved = DataFolder::Resolve(fs::path("data"));
    // Set back before `dir` is destroyed; otherwise later tests would run with a removed folder as
    // their current one.
    fs::current_path(old);
    EXPECT_EQ(resolved, dir.Path() / "data");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "data"));
}

TEST(DataFolderTest, AFolderThatCannotBeMadeOrIsNoFolderIsAProblem) {
    testing::TestTempDir dir;
    { std::ofstream(dir / "file") << "x"; }
    // Nothing can be created below a plain file, not even by root, so this failure does not depend
    // on which user runs the test.
    const auto below = DataFolder::Problem(dir / "file" / "data");
    ASSERT_TRUE(below.has_value());
    EXPECT_NE(below->find("cannot be created"), std::string::npos) << *below;
    EXPECT_EQ(DataFolder::Problem(dir / "file"), std::optional<std::string>("it is not a folder"));
    // Problem creates a missing folder as part of its check, which is why "new" exists afterwards.
    EXPECT_EQ(DataFolder::Problem(dir / "new"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    EXPECT_TRUE(fs::is_empty(dir / "new")) << "the write test leaves nothing behind";
}

TEST(DataFolderTest, OverrideFromArgs) {
    struct Case {
        std::vector<const char*> args;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {{"garage"}, std::nullopt},
        {{"garage", "--data-dir", "/tmp/a"}, fs::path("/tmp/a")},
        {{"garage", "--data-dir=/tmp/b", "--windowed"}, fs::path("/tmp/b")},
        {{"garage", "--data-dir", "/tmp/a", "--data-dir=/tmp/b"}, fs::path("/tmp/b")},
        {{"garage", "--data-dir"}, std::nullopt},          // no value
        {{"garage", "--data-directory=/x"}, std::nullopt},  // another flag
        {{"--data-dir=/program/name/is/not/an/arg"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The second argument tells most rows apart, so it labels a failure; rows holding a single
        // argument fall back to that one.
        EXPECT_EQ(DataFolder::OverrideFromArgs(c.args), c.expected) << (c.args.size() > 1 ? c.args[1] : c.args[0]);
    }
}

TEST(DataFolderTest, FileNamesStayInsideTheDataFolder) {
    const fs::path data = "/data";
    EXPECT_EQ(DataFolder::PrefsFile(data), fs::path("/data/prefs.db"));
    struct Case {
        std::string_view name;
        const char* expected;
    };
    // In the second row each '/' becomes '_', giving ".._.._etc_passwd", and the leading dot then
    // earns another '_' in front. The row ".." becomes "_..", and adding ".json" makes "_...json".
    const Case cases[] = {
        {"slot1", "/data/saves/slot1.json"},
        {"../../etc/passwd", "/data/saves/_.._.._etc_passwd.json"},
        {"..", "/data/saves/_...json"},
        {"", "/data/saves/world.json"},
        {"a\\b:c\nd", "/data/saves/a_b_c_d.json"},
        {"Werkstatt über", "/data/saves/Werkstatt über.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::WorldSaveFile(data, c.name), fs::path(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace engine
