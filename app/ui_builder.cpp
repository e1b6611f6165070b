/*
 * Turns the active UI graphics of a world into batches of vertices, indices and draw commands, one
 * batch per drawn canvas. Build groups the graphics by canvas, sorts both the groups and their
 * contents from back to front, and passes each graphic to AddGraphic, which works out its clip and
 * colour and emits its shape. The Context carries the current batch and clip between these steps.
 * UseTexture has to run before AddQuad or AddPolygon, since both add their index counts to the
 * last command. Vertices are stored already transformed by their graphic's matrix, so graphics
 * with different transforms can share a command.
 */
#include "app/ui_builder.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/text_layout.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/util/text.hpp"

namespace frontend {

// State for one canvas group. The batch is a local of Build's loop, so a Context must not outlive
// that pass; the clip is worked out anew for each graphic.
struct UiBuilder::Context {
    UiCanvasBatch* batch = nullptr;
    glm::ivec2 screen{1};
    bool overlay = true;
    /// Canvas space to pixels (overlay: identity).
    glm::mat4 toPixels{1.f};
    // Scissor rect as x, y, width and height in pixels. No value means unclipped, which differs
    // from a zero-sized rect: that one hides the graphic.
    std::optional<glm::ivec4> clip;
    std::uint32_t texture = 0;
    double time = 0.0;
};

namespace {

constexpr float kPi = 3.14159265f;

/// The camera a camera or world-space canvas is seen through; null draws it as an overlay.
engine::Camera* CanvasCamera(engine::World& world, const engine::Canvas& canvas) {
    if (canvas.GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    if (engine::Camera* cam = canvas.WorldCamera()) return cam;
    // Only a world-space canvas falls back to the main camera; a camera canvas with no camera is
    // drawn as an overlay.
    return canvas.GetRenderMode() == engine::RenderMode::WorldSpace ? engine::Camera::Main(world) : nullptr;
}

/// The canvas whose order a graphic draws in: its nearest canvas, or the root above it
/// unless a nested canvas sorts on its own.
engine::Canvas* DrawGroupOf(engine::Canvas* c) {
    if (!c || c->IsRootCanvas() || c->OverrideSorting()) return c;
    return c->RootCanvas();
}

/// Colour tint of the control this graphic shows, if any (searched upward to the canvas).
glm::vec4 ControlTint(const engine::Graphic& g) {
    // The first active control that targets this graphic wins. A control with no target set counts
    // as targeting the graphic on its own object.
    for (const engine::Transform* t = &g.GetTransform(); t; t = t->Parent()) {
        const engine::GameObject& go = t->GetGameObject();
        for (const engine::Selectable* s : go.GetComponents<engine::Selectable>()) {
            if (!s->IsActiveAndEnabled()) continue;
            const engine::Graphic* target = s->targetGraphic.Get();
            if (!target) target = go.GetComponent<engine::Graphic>();
            if (target == &g) return s->CurrentTint();
        }
        // Tested after the controls on this object, so one that sits on the canvas itself still
        // counts.
        if (go.GetComponent<engine::Canvas>()) break;
    }
    return glm::vec4(1.f);
}

glm::vec2 ProjectToPixels(const glm::mat4& toPixels, const glm::vec3& p) { return glm::vec2(toPixels * glm::vec4(p, 1.f)); }

/// Where a ray from `c` along angle `a` (radians) leaves the rect.
glm::vec2 RayToRectEdge(glm::vec2 c, float a, const engine::UiRect& r) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Takes the nearest wall the ray heads for. From (50, 25) in a 100x50 rect at angle 0, the
    // right wall gives t = 50 and the point (100, 25).
    float t = 1e9f;
    // The threshold skips walls parallel to the ray. The cosine of a rounded quarter turn is a
    // tiny non-zero number; from a centre lying on that wall it would give t = 0 and collapse the
    // point onto the centre.
    if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
    return c + d * std::max(t, 0.f);
}

/// Alignment of a RichText's options as (x 0..1, from top 0..1).
glm::vec2 RichAlignment(engine::TextAlignmentOptions a) {
    // Values 0 to 8 run row by row from the top left: 5 is column 2, row 1, giving (1, 0.5). From
    // 9 on they are left-aligned and step down by half: 10 gives (0, 0.5).
    const int i = static_cast<int>(a);
    if (i >= 9) return {0.f, static_cast<float>(i - 9) * 0.5f};
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

UiBuilder::UiBuilder(FontAtlas& atlas, FontLibrary& fonts, TextureLookup textures, std::uint32_t whiteTexture)
    : _atlas(atlas), _fonts(fonts), _textures(std::move(textures)), _white(whiteTexture) {}

// Makes the last command match this texture, repeat mode and clip. Only the last one is compared,
// never an earlier one, because joining across commands would change the drawing order.
void UiBuilder::UseTexture(Context& ctx, std::uint32_t texture, bool repeat) {
    UiCanvasBatch& b = *ctx.batch;
    UiCommand c;
    c.texture = texture;
    c.repeat = repeat;
    c.clip = ctx.clip.has_value();
    c.scissor = ctx.clip.value_or(glm::ivec4(0));
    c.firstIndex = static_cast<std::uint32_t>(b.indices.size());
    if (!b.commands.empty()) {
        UiCommand& last = b.commands.back();
        // The scissor matters only when clipping is on, so unclipped commands match whatever it
        // holds.
        const bool same = last.texture == c.texture && last.repeat == c.repeat && last.clip == c.clip &&
                          (!c.clip || last.scissor == c.scissor);
        if (same) return;
        // A command that received no indices, such as one for text without glyphs, is overwritten
        // so that no empty draw stays in the list.
        if (last.indexCount == 0) {
            c.firstIndex = last.firstIndex;
            last = c;
            return;
        }
    }
    b.commands.push_back(c);
}

void UiBuilder::AddQuad(Context& ctx, const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                        glm::vec2 uvMax, const glm::vec4& color, glm::vec2 skew) {
    UiCanvasBatch& b = *ctx.batch;
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    // Corners run counter-clockwise from the bottom left. skew.x moves the bottom edge and skew.y
    // the top one, which slants a glyph without changing its height.
    const glm::vec2 corners[4] = {{min.x + skew.x, min.y}, {max.x + skew.x, min.y}, {max.x + skew.y, max.y},
                                  {min.x + skew.y, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i)
        b.vertices.push_back({glm::vec3(m * glm::vec4(corners[i], 0.f, 1.f)), uvs[i], color});
    // Indices count from the start of the batch's vertices, hence the base; the two triangles
    // share the diagonal from corner 0 to corner 2.
    b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    b.commands.back().indexCount += 6;
}

// Draws a triangle fan around points[0], so every other point must be visible from it in order.
// uvs needs one entry per point. Ten points give eight triangles.
void UiBuilder::AddPolygon(Context& ctx, const glm::mat4& m, const std::vector<glm::vec2>& points,
                           const std::vector<glm::vec2>& uvs, const glm::vec4& color) {
    if (points.size() < 3) return;
    UiCanvasBatch& b = *ctx.batch;
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        b.vertices.push_back({glm::vec3(m * glm::vec4(points[i], 0.f, 1.f)), uvs[i], color});
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        b.indices.insert(b.indices.end(), {base, base + i, base + i + 1});
        b.commands.back().indexCount += 3;
    }
}

std::vector<UiCanvasBatch> UiBuilder::Build(engine::World& world, glm::ivec2 screen, double time) {
    std::vector<UiCanvasBatch> out;
    auto* ui = world.GetSystem<engine::UiSystem>();
    if (!ui) return out;
    // A zero width or height would make the orthographic projection below divide by zero.
    screen = glm::max(screen, glm::ivec2(1));

    // Graphics by the canvas they draw with.
    struct Group {
        engine::Canvas* canvas;
        engine::Camera* camera;
        std::vector<engine::Graphic*> graphics;
    };
    std::vector<Group> groups;
    for (engine::Graphic* g : ui->Graphics()) {
        if (!g->IsActiveAndEnabled()) continue;
        // Grouping by the drawing canvas puts graphics of a nested canvas in with the root's,
        // unless the nested one overrides sorting.
        engine::Canvas* c = DrawGroupOf(g->GetCanvas());
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& gr) { return gr.canvas == c; });
        if (it == groups.end()) {
            groups.push_back({c, CanvasCamera(world, *c), {}});
            it = groups.end() - 1;
        }
        it->graphics.push_back(g);
    }
    // Camera and world canvases under the overlays; then by sorting order, then hierarchy.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        // The first element decides before the others: a camera canvas with order 5 still comes
        // before an overlay with order -1. Depth then separates cameras, and sorting order counts
        // within equal depth.
        const auto ka = std::make_tuple(a.camera ? 0 : 1, a.camera ? a.camera->depth : 0.f, a.canvas->SortingOrder());
        const auto kb = std::make_tuple(b.camera ? 0 : 1, b.camera ? b.camera->depth : 0.f, b.canvas->SortingOrder());
        if (ka != kb) return ka < kb;
        // The arguments are swapped on purpose: a comes first when b draws after a.
        return engine::UiSystem::DrawsAfter(b.canvas->GetTransform(), a.canvas->GetTransform());
    });

    for (Group& group : groups) {
        // Later graphics cover earlier ones, so the order within a batch is the hierarchy's
        // drawing order.
        std::stable_sort(group.graphics.begin(), group.graphics.end(), [](engine::Graphic* a, engine::Graphic* b) {
            return engine::UiSystem::DrawsAfter(b->GetTransform(), a->GetTransform());
        });
        UiCanvasBatch batch;
        Context ctx;
        ctx.batch = &batch;
        ctx.screen = screen;
        ctx.time = time;
        engine::Camera* cam = group.camera;
        // Maps pixel (0, 0) at the bottom left to (-1, -1) and the top right of the screen to (1,
        // 1). Overlay canvases have their world positions in pixels, so this is their whole
        // matrix.
        const glm::mat4 pixelsToClip = glm::ortho(0.f, static_cast<float>(screen.x), 0.f, static_cast<float>(screen.y));
        if (cam) {
            batch.matrix = cam->ProjectionMatrix() * cam->ViewMatrix();
            // Clip space to pixels, for scissor rects of clipped graphics.
            ctx.toPixels = glm::inverse(pixelsToClip) * batch.matrix;
            ctx.overlay = false;
        } else {
            batch.matrix = pixelsToClip;
        }
        for (engine::Graphic* g : group.graphics) AddGraphic(world, ctx, *g);
        // A canvas whose graphics were all hidden or clipped away gives no batch.
        if (!batch.indices.empty()) out.push_back(std::move(batch));
    }
    return out;
}

// Emits one graphic in stages: clip rect, colour, then geometry by type. A graphic that ends up
// fully clipped or transparent leaves before it is counted or adds a command.
void UiBuilder::AddGraphic(engine::World& world, Context& ctx, engine::Graphic& g) {
    const engine::GameObject& go = g.GetGameObject();
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&g.GetTransform());
    if (!rt) return;

    // Clip to every mask above (and on) this object.
    ctx.clip.reset();
    for (const engine::Transform* t = &g.GetTransform(); t; t = t->Parent()) {
        for (const engine::UiClipper* clipper : t->GetGameObject().GetComponents<engine::UiClipper>()) {
            if (!clipper->IsActiveAndEnabled()) continue;
            // A mask with its graphic hidden still clips what is below it; only the graphic on the
            // mask's own object is skipped.
            if (auto* mask = dynamic_cast<const engine::Mask*>(clipper);
                mask && t == &g.GetTransform() && !mask->showMaskGraphic)
                return;
            const auto* crt = dynamic_cast<const engine::RectTransform*>(&clipper->GetTransform());
            if (!crt) continue;
            engine::UiRect r = crt->Rect();
            // Padding is left, bottom, right, top, and positive values shrink the area: (10, 5,
            // 10, 5) turns 200x100 into 180x90, moved by (10, 5).
            if (auto* rm = dynamic_cast<const engine::RectMask2D*>(clipper)) {
                r.x += rm->padding.x;
                r.y += rm->padding.y;
                r.width -= rm->padding.x + rm->padding.z;
                r.height -= rm->padding.y + rm->padding.w;
            }
            const glm::mat4 m = crt->LocalToWorldMatrix();
            // A scissor rect cannot be rotated, so the four corners are reduced to their bounding
            // box in pixels. A turned mask therefore clips to the box around it.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec2 corner : {r.Min(), glm::vec2(r.XMax(), r.YMin()), r.Max(), glm::vec2(r.XMin(), r.YMax())}) {
                const glm::vec3 world3 = glm::vec3(m * glm::vec4(corner, 0.f, 1.f));
                const glm::vec2 px = ctx.overlay ? glm::vec2(world3) : ProjectToPixels(ctx.toPixels, world3);
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
            // Rounds outward so that partly covered pixels stay: 10.4 to 20.2 becomes x = 10 and
            // width 21 - 10 = 11.
            glm::ivec4 s(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)), 0, 0);
            s.z = std::max(0, static_cast<int>(std::ceil(hi.x)) - s.x);
            s.w = std::max(0, static_cast<int>(std::ceil(hi.y)) - s.y);
            if (ctx.clip) {
                const glm::ivec4 a = *ctx.clip;
                // Nested masks keep only their overlap: 0 to 100 and 80 to 130 leave 80 to 100.
                // Masks that don't meet give size 0, not a negative one.
                const int x0 = std::max(a.x, s.x), y0 = std::max(a.y, s.y);
                const int x1 = std::min(a.x + a.z, s.x + s.z), y1 = std::min(a.y + a.w, s.y + s.w);
                s = glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            ctx.clip = s;
        }
        // The canvas object's own clippers have been applied by now; those above it are not, so a
        // nested canvas is free of its parents' masks.
        if (t->GetGameObject().GetComponent<engine::Canvas>()) break;
    }
    if (ctx.clip && (ctx.clip->z <= 0 || ctx.clip->w <= 0)) return;

    // Tint and opacity multiply, so a zero alpha in the graphic, its control, its renderer or its
    // canvas groups hides it.
    glm::vec4 color = g.color * ControlTint(g);
    color.a *= g.rendererAlpha * engine::CanvasGroup::EffectiveAlpha(go);
    if (color.a <= 0.f) return;
    const glm::mat4 m = rt->LocalToWorldMatrix();
    const engine::UiRect rect = rt->Rect();
    ++ctx.batch->graphics;

    if (auto* text = dynamic_cast<engine::TextGraphic*>(&g)) {
        std::string fontName;
        int style = FontLibrary::kRegular;
        TextStyle ts;
        bool underline = false, strike = false;
        if (auto* t = dynamic_cast<engine::Text*>(text)) {
            fontName = t->font;
            ts.fontSize = static_cast<float>(t->fontSize);
            ts.lineSpacing = t->lineSpacing;
            ts.alignX = engine::AnchorAlignX(t->alignment);
            ts.alignFromTop = engine::AnchorAlignFromTop(t->alignment);
            // The enum value is used directly as the style bits of FontLibrary, so the two
            // numberings have to agree; the RichText branch maps its flags one by one instead.
            style = static_cast<int>(t->fontStyle);
        } else if (auto* r = dynamic_cast<engine::RichText*>(text)) {
            fontName = r->font;
            ts.fontSize = r->fontSize;
            const glm::vec2 a = RichAlignment(r->alignment);
            ts.alignX = a.x;
            ts.alignFromTop = a.y;
            style = (engine::HasStyle(r->fontStyle, engine::FontStyles::Bold) ? FontLibrary::kBold : 0) |
                    (engine::HasStyle(r->fontStyle, engine::FontStyles::Italic) ? FontLibrary::kItalic : 0);
            underline = engine::HasStyle(r->fontStyle, engine::FontStyles::Underline);
            strike = engine::HasStyle(r->fontStyle, engine::FontStyles::Strikethrough);
        } else {
            ts.fontSize = text->FontSizeValue();
        }
        ts.wrap = text->wordWrapping;
        // The length of the matrix's first column is the horizontal scale: at 1.5, a font of 20
        // units is rasterised at 30 pixels. Camera canvases use a fixed 2 instead, as their matrix
        // does not lead to pixels.
        ts.pixelsPerUnit = ctx.overlay ? glm::length(glm::vec3(m[0])) : 2.f;
        engine::Content& content = world.GetContent();
        const Font* font = _fonts.Get(content, fontName, style);
        if (!font) return;
        const Font* fallback = _fonts.Fallback(content);
        // One element per code point, which is also how the layout's glyph and caret indices
        // count.
        const std::u32string chars = engine::ToUtf32(text->VisibleText());
        if (auto* r = dynamic_cast<engine::RichText*>(text); r && r->enableAutoSizing) {
            // The largest size between the bounds at which the text fits its rect.
            float lo = std::min(r->fontSizeMin, r->fontSizeMax), hi = std::max(r->fontSizeMin, r->fontSizeMax);
            // Eight halvings narrow the range to 1/256 of its width: bounds of 10 and 74 end 0.25
            // apart.
            for (int i = 0; i < 8; ++i) {
                const float mid = (lo + hi) * 0.5f;
                TextStyle probe = ts;
                probe.fontSize = mid;
                // A size that fits raises the lower bound, and one that doesn't lowers the upper.
                // With wrapping only the height is tested, as the lines are already broken to the
                // rect's width.
                const glm::vec2 need = MeasureText(*font, fallback, chars, probe, rect.width);
                (need.y <= rect.height && (ts.wrap || need.x <= rect.width) ? lo : hi) = mid;
            }
            // The lower bound is either a size that fitted or the minimum itself, which is used
            // even when the text overflows at it.
            ts.fontSize = lo;
        }
        const TextLayout layout = LayoutText(_atlas, *font, fallback, chars, rect, ts);
        UseTexture(ctx, kAtlasTexture);
        for (const GlyphQuad& q : layout.quads) AddQuad(ctx, m, q.min, q.max, q.uvMin, q.uvMax, color, q.skew);
        if (underline || strike) {
            UseTexture(ctx, _white);
            // Six percent of the font size but at least one pixel: 20 units give 1.2, while 10
            // units at scale 1 give 0.6 and are raised to 1. The inner max avoids dividing by a
            // zero scale.
            const float thick = std::max(ts.fontSize * 0.06f, 1.f / std::max(ts.pixelsPerUnit, 1e-3f));
            for (const glm::vec3& line : layout.lines) {
                // x and y of a line are its start and end, z its baseline. The underline leaves a
                // gap of its own thickness below the baseline.
                if (underline)
                    AddQuad(ctx, m, {line.x, line.z - thick * 2.f}, {line.y, line.z - thick}, {0, 0}, {1, 1}, color);
                if (strike) {
                    const float y = line.z + layout.ascent * 0.3f;
                    AddQuad(ctx, m, {line.x, y}, {line.y, y + thick}, {0, 0}, {1, 1}, color);
                }
            }
        }
        // A focused field's caret, half a second on, half off.
        for (const engine::Transform* t = &g.GetTransform(); t; t = t->Parent()) {
            auto* field = t->GetGameObject().GetComponent<engine::InputField>();
            // A field above that shows its value in another text component, as with a placeholder,
            // is passed over and the search goes on upward.
            if (!field || field->textComponent.Get() != text) continue;
            if (field->IsFocused() && std::fmod(ctx.time, 1.0) < 0.5) {
                // Carets has one entry more than the text, so the last index is the position after
                // the final character. The clamp covers a caret position beyond the visible text.
                const auto at = static_cast<std::size_t>(
                    std::clamp(field->CaretPosition(), 0, static_cast<int>(layout.carets.size()) - 1));
                const glm::vec2 pen = layout.carets[at];
                const float width = std::max(1.5f / std::max(ts.pixelsPerUnit, 1e-3f), ts.fontSize * 0.06f);
                UseTexture(ctx, _white);
                // Spans the line from its descent below the baseline to its ascent above it.
                AddQuad(ctx, m, {pen.x, pen.y - (layout.lineHeight - layout.ascent)},
                        {pen.x + width, pen.y + layout.ascent}, {0, 0}, {1, 1}, color);
            }
            break;
        }
        return;
    }

    if (auto* raw = dynamic_cast<engine::RawImage*>(&g)) {
        const TextureInfo tex = raw->texture.empty() ? TextureInfo{_white, {1, 1}} : _textures(raw->texture, false);
        // A texture that isn't found becomes a plain rectangle in the graphic's colour.
        UseTexture(ctx, tex.name ? tex.name : _white);
        const engine::UiRect& uv = raw->uvRect;
        AddQuad(ctx, m, rect.Min(), rect.Max(), uv.Min(), uv.Max(), color);
        return;
    }

    auto* image = dynamic_cast<engine::Image*>(&g);
    if (!image) return;
    TextureInfo tex{_white, {1, 1}};
    if (!image->sprite.empty()) {
        tex = _textures(image->sprite, true);
        // A found sprite also fills in a spriteSize that is still zero, so building the UI writes
        // to the component here.
        if (!tex.name) tex = {_white, {1, 1}};
        else if (image->spriteSize == glm::vec2(0.f)) image->spriteSize = glm::vec2(tex.size);
    }
    // Tiling uses texture coordinates above 1, which need the repeating mode.
    UseTexture(ctx, tex.name, image->type == engine::Image::Type::Tiled);
    engine::UiRect box = rect;
    const bool hasSprite = !image->sprite.empty() && tex.name != _white;
    if (image->preserveAspect && hasSprite && tex.size.x > 0 && tex.size.y > 0 && box.width > 0 && box.height > 0) {
        const float spriteAspect = static_cast<float>(tex.size.x) / static_cast<float>(tex.size.y);
        const float boxAspect = box.width / box.height;
        // Fits the sprite inside the box and centres it: 200x100 in a 100x100 box has aspect 2
        // against 1, so the height becomes 50 and y moves up by 25.
        if (spriteAspect > boxAspect) {
            const float h = box.width / spriteAspect;
            box.y += (box.height - h) * 0.5f;
            box.height = h;
        } else {
            const float w = box.height * spriteAspect;
            box.x += (box.width - w) * 0.5f;
            box.width = w;
        }
    }
    using Type = engine::Image::Type;
    using Fill = engine::Image::FillMethod;
    if (image->type == Type::Tiled && hasSprite) {
        // One sprite pixel covers one rect unit: a 100x50 sprite in a 300x100 box repeats 3 by 2
        // times.
        const glm::vec2 repeat = box.Size() / glm::max(glm::vec2(tex.size), glm::vec2(1.f));
        AddQuad(ctx, m, box.Min(), box.Max(), {0, 0}, repeat, color);
        return;
    }
    // A tiled image without a sprite also ends here and is drawn as one stretched quad.
    if (image->type != Type::Filled) {
        AddQuad(ctx, m, box.Min(), box.Max(), {0, 0}, {1, 1}, color);
        return;
    }
    const float f = std::clamp(image->FillAmount(), 0.f, 1.f);
    if (f <= 0.f) return;
    // Takes texture coordinates from the position in the full box, so a partial fill uncovers part
    // of the sprite instead of squeezing all of it into the smaller shape.
    auto uvOf = [&](glm::vec2 p) {
        return glm::vec2(box.width > 0 ? (p.x - box.x) / box.width : 0.f, box.height > 0 ? (p.y - box.y) / box.height : 0.f);
    };
    if (image->fillMethod == Fill::Horizontal || image->fillMethod == Fill::Vertical) {
        const int axis = image->fillMethod == Fill::Horizontal ? 0 : 1;
        glm::vec2 lo = box.Min(), hi = box.Max();
        const float span = (hi[axis] - lo[axis]) * f;
        // Origin 1 fills from the right or top end: a width of 200 at 0.25 covers 150 to 200
        // instead of 0 to 50.
        if (image->fillOrigin == 1) lo[axis] = hi[axis] - span;
        else hi[axis] = lo[axis] + span;
        AddQuad(ctx, m, lo, hi, uvOf(lo), uvOf(hi), color);
        return;
    }
    // Radial fills: a fan from the centre, an edge or a corner, sweeping clockwise or not.
    glm::vec2 centre = box.Center();
    float lowAngle = 0.f, sweep = 2.f * kPi;
    // Clamped because it indexes the tables of four below.
    const int origin = std::clamp(image->fillOrigin, 0, 3);
    if (image->fillMethod == Fill::Radial90) {
        // Corners go clockwise from the bottom left. Each low angle starts the quarter turn that
        // points into the box: from the top left it runs from -90 to 0 degrees.
        const glm::vec2 corners[4] = {box.Min(), {box.XMin(), box.YMax()}, box.Max(), {box.XMax(), box.YMin()}};
        const float lows[4] = {0.f, -0.5f * kPi, kPi, 0.5f * kPi};
        centre = corners[origin];
        lowAngle = lows[origin];
        sweep = 0.5f * kPi;
    } else if (image->fillMethod == Fill::Radial180) {
        // Edge middles in the order bottom, left, top, right, each with the low end of the half
        // turn facing inward: 0 to 180 degrees from the bottom, -90 to 90 from the left.
        const glm::vec2 edges[4] = {{box.Center().x, box.YMin()}, {box.XMin(), box.Center().y},
                                    {box.Center().x, box.YMax()}, {box.XMax(), box.Center().y}};
        const float lows[4] = {0.f, -0.5f * kPi, kPi, 0.5f * kPi};
        centre = edges[origin];
        lowAngle = lows[origin];
        sweep = kPi;
    } else {
        // A full turn starts at the bottom, right, top or left, in this order.
        const float starts[4] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};
        lowAngle = starts[origin];
    }
    // Clockwise runs from the high end of the range down (y is up).
    const float start = image->fillClockwise && sweep < 2.f * kPi ? lowAngle + sweep : lowAngle;
    const float dir = image->fillClockwise ? -1.f : 1.f;
    // A full turn gets 64 steps and a half-filled quarter 8; the minimum of 4 keeps short arcs
    // from becoming too coarse.
    const int steps = std::max(4, static_cast<int>(std::ceil(64.f * f * sweep / (2.f * kPi))));
    std::vector<glm::vec2> points{centre};
    for (int i = 0; i <= steps; ++i) {
        const float a = start + dir * sweep * f * static_cast<float>(i) / static_cast<float>(steps);
        // The centre went in first, so AddPolygon fans from it to these points on the box's
        // outline.
        points.push_back(RayToRectEdge(centre, a, box));
    }
    std::vector<glm::vec2> uvs;
    uvs.reserve(points.size());
    for (const glm::vec2& p : points) uvs.push_back(uvOf(p));
    AddPolygon(ctx, m, points, uvs, color);
}

}  // namespace frontend
