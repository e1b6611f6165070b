/*
 * Filters web addresses and passes the accepted ones to a replaceable backend, which logs them
 * until a front end installs another. OpenURL runs the check first, so the backend receives only
 * addresses that passed it. Each world holds one opener among its systems, created when first
 * asked for.
 */
#include "engine/core/url_opener.hpp"

#include <cctype>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool HeadlessUrlBackend::Open(const std::string& url) {
    LogInfo("Open URL (headless, not opened): {}", url);
    return true;
}

UrlOpener::UrlOpener() : _backend(std::make_unique<HeadlessUrlBackend>()) {}
UrlOpener::~UrlOpener() = default;

UrlOpener& UrlOpener::Of(World& world) {
    if (auto* opener = world.GetSystem<UrlOpener>()) return *opener;
    return world.AddSystem(std::make_unique<UrlOpener>());
}

void UrlOpener::SetBackend(std::unique_ptr<IUrlBackend> backend) {
    // Replacing null here keeps _backend set, which OpenURL and Backend rely on when they
    // dereference it.
    _backend = backend ? std::move(backend) : std::make_unique<HeadlessUrlBackend>();
}

bool UrlOpener::IsOpenable(std::string_view url) {
    std::size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) hostStart = 8;
    else if (StartsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    if (hostStart >= url.size()) return false;
    // The host may not be empty: "https:///x" and "https://?q" name no server.
    const char first = url[hostStart];
    if (first == '/' || first == '?' || first == '#') return false;
    for (const char c : url) {
        // Bytes of non-ASCII text can be negative as plain char; as unsigned they land at 0x80 or
        // above and are refused.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsOpenable(url)) {
        // Logged without the address itself: it may be long or carry control characters.
        LogError("Open URL refused: only http and https addresses are opened ({} characters given)", url.size());
        return false;
    }
    return _backend->Open(std::string(url));
}

}  // namespace engine
