#pragma once
// Opening a web address in the system's browser or app (a channel link, a
// store page). Only absolute http and https addresses without spaces or
// control characters get through; anything else is refused and logged, so a
// scene or a remote value can never hand the desktop a file, a command or
// another scheme. A front end installs the backend that really opens; until
// then the headless one logs the address.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world_system.hpp"

namespace engine {

class World;

class IUrlBackend {
public:
    virtual ~IUrlBackend() = default;
    /// Opens an address that has passed UrlOpener::IsOpenable. False (logged by the backend) on failure.
    virtual bool Open(const std::string& url) = 0;
};

/// Logs every address instead of opening it.
class HeadlessUrlBackend final : public IUrlBackend {
public:
    bool Open(const std::string& url) override;
};

class UrlOpener final : public WorldSystem {
public:
    UrlOpener();
    ~UrlOpener() override;

    /// Added on first use.
    static UrlOpener& Of(World& world);

    /// True when the address was handed to the backend and it reported success.
    bool OpenURL(std::string_view url);
    /// Null puts the headless backend back.
    void SetBackend(std::unique_ptr<IUrlBackend> backend);
    IUrlBackend& Backend() { return *_backend; }

    /// "http://" or "https://" (any case) followed by a host, no whitespace, no control
    /// characters and nothing outside printable ASCII (non-ASCII must be percent-encoded).
    static bool IsOpenable(std::string_view url);

private:
    std::unique_ptr<IUrlBackend> _backend;
};

}  // namespace engine
