/*
 * Runs a table of addresses through an opener with a recording backend, then checks the default
 * backend through the captured log. Both tests obtain the opener from a headless world, as engine
 * code would.
 */
#include "engine/core/url_opener.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

struct RecordingBackend final : IUrlBackend {
    // The opener takes ownership of the backend, so the record lives in the test and is reached by
    // pointer.
    std::vector<std::string>* opened;
    explicit RecordingBackend(std::vector<std::string>* o) : opened(o) {}
    bool Open(const std::string& url) override {
        opened->push_back(url);
        return true;
    }
};

TEST(UrlOpener, OnlyHttpAndHttpsAddressesReachTheBackend) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The entry with an embedded NUL passes its length, 22, explicitly: built from the literal
    // alone, the string would end after the slash and be a valid address.
    const Case cases[] = {
        {"https://t.me/garage_channel", true},
        {"HTTP://Example.com/a?b=c#d", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--flag", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://пример.рф", false},
        {"--help", false},
        {"", false},
    };
    testing::HeadlessWorld hw;
    std::vector<std::string> opened;
    UrlOpener& opener = UrlOpener::Of(hw.GetWorld());
    opener.SetBackend(std::make_unique<RecordingBackend>(&opened));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so the size below counts this address alone.
        opened.clear();
        LogCapture cap;
        EXPECT_EQ(opener.OpenURL(c.url), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(cap.ContainsError("Open URL refused"), !c.opens);
    }
}

TEST(UrlOpener, HeadlessRunsLogTheAddressInsteadOfOpeningIt) {
    testing::HeadlessWorld hw;
    LogCapture cap;
    EXPECT_TRUE(UrlOpener::Of(hw.GetWorld()).OpenURL("https://example.com/channel"));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "https://example.com/channel"));
    // Asking twice must give the same object, or a backend set through one call would be lost to
    // the next.
    EXPECT_EQ(&UrlOpener::Of(hw.GetWorld()), &UrlOpener::Of(hw.GetWorld())) << "one opener per world";
}

}  // namespace
}  // namespace engine
