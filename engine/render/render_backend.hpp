#pragma once
// What draws. A window front end installs its own backend in each world's
// render system; until then the headless one answers.
#include <cstdint>

namespace engine {

class World;
class Camera;
class RenderTexture;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    /// Renders `camera`'s view into `target` now and leaves the image in target's pixels
    /// (RGBA8, bottom row first, target's size).
    virtual void Render(World& world, Camera& camera, RenderTexture& target) = 0;
};

/// Draws nothing: every render is a transparent image of the right size.
class HeadlessRenderBackend final : public IRenderBackend {
public:
    void Render(World& world, Camera& camera, RenderTexture& target) override;
    int RenderCount() const { return _renders; }

private:
    int _renders = 0;
};

}  // namespace engine
