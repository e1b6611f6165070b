#pragma once
// Renders asked for from game code (icon capture): each request is served in
// the Render phase of a later frame by the world's render backend, and its
// callback gets a CPU copy of the image.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class World;
class Camera;
class IRenderBackend;

struct RenderRequestId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RenderRequestId&) const = default;
};

class RenderRequests {
public:
    using Done = std::function<void(std::shared_ptr<Texture2D>)>;

    explicit RenderRequests(World& world) : _world(world) {}

    /// `camera` renders into `target` (its own target texture is put back afterwards).
    /// A request whose camera is gone when it is served is dropped with a logged error.
    RenderRequestId Request(Handle<Camera> camera, std::shared_ptr<RenderTexture> target, Done done);
    /// The same into a new RGBA target of that size.
    RenderRequestId Request(Handle<Camera> camera, int width, int height, Done done);
    void Cancel(RenderRequestId id);
    int PendingCount() const { return static_cast<int>(_pending.size()); }

    /// Serves every request asked before the current frame (the render system's Render phase).
    void Serve(World& world, IRenderBackend& backend);

private:
    struct Entry {
        RenderRequestId id;
        Handle<Camera> camera;
        std::shared_ptr<RenderTexture> target;
        Done done;
        std::uint64_t frameAsked = 0;
    };
    World& _world;  // the owner of the render system that owns this
    std::vector<Entry> _pending;
    std::uint64_t _nextId = 1;
};

}  // namespace engine
