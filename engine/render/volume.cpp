/*
 * Gives a volume its profile, either the shared asset found by name or a private copy. The lookup
 * result is cached against the name it was made for, so changing profileName triggers a new lookup
 * on the next call. Once Profile has made a copy, name changes have no effect until
 * SetSharedProfile drops it.
 */
#include "engine/render/volume.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

std::shared_ptr<VolumeProfile> Volume::SharedProfile() {
    if (_instanced) return _profile;
    if (_resolvedName != profileName) {
        // Recorded before the lookup, so a name that finds nothing is not searched for again on
        // each call.
        _resolvedName = profileName;
        _profile = profileName.empty() ? nullptr : RenderSystem::Of(GetWorld()).Assets().FindProfile(profileName);
    }
    return _profile;
}

void Volume::SetSharedProfile(std::shared_ptr<VolumeProfile> profile) {
    _profile = std::move(profile);
    profileName = _profile ? _profile->name : std::string();
    // Marking the name as resolved makes SharedProfile return this very object instead of looking
    // its name up.
    _resolvedName = profileName;
    _instanced = false;
}

std::shared_ptr<VolumeProfile> Volume::Profile() {
    if (_instanced) return _profile;
    auto shared = SharedProfile();
    _profile = shared ? shared->Clone() : std::make_shared<VolumeProfile>();
    _instanced = true;
    return _profile;
}

void Volume::OnEnable() { RenderSystem::Of(GetWorld()).volumes.Add(*this); }
void Volume::OnDisable() { RenderSystem::Of(GetWorld()).volumes.Remove(*this); }

void Volume::Describe(TypeBuilder<Volume>& t) {
    t.Field("isGlobal", &Volume::isGlobal);
    t.Field("weight", &Volume::weight);
    t.Field("priority", &Volume::priority);
    t.Field("blendDistance", &Volume::blendDistance);
    t.Field("profile", &Volume::profileName);
}

}  // namespace engine
