/*
 * Draws a world through OpenGL: cameras with a target texture first, then the screen cameras into
 * an off-screen scene, which a post pass turns into the final frame. For each camera, RenderView
 * fills a View and a Lights on the stack and hands them to the sky, mesh, line, particle and
 * outline passes in that order, since the later passes test against the depth the opaque meshes
 * wrote. The passes share GL state and mostly put back what they change, so moving one means
 * checking what the next expects. Vertices for ribbons and particles are rebuilt on the CPU for
 * each view and streamed through one shared vertex array. RenderToTexture takes the same path for
 * a single camera and reads the pixels back.
 */
#include "app/gl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "app/shaders.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/outline.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/trail_renderer.hpp"

namespace frontend {

// What the passes need to know about one camera, worked out once in RenderView. The planes have
// inward normals, and right and up are unit vectors in world space, used to turn particles towards
// the camera.
struct GlRenderer::View {
    engine::Camera* camera = nullptr;
    glm::mat4 view{1.f};
    glm::mat4 proj{1.f};
    glm::mat4 viewProj{1.f};
    glm::vec3 eye{0.f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
    glm::ivec4 viewport{0};
    std::uint32_t mask = ~0u;
    std::array<glm::vec4, 6> planes{};

    // Projects the box's extents on each plane normal to get its reach r, and rejects the box once
    // it lies wholly behind one plane. With normal (1,0,0) and w = 5, a box centred at x = -7 with
    // extent 1 gives -7 + 5 + 1 = -1 and is culled; with extent 3 it gives 1 and stays. A box
    // outside near a frustum corner may still pass, which costs a draw but loses nothing.
    bool Visible(const engine::BoundingBox& box) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const float r = glm::dot(box.extents, glm::abs(n));
            if (glm::dot(n, box.center) + p.w + r < 0.f) return false;
        }
        return true;
    }
};

// Light values in the form the mesh shader's uniforms take. Entries from count upwards stay zero
// but are uploaded too, so the array size of 4 has to agree with the glUniform4fv calls in
// DrawMeshes and with the clamp on pixelLightCount.
struct GlRenderer::Lights {
    glm::vec3 ambient{0.2f};
    glm::vec3 direction{0.f, 1.f, 0.f};  // towards the light
    glm::vec3 color{0.f};
    int count = 0;
    // xyz is the world position, w the range.
    std::array<glm::vec4, 4> position{};
    std::array<glm::vec4, 4> tint{};
    // xyz is the direction the light shines in, w the cosine of half the cone angle, or -2 for a
    // point light.
    std::array<glm::vec4, 4> spot{};
};

// One sub-mesh of one renderer, waiting to be sorted and drawn. The pointers own nothing, so mesh
// and material must stay alive until DrawItems has finished with the list.
struct GlRenderer::DrawItem {
    const GpuMesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const engine::Material* material = nullptr;
    glm::mat4 model{1.f};
    float distance = 0.f;
    int sortingOrder = 0;
};

namespace {

// 3 + 4 + 2 floats. The attribute offsets in Build (0, 3 and 7 floats) and the vertices written by
// AppendRibbon and DrawParticles follow this layout, so they change together.
constexpr float kColorStride = 9;  // floats per streamed vertex: position, colour, uv

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// A renderQueue of 0 or more decides by itself; a negative one means the queue is derived from the
// shader's name and mode properties. The split lies at 2500, so a material with queue 2450 is
// drawn as opaque and one with 3000 as transparent. No material counts as opaque.
bool IsTransparent(const engine::Material* m) {
    if (!m) return false;
    int queue = m->renderQueue;
    if (queue < 0) {
        const std::string& s = m->shader;
        const bool blended = Contains(s, "Transparent") || Contains(s, "Fade") || Contains(s, "Particle") ||
                             Contains(s, "Sprite") || m->GetFloat("_Mode") >= 2.f || m->GetFloat("_Surface") >= 1.f;
        queue = blended ? 3000 : 2000;
    }
    return queue >= 2500;
}

bool IsUnlit(const engine::Material* m) {
    return m && (Contains(m->shader, "Unlit") || Contains(m->shader, "unlit"));
}

// The property's presence is tested first, so a material without _Cull is single-sided whatever
// GetFloat returns for a missing name.
bool IsDoubleSided(const engine::Material* m) { return m && m->HasProperty("_Cull") && m->GetFloat("_Cull") == 0.f; }

// Mixes the bits of x without keeping any state: the same input gives the same output in each
// frame, which is what lets DrawParticles recompute a particle's direction instead of storing it.
// The multiplications wrap, as unsigned arithmetic does.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// Keeps 24 bits because a float holds integers up to 2^24 exactly. The largest result is 16777215
// / 16777216, so 1 is never reached.
float Hash01(std::uint32_t x) { return static_cast<float>(Hash(x) & 0xFFFFFFu) / 16777216.f; }

/// A direction inside a cone of `halfAngle` degrees around +Z.
glm::vec3 ConeDirection(std::uint32_t seed, float halfAngle) {
    // Choosing z evenly between cosMax and 1 spreads directions evenly over the cone's cap, where
    // choosing the angle evenly would crowd them round the axis. For 25 degrees cosMax is about
    // 0.906.
    const float cosMax = std::cos(glm::radians(halfAngle));
    const float z = 1.f - Hash01(seed) * (1.f - cosMax);
    // The seed is altered for the second draw; with the same seed the turn around the axis would
    // be tied to z and the directions would lie on a spiral.
    const float phi = 6.2831853f * Hash01(seed ^ 0x9e3779b9u);
    // Rounding could push 1 - z * z just below zero, and the square root would then give NaN.
    const float s = std::sqrt(std::max(0.f, 1.f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// The weights add up to 1, so white gives 1. Alpha plays no part.
float Luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Finds the six frustum planes from the rows of a view-projection matrix. A point is inside when
// -w <= x <= w, and likewise for y and z, so row 3 plus or minus another row gives a plane that is
// positive inside. The near plane r3 + r2 holds for clip depth from -1 to 1, which matches the _NO
// projections in RenderView; another depth range would need another near plane.
void ExtractPlanes(const glm::mat4& m, std::array<glm::vec4, 6>& planes) {
    // glm indexes by column first, so m[0][0], m[1][0], m[2][0], m[3][0] is a row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Unit normals make the plane values true distances. The lower bound avoids dividing by zero
    // for a degenerate matrix.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
}

/// A camera-facing ribbon through `points`; `at(t)` gives width and colour at length fraction t.
template <typename At>
void AppendRibbon(std::vector<float>& v, std::vector<std::uint32_t>& idx, const std::vector<glm::vec3>& points,
                  const glm::vec3& eye, const glm::vec3& fallbackSide, At&& at) {
    // Fewer than two points add nothing, which callers notice by the index list staying empty.
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.f);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // When the points all coincide the length is 0; the floor makes t come out as 0 instead of
    // NaN.
    const float total = std::max(along.back(), 1e-6f);
    // Counts the vertices already in v, so a ribbon can be appended behind others: 18 floats
    // present means its first index is 2.
    const auto base = static_cast<std::uint32_t>(v.size() / static_cast<std::size_t>(kColorStride));
    for (std::size_t i = 0; i < n; ++i) {
        // Runs from the previous point to the next one, which smooths the bends; at either end the
        // point itself stands in for the missing neighbour.
        const glm::vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 side = glm::cross(tangent, eye - points[i]);
        const float len = glm::length(side);
        // The cross product vanishes where the ribbon points straight at the eye or neighbouring
        // points coincide, and then has no direction to normalise.
        side = len > 1e-6f ? side / len : fallbackSide;
        const float t = along[i] / total;
        // Called exactly once per point, in order. The trail callback in DrawLines counts its
        // calls and depends on this.
        const auto [width, color] = at(t);
        for (int s = 0; s < 2; ++s) {
            const glm::vec3 p = points[i] + side * (s == 0 ? -0.5f : 0.5f) * width;
            v.insert(v.end(), {p.x, p.y, p.z, color.r, color.g, color.b, color.a, t, static_cast<float>(s)});
        }
    }
    // Each pair of neighbouring points makes a quad of two triangles. With base 0 the first quad
    // is 0, 1, 2 and 1, 3, 2, and the next one starts at 2.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + i * 2;
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

// Selects unit 0 first, because glBindTexture acts on whichever unit is active. The sampler
// uniforms are set to 0 to match.
void BindTexture(GLuint texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

// Returns null when a shader program fails to build. A GL context must already be current, as
// Build creates GL objects at once.
std::unique_ptr<GlRenderer> GlRenderer::Create() {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Build()) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() = default;

// Builds the programs, the vertex array for streamed geometry and the particle texture. The mesh
// and colour programs are given the same fog source, which is why SetFog can serve both; it is
// placed before the body because GLSL needs a function declared before its use.
bool GlRenderer::Build() {
    const std::string meshFragment =
        std::string(shaders::kMeshFragmentHead) + shaders::kFogFunction + shaders::kMeshFragmentBody;
    const std::string colorFragment =
        std::string(shaders::kColorFragmentHead) + shaders::kFogFunction + shaders::kColorFragmentBody;
    _mesh = GlProgram::Build("mesh", shaders::kMeshVertex, meshFragment);
    _color = GlProgram::Build("color", shaders::kColorVertex, colorFragment);
    _outline = GlProgram::Build("outline", shaders::kOutlineVertex, shaders::kOutlineFragment);
    _sky = GlProgram::Build("sky", shaders::kFullscreenVertex, shaders::kSkyFragment);
    _post = GlProgram::Build("post", shaders::kFullscreenVertex, shaders::kPostFragment);
    // Tested after the five builds rather than after each, so the log shows all the programs that
    // failed.
    if (!_mesh || !_color || !_outline || !_sky || !_post) return false;

    // Holds no attributes. A core profile context refuses to draw without a bound vertex array,
    // even when the vertex shader reads no buffers, as in the sky and post passes.
    _empty = MakeVertexArray();
    _streamVao = MakeVertexArray();
    _streamVertices = MakeBuffer();
    _streamIndices = MakeBuffer();
    // The vertex array records the index buffer binding, and glVertexAttribPointer records the
    // buffer bound to GL_ARRAY_BUFFER at that moment, so both buffers are bound before the
    // attributes are described.
    glBindVertexArray(_streamVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIndices.Get());
    const GLsizei stride = static_cast<GLsizei>(sizeof(float) * kColorStride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 7));
    glBindVertexArray(0);

    // A soft round dot for particles.
    constexpr int kDot = 64;
    std::vector<std::uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Maps the pixel's centre to the range -1 to 1: column 0 gives -0.984 and column 63
            // gives 0.984, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.f - 1.f;
            // 1 in the middle and 0 from the unit circle outwards. Squared below for a softer
            // edge: halfway out, a is 0.5 and the stored alpha 63.
            const float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            const std::size_t i = static_cast<std::size_t>(y * kDot + x) * 4;
            dot[i] = dot[i + 1] = dot[i + 2] = 255;
            dot[i + 3] = static_cast<std::uint8_t>(a * a * 255.f);
        }
    _particleTexture = UploadRgba(dot.data(), {kDot, kDot}, static_cast<int>(engine::FilterMode::Bilinear),
                                  static_cast<int>(engine::TextureWrapMode::Clamp), false);
    // Errors here are reported but don't fail the set-up. Draining them also keeps them from being
    // blamed on later GL calls.
    if (auto e = DrainGlErrors(); !e.empty()) engine::LogWarning("Renderer set-up raised GL errors: {}", e);
    return true;
}

// Draws a whole frame for a window of the given size, leaving the result in _frame, from where
// ReadFrame can fetch it. The scene is drawn at its own resolution and fitted to the window by
// DrawPost.
void GlRenderer::RenderScreen(engine::World& world, glm::ivec2 size) {
    // A window with no area would otherwise ask for empty targets and divide by zero in the aspect
    // ratio.
    size = glm::max(size, glm::ivec2(1));
    _stats = {};
    // Runs on each 300th frame, before this frame has taken a mesh or texture from either cache.
    if (++_frames % 300 == 0) {
        _meshes.Collect();
        _textures.Collect();
    }
    engine::RenderSystem& rs = engine::RenderSystem::Of(world);
    // Only the scene is scaled. At 0.5 a 1920 by 1080 window gets a 960 by 540 scene, while _frame
    // stays at full size.
    const float scale = std::clamp(rs.Quality().Settings().resolutionScale, 0.25f, 2.f);
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));

    std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
    // Lower depth draws first, so higher depth ends up on top. The stable sort keeps cameras of
    // equal depth in the same order from frame to frame, provided AllCameras does.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });

    // Texture cameras go first so that materials in the screen cameras' views can show this
    // frame's picture.
    for (engine::Camera* cam : cameras) {
        if (!cam->targetTexture) continue;
        GlTarget* target = _textures.TargetFor(cam->targetTexture);
        if (!target) continue;
        const glm::vec4 r = cam->PixelRect();
        RenderView(world, *cam, *target, glm::ivec4(glm::round(r)));
    }

    if (!_scene.Ensure(sceneSize, true) || !_frame.Ensure(size, false)) return;
    _scene.Bind();
    // glClear obeys the scissor rectangle and the write masks, so whatever earlier drawing left
    // set has to be undone before it.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The whole target is cleared because cameras may cover just part of it, or none may exist.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    engine::Camera* postCamera = nullptr;
    for (engine::Camera* cam : cameras) {
        if (cam->targetTexture) continue;
        const glm::vec4 rect = glm::clamp(cam->rect, glm::vec4(0.f), glm::vec4(1.f));
        const glm::vec2 s(sceneSize);
        // Width and height are cut to what remains beyond the corner. With x = 0.5 and width 1 in
        // a 960-pixel scene, the viewport starts at 480 and is 480 wide.
        const glm::ivec4 vp(glm::round(glm::vec4(rect.x * s.x, rect.y * s.y, std::min(rect.z, 1.f - rect.x) * s.x,
                                                 std::min(rect.w, 1.f - rect.y) * s.y)));
        RenderView(world, *cam, _scene, vp);
        // Ends as the last camera drawn, the one with the greatest depth; the main camera replaces
        // it below if it draws to the screen.
        postCamera = cam;
    }
    if (engine::Camera* main = engine::Camera::Main(world); main && !main->targetTexture) postCamera = main;
    // The post pass runs even without a camera, since it is what fills _frame.
    _lastPost = postCamera ? EvaluatePostSettings(world, *postCamera) : PostSettings{};
    DrawPost(_lastPost);
}

// Renders one camera and copies the pixels to the CPU side of the target. The read waits for the
// GPU to finish, so it is costly compared with drawing to the screen. A target without area is
// left untouched.
void GlRenderer::RenderToTexture(engine::World& world, engine::Camera& camera, engine::RenderTexture& target) {
    if (target.Width() <= 0 || target.Height() <= 0) return;
    const glm::ivec2 size{target.Width(), target.Height()};
    const GlTarget* gt = nullptr;
    // When the texture is the camera's own target, its cached GL target is drawn to, so materials
    // that sample it see the new picture as well. Otherwise the shared _capture target takes the
    // drawing.
    if (camera.targetTexture.get() == &target) gt = _textures.TargetFor(camera.targetTexture);
    if (!gt) {
        if (!_capture.Ensure(size, true)) return;
        gt = &_capture;
    }
    RenderView(world, camera, *gt, glm::ivec4(glm::round(camera.PixelRect())));
    glBindFramebuffer(GL_FRAMEBUFFER, gt->Framebuffer());
    // Rows are packed without padding, as the buffer size assumes. With an alignment of 8 a
    // 3-pixel row of 12 bytes would take 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    target.WritePixels(std::move(pixels));
    target.Create();
}

// Gives the picture left by the latest DrawPost, at window size, four bytes per pixel and with the
// bottom row first, as GL reads it. Before a first frame exists the image is returned empty.
ImageData GlRenderer::ReadFrame() {
    ImageData out;
    if (!_frame.Valid()) return out;
    out.width = _frame.Size().x;
    out.height = _frame.Size().y;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    return out;
}

// Draws one camera's view into a rectangle of the target. It computes the matrices and lights,
// clears as the camera asks, then runs the passes. Clears stay inside the rectangle, so several
// cameras can share a target.
void GlRenderer::RenderView(engine::World& world, engine::Camera& camera, const GlTarget& target,
                            glm::ivec4 viewport) {
    viewport = glm::clamp(viewport, glm::ivec4(0), glm::ivec4(target.Size(), target.Size()));
    // An empty rectangle draws nothing and isn't counted; it would also divide by zero in the
    // aspect ratio below.
    if (viewport.z <= 0 || viewport.w <= 0) return;
    ++_stats.cameras;
    View view;
    view.camera = &camera;
    view.viewport = viewport;
    view.mask = camera.cullingMask;
    view.view = camera.ViewMatrix();
    // The projection from the viewport actually drawn (the engine's screen size may lag a frame).
    const float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
    // A near plane of 0 would ruin the perspective depth, and equal planes would divide by zero,
    // so near is kept above 0 and far slightly beyond near.
    const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
    if (camera.orthographic) {
        // orthographicSize is half the visible height: size 5 with aspect 2 shows an area 20 wide
        // and 10 high.
        const float h = camera.orthographicSize, w = camera.orthographicSize * aspect;
        view.proj = glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    } else {
        // Left-handed with clip depth from -1 to 1, as ExtractPlanes expects. The field of view is
        // vertical and kept below 180 degrees, where its tangent would blow up.
        view.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1e-2f, 179.f)), aspect,
                                          nearPlane, farPlane);
    }
    view.viewProj = view.proj * view.view;
    const glm::mat4 toWorld = camera.CameraToWorldMatrix();
    // The matrix's columns hold the camera's axes and, last, its position. Normalising removes any
    // scale from the axes.
    view.eye = glm::vec3(toWorld[3]);
    view.right = glm::normalize(glm::vec3(toWorld[0]));
    view.up = glm::normalize(glm::vec3(toWorld[1]));
    view.forward = glm::normalize(glm::vec3(toWorld[2]));
    ExtractPlanes(view.viewProj, view.planes);

    target.Bind();
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // glClear ignores the viewport, so the scissor is what keeps this camera's clear out of its
    // neighbours' areas.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case engine::CameraClearFlags::Skybox:
            // Colour isn't cleared because the sky covers the whole viewport.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawSky(world, view);
            break;
        // Keeps the colours already there but drops their depth, so this camera's objects lie over
        // what earlier cameras drew.
        case engine::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case engine::CameraClearFlags::Nothing: break;
    }

    // Lights: the sun (or brightest directional light) and the nearest point and spot lights.
    engine::RenderSystem& rs = engine::RenderSystem::Of(world);
    const engine::RenderSettings& settings = rs.Settings();
    Lights lights;
    lights.ambient = glm::vec3(settings.ambientLight) * settings.ambientIntensity;
    const engine::Light* sun = settings.sun.Get();
    // A sun that is switched off or isn't directional gives no light. As the search below runs
    // only when settings name no sun at all, turning off a named sun doesn't promote another
    // directional light.
    if (sun && (!sun->IsActiveAndEnabled() || sun->type != engine::LightType::Directional)) sun = nullptr;
    std::vector<const engine::Light*> local;
    rs.lights.ForEach([&](engine::Light& l) {
        if (!l.IsActiveAndEnabled()) return;
        if (l.type == engine::LightType::Directional) {
            // Compares brightness as luminance times intensity, so a dim colour with a high
            // intensity can win. On a tie the light met first stays.
            if (!settings.sun.Get() &&
                (!sun || Luminance(l.color) * l.intensity > Luminance(sun->color) * sun->intensity))
                sun = &l;
        } else if (l.type == engine::LightType::Point || l.type == engine::LightType::Spot) {
            local.push_back(&l);
        }
    });
    if (sun) {
        // Negated, because Forward is the way the light travels and the shader gets the direction
        // towards it.
        lights.direction = -glm::normalize(sun->GetTransform().Forward());
        lights.color = glm::vec3(sun->color) * sun->intensity;
    }
    // Nearest to this camera first, so each view picks its own lights when there are more than the
    // quality setting allows.
    std::sort(local.begin(), local.end(), [&](const engine::Light* a, const engine::Light* b) {
        return glm::length(a->GetTransform().Position() - view.eye) < glm::length(b->GetTransform().Position() - view.eye);
    });
    // The upper limit is the size of the arrays in Lights; raising it alone would write past their
    // end.
    const int maxLocal = std::clamp(rs.Quality().Settings().pixelLightCount, 0, 4);
    for (const engine::Light* l : local) {
        if (lights.count >= maxLocal) break;
        const auto i = static_cast<std::size_t>(lights.count++);
        lights.position[i] = glm::vec4(l->GetTransform().Position(), std::max(l->range, 1e-3f));
        lights.tint[i] = glm::vec4(glm::vec3(l->color) * l->intensity, 1.f);
        // spotAngle spans the whole cone, so half of it is used: 60 degrees gives cos 30, about
        // 0.866. Point lights get -2, which no cosine can equal.
        lights.spot[i] = l->type == engine::LightType::Spot
                             ? glm::vec4(glm::normalize(l->GetTransform().Forward()),
                                         std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f)))
                             : glm::vec4(0.f, 0.f, 1.f, -2.f);
    }

    // Set after the sky, which turns the depth test off. Front faces are clockwise, and DrawItems
    // culls on that basis.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    DrawMeshes(world, view, lights);
    DrawLines(world, view);
    DrawParticles(world, view);
    DrawOutlines(world, view);

    // Leaves no scissor, blending, culling or stencil test behind for whoever draws next, and
    // turns depth writes on so that a later depth clear takes effect.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Fills the viewport with a gradient sky. Built-in colours apply unless the skybox material has
// the matching property, and each of the three is replaced independently; _SkyTint takes
// precedence over the material's main colour.
void GlRenderer::DrawSky(engine::World& world, const View& view) {
    const engine::RenderSettings& settings = engine::RenderSystem::Of(world).Settings();
    glm::vec3 zenith(0.30f, 0.48f, 0.78f), horizon(0.74f, 0.81f, 0.90f), ground(0.34f, 0.33f, 0.31f);
    if (!settings.skybox.empty()) {
        if (auto m = engine::RenderSystem::Of(world).Assets().FindMaterial(settings.skybox)) {
            if (m->HasProperty("_SkyTint")) zenith = glm::vec3(m->GetColor("_SkyTint"));
            else if (m->HasProperty("_Color") || m->HasProperty("_BaseColor")) zenith = glm::vec3(m->Color());
            if (m->HasProperty("_HorizonColor")) horizon = glm::vec3(m->GetColor("_HorizonColor"));
            if (m->HasProperty("_GroundColor")) ground = glm::vec3(m->GetColor("_GroundColor"));
        }
    }
    // Uses just the sun named in the settings, not the brightest light RenderView may have picked.
    // Without one the sun colour stays black.
    glm::vec3 sunDir(0.f, 1.f, 0.f), sunColor(0.f);
    if (const engine::Light* sun = settings.sun.Get(); sun && sun->IsActiveAndEnabled()) {
        sunDir = -glm::normalize(sun->GetTransform().Forward());
        sunColor = glm::vec3(sun->color) * sun->intensity;
    }
    // Depth stays as it was cleared, so whatever is drawn afterwards lies in front of the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _sky.Use();
    // The inverse leads from clip space back to world space, from which a view direction per pixel
    // can be found.
    _sky.Set("uInvViewProj", glm::inverse(view.viewProj));
    _sky.Set("uEye", view.eye);
    _sky.Set("uZenith", zenith);
    _sky.Set("uHorizon", horizon);
    _sky.Set("uGround", ground);
    _sky.Set("uSunDir", sunDir);
    _sky.Set("uSunColor", sunColor);
    glBindVertexArray(_empty.Get());
    // One triangle large enough to cover the viewport. No attributes are bound, so the vertex
    // shader makes the three positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// Sends the fog settings and eye position. The given program must already be in use, because
// glUniform calls act on the current program and not on the one passed here. Mode 0 stands for no
// fog.
void GlRenderer::SetFog(const GlProgram& program, engine::World& world, const View& view) const {
    const engine::RenderSettings& s = engine::RenderSystem::Of(world).Settings();
    program.Set("uFogMode", s.fog ? static_cast<int>(s.fogMode) : 0);
    program.Set("uFogColor", glm::vec3(s.fogColor));
    program.Set("uFogParams", glm::vec3(s.fogDensity, s.fogStartDistance, s.fogEndDistance));
    program.Set("uEye", view.eye);
}

// Loads one material into the mesh program, which must be in use. Each value is written whether or
// not the material defines it, so nothing carries over from the previous one. Without a material
// the object is light grey with a white texture.
void GlRenderer::ApplyMaterial(engine::World& world, const engine::Material* m) {
    const glm::vec4 color = m ? m->Color() : glm::vec4(0.8f, 0.8f, 0.8f, 1.f);
    _mesh.Set("uColor", color);
    GpuTexture tex = _textures.White();
    // Scale in xy and offset in zw; these values leave texture coordinates unchanged.
    glm::vec4 st(1.f, 1.f, 0.f, 0.f);
    glm::vec3 emission(0.f);
    float gloss = 0.f;
    if (m) {
        tex = _textures.Get(m->MainTexture(), world.GetContent());
        st = m->GetTextureScaleOffset(m->HasProperty("_BaseMap") ? "_BaseMap" : "_MainTex");
        // An emission colour is ignored until its keyword is enabled, so a stored colour alone
        // doesn't make an object glow.
        if (m->IsKeywordEnabled("_EMISSION")) emission = glm::vec3(m->GetColor("_EmissionColor"));
        // Materials may name their smoothness either way; the larger of the two is taken.
        gloss = std::clamp(std::max(m->GetFloat("_Glossiness"), m->GetFloat("_Smoothness")), 0.f, 1.f);
    }
    BindTexture(tex.name);
    // The interface may have clamped a texture it shares with the scene.
    GLint wrap = GL_REPEAT;
    if (const auto main = m ? m->MainTexture() : nullptr) {
        if (main->wrapMode == engine::TextureWrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
        if (main->wrapMode == engine::TextureWrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
    }
    // Wrapping belongs to the texture object and not to the texture unit, so it is written at each
    // bind. BindTexture must have run first, or another texture would be changed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _mesh.Set("uTexST", st);
    _mesh.Set("uEmission", emission);
    _mesh.Set("uGloss", gloss);
    _mesh.Set("uUnlit", IsUnlit(m) ? 1 : 0);
}

// Gathers the visible sub-meshes into an opaque and a transparent list, sets the uniforms shared
// by the whole view, then draws the opaque list before the transparent one, so that blending has
// finished colours and depth behind it.
void GlRenderer::DrawMeshes(engine::World& world, const View& view, const Lights& lights) {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    engine::RenderSystem& rs = engine::RenderSystem::Of(world);
    rs.renderers.ForEach([&](engine::Renderer& r) {
        const engine::RendererKind kind = r.Kind();
        if (kind != engine::RendererKind::Mesh && kind != engine::RendererKind::SkinnedMesh) return;
        if (!r.IsActiveAndEnabled() || r.shadowCastingMode == engine::ShadowCastingMode::ShadowsOnly) return;
        // Each layer is one bit of the camera's mask: an object on layer 3 is drawn when bit 3 is
        // set. The shift binds tighter than the &.
        if (!(view.mask >> r.GetGameObject().Layer() & 1u)) return;
        std::shared_ptr<engine::Mesh> mesh;
        if (kind == engine::RendererKind::Mesh) {
            const auto* filter = r.GetComponent<engine::MeshFilter>();
            if (filter) mesh = filter->GetSharedMesh();
        } else {
            mesh = static_cast<engine::SkinnedMeshRenderer&>(r).GetSharedMesh();
        }
        if (!mesh) return;
        const glm::mat4 model = r.GetTransform().LocalToWorldMatrix();
        // Tested in world space and before the mesh cache is asked, so culled renderers cost no
        // lookup there.
        if (!view.Visible(mesh->Bounds().Transformed(model))) {
            ++_stats.culled;
            return;
        }
        const GpuMesh* gpu = _meshes.Get(mesh);
        if (!gpu) return;
        const auto materials = r.GetSharedMaterials();
        // Measured from the object's origin, not from its nearest surface, and shared by its
        // sub-meshes.
        const float distance = glm::length(glm::vec3(model[3]) - view.eye);
        for (std::size_t s = 0; s < gpu->subMeshes.size(); ++s) {
            if (gpu->subMeshes[s].count == 0) continue;
            // Sub-meshes beyond the material list reuse its last entry: with 3 sub-meshes and 2
            // materials, the third gets material 1. An empty list gives null, which ApplyMaterial
            // accepts.
            const engine::Material* m =
                materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
            DrawItem item{gpu, static_cast<std::uint32_t>(s), m, model, distance, r.sortingOrder};
            (IsTransparent(m) ? transparent : opaque).push_back(item);
        }
    });

    // Must come before the uniforms, which go to the program in use.
    _mesh.Use();
    _mesh.Set("uViewProj", view.viewProj);
    _mesh.Set("uMainTex", 0);
    _mesh.Set("uAmbient", lights.ambient);
    _mesh.Set("uLightDir", lights.direction);
    _mesh.Set("uLightColor", lights.color);
    _mesh.Set("uPointCount", lights.count);
    glUniform4fv(_mesh.Location("uPointPos"), 4, &lights.position[0].x);
    glUniform4fv(_mesh.Location("uPointColor"), 4, &lights.tint[0].x);
    glUniform4fv(_mesh.Location("uSpotDir"), 4, &lights.spot[0].x);
    SetFog(_mesh, world, view);

    // Opaque: grouped by mesh and material, one instanced draw per group.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Compares addresses, so the order itself means nothing, but equal items end up side by
        // side as DrawItems needs. Material comes first to keep material changes few. The depth
        // test makes the result independent of the order.
        return std::tie(a.material, a.mesh, a.subMesh) < std::tie(b.material, b.mesh, b.subMesh);
    });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(world, view, opaque, false);

    // Transparent: sorting order, then far to near, one at a time.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sorting order outranks distance: an item of order 1 at 50 units is drawn after, and
        // so over, one of order 0 at 2 units.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: alpha 0.5 over an empty target
    // leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they don't cut
    // out others drawn after them.
    glDepthMask(GL_FALSE);
    DrawItems(world, view, transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws a sorted list. For opaque items it takes the longest run with equal mesh, sub-mesh and
// material and draws it as one instanced call; five equal items in a row become one call with five
// instances. Transparent items go singly to keep their far-to-near order.
void GlRenderer::DrawItems(engine::World& world, const View&, std::vector<DrawItem>& items, bool transparent) {
    const engine::Material* bound = nullptr;
    bool anyBound = false;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        if (!transparent)
            while (j < items.size() && items[j].mesh == items[i].mesh && items[j].subMesh == items[i].subMesh &&
                   items[j].material == items[i].material)
                ++j;
        _instanceScratch.clear();
        for (std::size_t k = i; k < j; ++k) _instanceScratch.push_back(MakeInstance(items[k].model));
        const DrawItem& first = items[i];
        // anyBound is needed because null is a valid material: without it a first item that has
        // none would match the initial bound and skip its set-up.
        if (!anyBound || first.material != bound) {
            ApplyMaterial(world, first.material);
            bound = first.material;
            anyBound = true;
            if (IsDoubleSided(first.material)) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
        }
        // Each group uploads its instances just before its draw, so the two calls have to stay
        // paired.
        _meshes.UploadInstances(_instanceScratch.data(), _instanceScratch.size());
        glBindVertexArray(first.mesh->vao.Get());
        const GpuMesh::SubMesh& sub = first.mesh->subMeshes[first.subMesh];
        // GL wants the start of the indices as a byte offset: first = 36 becomes 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(sub.first) * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(j - i));
        ++_stats.drawCalls;
        _stats.meshInstances += static_cast<int>(j - i);
        i = j;
    }
}

// Replaces the contents of the stream buffers and draws them at once. The caller has set up the
// colour program, its texture and the blending. Fresh glBufferData storage for each call spares
// the driver from waiting for an earlier draw that still reads the old data.
void GlRenderer::StreamColorVertices(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    // Bound first because the index buffer binding below is stored in whichever vertex array is
    // current.
    glBindVertexArray(_streamVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIndices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
}

// Draws line and trail renderers as ribbons facing the camera. Each gets a draw of its own, since
// tint and texture differ between them; the two vectors are cleared and reused to save
// allocations.
void GlRenderer::DrawLines(engine::World& world, const View& view) {
    bool begun = false;
    std::vector<float> v;
    std::vector<std::uint32_t> idx;
    const double now = world.Time().time;
    engine::RenderSystem::Of(world).renderers.ForEach([&](engine::Renderer& r) {
        const engine::RendererKind kind = r.Kind();
        if (kind != engine::RendererKind::Line && kind != engine::RendererKind::Trail) return;
        if (!r.IsActiveAndEnabled() || !(view.mask >> r.GetGameObject().Layer() & 1u)) return;
        v.clear();
        idx.clear();
        if (kind == engine::RendererKind::Line) {
            auto& line = static_cast<engine::LineRenderer&>(r);
            std::vector<glm::vec3> points = line.WorldPositions();
            // Repeating the first point closes the loop; two points have no loop to close.
            if (line.loop && points.size() > 2) points.push_back(points.front());
            AppendRibbon(v, idx, points, view.eye, view.up, [&](float t) {
                return std::make_pair(line.startWidth + (line.endWidth - line.startWidth) * t,
                                      line.startColor + (line.endColor - line.startColor) * t);
            });
        } else {
            auto& trail = static_cast<engine::TrailRenderer&>(r);
            std::vector<glm::vec3> points;
            std::vector<float> ages;
            for (const auto& p : trail.Points()) {
                points.push_back(p.position);
                // Age as a share of the trail's lifetime: a point born 2 seconds ago in a 4-second
                // trail gives 0.5. A lifetime of 0 counts as age 0 rather than dividing by it.
                ages.push_back(trail.time > 0 ? static_cast<float>((now - p.bornAt) / trail.time) : 0.f);
            }
            // Width and colour follow each point's age: 0 at the head, 1 where it fades out.
            std::size_t i = 0;
            // Ignores the length fraction and steps through ages with i, which works because
            // AppendRibbon asks once per point in order. The list can't be empty here, as
            // AppendRibbon returns early below two points.
            AppendRibbon(v, idx, points, view.eye, view.up, [&](float) {
                const float age = std::clamp(ages[std::min(i++, ages.size() - 1)], 0.f, 1.f);
                return std::make_pair(trail.startWidth + (trail.endWidth - trail.startWidth) * age,
                                      trail.startColor + (trail.endColor - trail.startColor) * age);
            });
        }
        if (idx.empty()) return;
        // Shared state is set at the first ribbon that has something to draw, so a view without
        // any costs no GL calls. Culling is off because a ribbon's winding depends on where it is
        // seen from.
        if (!begun) {
            begun = true;
            _color.Use();
            _color.Set("uViewProj", view.viewProj);
            _color.Set("uTex", 0);
            SetFog(_color, world, view);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
        }
        auto material = r.GetSharedMaterial();
        _color.Set("uTint", material ? material->Color() : glm::vec4(1.f));
        BindTexture(material ? _textures.Get(material->MainTexture(), world.GetContent()).name : _textures.White().name);
        StreamColorVertices(v, idx);
    });
    if (begun) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Draws the particles of all visible systems with one call. No positions are stored: each is
// computed afresh from the particle's age and a seed that stays the same throughout its life.
void GlRenderer::DrawParticles(engine::World& world, const View& view) {
    std::vector<float> v;
    std::vector<std::uint32_t> idx;
    engine::RenderSystem::Of(world).particleSystems.ForEach([&](engine::ParticleSystem& ps) {
        if (!ps.IsActiveAndEnabled() || ps.ParticleCount() == 0) return;
        if (!(view.mask >> ps.GetGameObject().Layer() & 1u)) return;
        const engine::Transform& t = ps.GetTransform();
        const glm::vec3 origin = t.Position();
        const glm::quat rotation = t.Rotation();
        const std::vector<float>& ages = ps.ParticleAges();
        // Kept above zero because the fades below divide by it.
        const float life = std::max(ps.startLifetime, 1e-3f);
        int ordinal = 0;
        for (std::size_t i = 0; i < ages.size(); ++i) {
            // A particle keeps its look for life: it is known by when it was born (and, among
            // those born together, by its place in the batch).
            ordinal = i > 0 && ages[i] == ages[i - 1] ? ordinal + 1 : 0;
            float born = ps.Time() - ages[i];
            // Brings the birth time into 0 to duration, also when it is negative: with duration 5,
            // -1 becomes 4. A clock that restarts after each duration thus gives an older particle
            // the same birth time as before. The inner fmod alone would keep the minus sign.
            if (ps.duration > 0.f) born = std::fmod(std::fmod(born, ps.duration) + ps.duration, ps.duration);
            // Rounding to milliseconds absorbs the small float differences between frames: 1.2501
            // and 1.2499 both give 1250. The multipliers set apart neighbouring times and places
            // in a batch, and overflow just wraps.
            const auto seed = static_cast<std::uint32_t>(std::llround(born * 1000.f)) * 7919u +
                              static_cast<std::uint32_t>(ordinal) * 104729u;
            const glm::vec3 dir = rotation * ConeDirection(seed, 25.f);
            // Straight flight at constant speed from the system's present position: speed 2 and
            // age 1.5 put a particle 3 units out. Moving or turning the system therefore carries
            // its living particles along.
            const glm::vec3 p = origin + dir * ps.startSpeed * ages[i];
            // Quick to appear, slow to go.
            const float fadeIn = std::min(0.1f * life, 0.1f);
            // The second factor fades over the last 30 percent of life: with a lifetime of 2 and
            // age 1.7, 0.3 / 0.6 leaves half the alpha.
            const float fade = std::clamp(ages[i] / fadeIn, 0.f, 1.f) * std::clamp((life - ages[i]) / (0.3f * life), 0.f, 1.f);
            const glm::vec4 c(glm::vec3(ps.startColor), ps.startColor.a * fade);
            const float h = ps.startSize * 0.5f;
            const auto base = static_cast<std::uint32_t>(v.size() / static_cast<std::size_t>(kColorStride));
            // Spanned by the camera's right and up vectors, so the square faces the camera
            // whatever the system's rotation.
            const glm::vec3 corners[4] = {p - view.right * h - view.up * h, p + view.right * h - view.up * h,
                                          p + view.right * h + view.up * h, p - view.right * h + view.up * h};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, c.r, c.g, c.b, c.a, uv[k].x, uv[k].y});
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            ++_stats.particles;
        }
    });
    if (idx.empty()) return;
    _color.Use();
    _color.Set("uViewProj", view.viewProj);
    _color.Set("uTex", 0);
    // The vertices already carry each particle's colour, so the tint left by DrawLines has to be
    // replaced with white.
    _color.Set("uTint", glm::vec4(1.f));
    SetFog(_color, world, view);
    BindTexture(_particleTexture.Get());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Particles aren't sorted by distance; without depth writes a near one can't blot out a
    // farther one drawn later.
    glDepthMask(GL_FALSE);
    StreamColorVertices(v, idx);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Outlines objects by means of the stencil: the shape is marked first, then drawn again slightly
// widened where the mark is absent, which leaves a rim. It runs last because the visible and
// hidden modes compare against the scene's depth.
void GlRenderer::DrawOutlines(engine::World& world, const View& view) {
    std::vector<engine::Outline*> outlines;
    engine::RenderSystem::Of(world).outlines.ForEach([&](engine::Outline& o) {
        if (o.IsActiveAndEnabled()) outlines.push_back(&o);
    });
    if (outlines.empty()) return;
    _outline.Use();
    _outline.Set("uViewProj", view.viewProj);
    _outline.Set("uViewport", glm::vec2(view.viewport.z, view.viewport.w));
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    for (engine::Outline* o : outlines) {
        struct Part {
            const GpuMesh* mesh;
            MeshInstance instance;
        };
        std::vector<Part> parts;
        for (engine::MeshRenderer* r : o->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            // The camera's mask is applied to each part's own layer, not to the object that
            // carries the outline.
            if (!(view.mask >> r->GetGameObject().Layer() & 1u)) continue;
            const auto* filter = r->GetComponent<engine::MeshFilter>();
            auto mesh = filter ? filter->GetSharedMesh() : nullptr;
            const GpuMesh* gpu = _meshes.Get(mesh);
            if (gpu) parts.push_back({gpu, MakeInstance(r->GetTransform().LocalToWorldMatrix())});
        }
        if (parts.empty()) continue;
        // The same parts are drawn up to three times under different stencil, depth and width
        // settings, which the code around each call sets beforehand. Instances are uploaded one at
        // a time because each part has its own matrix.
        auto drawParts = [&]() {
            for (const Part& p : parts) {
                _meshes.UploadInstances(&p.instance, 1);
                glBindVertexArray(p.mesh->vao.Get());
                for (const GpuMesh::SubMesh& s : p.mesh->subMeshes)
                    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                                            reinterpret_cast<void*>(static_cast<std::size_t>(s.first) * 4), 1);
                ++_stats.drawCalls;
            }
        };
        const engine::OutlineMode mode = o->outlineMode;
        _outline.Set("uColor", o->outlineColor);

        // The object's whole shape into the stencil, seen or not.
        glStencilMask(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
        // Each covered pixel becomes 1. With the depth test off nothing can hide a part, and
        // colour and depth stay untouched.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        _outline.Set("uWidth", 0.f);
        drawParts();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // From here the stencil is read but not changed, so the rim can't alter the mark it is
        // tested against.
        glStencilMask(0x00);

        if (mode == engine::OutlineMode::OutlineAndSilhouette || mode == engine::OutlineMode::SilhouetteOnly) {
            // Where something stands in front of the object: its own depth is farther.
            glEnable(GL_DEPTH_TEST);
            // Passes where the stored depth is nearer than the object, within its marked shape.
            // The fill has half the outline's alpha, so 0.8 becomes 0.4.
            glDepthFunc(GL_GREATER);
            glStencilFunc(GL_EQUAL, 1, 0xFF);
            _outline.Set("uColor", glm::vec4(glm::vec3(o->outlineColor), o->outlineColor.a * 0.5f));
            drawParts();
            _outline.Set("uColor", o->outlineColor);
        }
        if (mode != engine::OutlineMode::SilhouetteOnly) {
            // Keeps the widened shape off the object itself. The mode then picks where the rim
            // shows: in front of the scene, behind it, or everywhere with the depth test off.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            if (mode == engine::OutlineMode::OutlineVisible) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else if (mode == engine::OutlineMode::OutlineHidden) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_GREATER);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            // Widened just for this draw; the next object's marking pass sets the width back to 0.
            _outline.Set("uWidth", std::clamp(o->outlineWidth, 0.f, 10.f));
            drawParts();
        }
    }
    // Writes are opened again, or the next camera's stencil clear would have no effect.
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Copies the scene to the final frame through the post shader, scaling it when the sizes differ.
// Two targets are needed because GL leaves sampling the texture being drawn to undefined.
void GlRenderer::DrawPost(const PostSettings& p) {
    _frame.Bind();
    // Set in full here, because this also runs when no camera drew anything and RenderView's
    // clean-up never happened.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    _post.Use();
    BindTexture(_scene.ColorTexture());
    _post.Set("uScene", 0);
    _post.Set("uSize", glm::vec2(_frame.Size()));
    // Settings are limited to the ranges given here before upload; the scale and smoothness have
    // lower bounds above zero. Exposure, contrast, saturation and the colour filter go through
    // unchanged.
    _post.Set("uAberration", std::clamp(p.chromaticAberration, 0.f, 1.f));
    _post.Set("uLensIntensity", std::clamp(p.lensIntensity, -1.f, 1.f));
    _post.Set("uLensMultiplier", glm::clamp(p.lensMultiplier, glm::vec2(0.f), glm::vec2(1.f)));
    _post.Set("uLensCenter", p.lensCenter);
    _post.Set("uLensScale", std::clamp(p.lensScale, 0.01f, 5.f));
    _post.Set("uVignette", std::clamp(p.vignetteIntensity, 0.f, 1.f));
    _post.Set("uVignetteSmoothness", std::clamp(p.vignetteSmoothness, 0.01f, 1.f));
    _post.Set("uVignetteColor", p.vignetteColor);
    _post.Set("uVignetteCenter", p.vignetteCenter);
    _post.Set("uVignetteRounded", p.vignetteRounded ? 1 : 0);
    _post.Set("uExposure", p.postExposure);
    _post.Set("uContrast", p.contrast);
    _post.Set("uSaturation", p.saturation);
    _post.Set("uColorFilter", glm::vec3(p.colorFilter));
    glBindVertexArray(_empty.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

// Passes a render request on to the renderer while it still exists. Once it is gone the target is
// cleared to transparent black, so the caller gets an empty picture instead of stale pixels, and
// the warning is logged a single time.
void GlRenderBackend::Render(engine::World& world, engine::Camera& camera, engine::RenderTexture& target) {
    // The locked pointer keeps the renderer alive until this call returns.
    auto renderer = _renderer.lock();
    if (!renderer) {
        if (!_warned) engine::LogWarning("Render backend: the window is gone; renders come back empty");
        _warned = true;
        target.Clear(glm::vec4(0.f));
        return;
    }
    renderer->RenderToTexture(world, camera, target);
}

}  // namespace frontend
