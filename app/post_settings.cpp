/*
 * Builds one camera's settings by starting from the defaults in PostSettings and letting each
 * volume that applies pull them towards its profile. Volumes are filtered by layer, sorted by
 * priority and blended one after another into the same result, so a later volume works on what the
 * earlier ones left. The camera's position matters only for local volumes, whose weight falls with
 * distance.
 */
#include "app/post_settings.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/post_effects.hpp"
#include "engine/render/post_process_layer.hpp"
#include "engine/render/render_system.hpp"

namespace frontend {

namespace {

template <typename P, typename T>
void Blend(const P& parameter, T& value, float weight) {
    // A parameter that is not overridden keeps what lower priorities left. Otherwise the value
    // moves by the weight: 0.2 towards 0.6 at weight 0.5 gives 0.4.
    if (!parameter.overrideState) return;
    value = value + (parameter.Value() - value) * weight;
}

template <typename P>
void BlendBool(const P& parameter, bool& value, float weight) {
    // A bool has no halfway value, so even a weight of 0.01 switches it fully.
    if (parameter.overrideState && weight > 0.f) value = parameter.Value();
}

/// How much a local volume applies at `point`: 1 inside a collider, fading to 0 at blendDistance.
float LocalWeight(const engine::Volume& volume, glm::vec3 point) {
    // Distances are never negative, so -1 marks that no enabled collider has been measured yet.
    float nearest = -1.f;
    for (const engine::Collider* c : volume.GetGameObject().GetComponents<engine::Collider>()) {
        if (!c->IsActiveAndEnabled()) continue;
        const float d = glm::length(c->ClosestPoint(point) - point);
        if (nearest < 0.f || d < nearest) nearest = d;
    }
    if (nearest < 0.f) return 0.f;
    // Tested before blendDistance, so a volume with a blendDistance of 0 still applies in full
    // inside its collider.
    if (nearest <= 1e-4f) return 1.f;
    if (volume.blendDistance <= 0.f || nearest >= volume.blendDistance) return 0.f;
    // With a blendDistance of 4, a point 1 away gets 0.75. The check above rules out dividing by
    // zero.
    return 1.f - nearest / volume.blendDistance;
}

}  // namespace

bool PostSettings::Neutral() const {
    // Fields left out here, such as vignetteSmoothness and lensCenter, do not count: settings that
    // differ only in them are still neutral.
    return chromaticAberration <= 0.f && lensIntensity == 0.f && lensScale == 1.f && vignetteIntensity <= 0.f &&
           postExposure == 0.f && contrast == 0.f && saturation == 0.f && colorFilter == glm::vec4(1.f);
}

PostSettings EvaluatePostSettings(engine::World& world, const engine::Camera& camera) {
    PostSettings out;
    const auto* layer = camera.GetComponent<engine::PostProcessLayer>();
    if (!layer || !layer->IsActiveAndEnabled()) return out;
    const glm::vec3 eye = camera.GetTransform().Position();

    std::vector<engine::Volume*> volumes;
    engine::RenderSystem::Of(world).volumes.ForEach([&](engine::Volume& v) {
        const int l = v.GetGameObject().Layer();
        // The shift binds tighter than the &, so this tests bit l of the mask: layer 3 passes with
        // mask 8.
        if (v.IsActiveAndEnabled() && (layer->volumeLayerMask >> l & 1u)) volumes.push_back(&v);
    });
    // Stable, so volumes of equal priority keep the order ForEach gave them and the result does
    // not vary between calls.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const engine::Volume* a, const engine::Volume* b) { return a->priority < b->priority; });

    for (engine::Volume* v : volumes) {
        auto profile = v->ActiveProfile();
        if (!profile) continue;
        // Kept within 0 to 1 so that a blend never overshoots the profile's value.
        float w = std::clamp(v->weight, 0.f, 1.f);
        if (!v->isGlobal) w *= LocalWeight(*v, eye);
        if (w <= 0.f) continue;
        if (auto* ca = profile->Get<engine::ChromaticAberration>(); ca && ca->active)
            Blend(ca->intensity, out.chromaticAberration, w);
        if (auto* ld = profile->Get<engine::LensDistortion>(); ld && ld->active) {
            Blend(ld->intensity, out.lensIntensity, w);
            Blend(ld->xMultiplier, out.lensMultiplier.x, w);
            Blend(ld->yMultiplier, out.lensMultiplier.y, w);
            Blend(ld->center, out.lensCenter, w);
            Blend(ld->scale, out.lensScale, w);
        }
        if (auto* vg = profile->Get<engine::Vignette>(); vg && vg->active) {
            Blend(vg->intensity, out.vignetteIntensity, w);
            Blend(vg->smoothness, out.vignetteSmoothness, w);
            Blend(vg->color, out.vignetteColor, w);
            Blend(vg->center, out.vignetteCenter, w);
            BlendBool(vg->rounded, out.vignetteRounded, w);
        }
        if (auto* cc = profile->Get<engine::ColorAdjustments>(); cc && cc->active) {
            Blend(cc->postExposure, out.postExposure, w);
            Blend(cc->contrast, out.contrast, w);
            Blend(cc->saturation, out.saturation, w);
            Blend(cc->colorFilter, out.colorFilter, w);
        }
    }
    return out;
}

}  // namespace frontend
