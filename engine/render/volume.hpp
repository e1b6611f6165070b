#pragma once
#include <memory>
#include <string>

#include "engine/reflect/type_description.hpp"
#include "engine/render/render_list.hpp"
#include "engine/render/volume_profile.hpp"

namespace engine {

/// A post-processing volume: its profile's overrides apply everywhere (global) or
/// inside the object's colliders, by weight and priority.
class Volume final : public RenderComponent {
public:
    bool isGlobal = true;
    /// 0..1, how strongly the profile applies.
    float weight = 1.f;
    /// Higher priorities are applied over lower ones.
    float priority = 0.f;
    /// Metres outside a local volume over which it fades in.
    float blendDistance = 0.f;
    /// The shared profile's name (content/volumes/<name>.json).
    std::string profileName;

    /// The shared asset (every volume naming it sees changes to it); null when none.
    std::shared_ptr<VolumeProfile> SharedProfile();
    void SetSharedProfile(std::shared_ptr<VolumeProfile> profile);
    /// This volume's own copy of the shared profile, made on first use (an empty one when
    /// there is none); changes to it touch no other volume.
    std::shared_ptr<VolumeProfile> Profile();
    bool HasInstantiatedProfile() const { return _instanced; }
    /// What the volume applies now: its own copy when made, else the shared profile.
    std::shared_ptr<VolumeProfile> ActiveProfile() { return _instanced ? _profile : SharedProfile(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Volume>& t);

private:
    std::shared_ptr<VolumeProfile> _profile;
    std::string _resolvedName;
    bool _instanced = false;
};

}  // namespace engine
