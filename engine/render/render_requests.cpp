/*
 * Queues camera renders asked for by game code and answers them in a later frame with a CPU copy
 * of the image. Request checks its input and stores an entry stamped with the current frame; Serve
 * takes out the entries from earlier frames, draws each through the backend and hands the pixels
 * to its callback. The headless backend at the end answers with cleared images.
 */
#include "engine/render/render_requests.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

RenderRequestId RenderRequests::Request(Handle<Camera> camera, std::shared_ptr<RenderTexture> target, Done done) {
    if (!target) {
        LogError("Render request: the target texture is missing");
        return {};
    }
    if (!camera) {
        LogError("Render request: the camera is missing");
        return {};
    }
    Entry e;
    // Ids start at 1, so the empty id returned for a refused request, value 0, never equals a real
    // one.
    e.id = RenderRequestId{_nextId++};
    e.camera = camera;
    e.target = std::move(target);
    e.done = std::move(done);
    e.frameAsked = _world.Time().frameCount;
    _pending.push_back(std::move(e));
    return _pending.back().id;
}

RenderRequestId RenderRequests::Request(Handle<Camera> camera, int width, int height, Done done) {
    if (width <= 0 || height <= 0) {
        LogError("Render request: size {}x{} is not valid", width, height);
        return {};
    }
    return Request(camera, std::make_shared<RenderTexture>(width, height, 24, TextureFormat::RGBA32), std::move(done));
}

// Looks only among waiting requests; an id that is unknown or already served changes nothing.
void RenderRequests::Cancel(RenderRequestId id) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it)
        if (it->id == id) {
            _pending.erase(it);
            return;
        }
}

void RenderRequests::Serve(World& world, IRenderBackend& backend) {
    const std::uint64_t now = world.Time().frameCount;
    std::vector<Entry> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // Strictly earlier: a request stamped in frame 5 stays queued while frame 5 is served and
        // goes out in frame 6.
        if (it->frameAsked < now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may ask for more; those wait for a later frame.
    for (Entry& e : due) {
        Camera* cam = e.camera.Get();
        if (!cam) {
            LogError("Render request {}: the camera is gone; nothing was rendered", e.id.value);
            continue;
        }
        // The camera draws with the request's target as its own, so size queries on it answer for
        // that target. Its previous target is put back before the callback runs, so the callback
        // sees the camera unchanged.
        auto saved = std::move(cam->targetTexture);
        cam->targetTexture = e.target;
        backend.Render(world, *cam, *e.target);
        cam->targetTexture = std::move(saved);
        auto image = std::make_shared<Texture2D>(e.target->Width(), e.target->Height());
        image->ReadPixels(*e.target);
        image->Apply();
        if (e.done) e.done(std::move(image));
    }
}

void HeadlessRenderBackend::Render(World&, Camera&, RenderTexture& target) {
    ++_renders;
    target.Clear(glm::vec4(0.f));
}

}  // namespace engine
