/*
 * Loads a world's quality levels on first use, keeps one of them selected and hands out an
 * editable copy of its values. Methods that need the levels call EnsureLoaded first, so callers
 * need no set-up step. A change of level copies the chosen definition into _current and then
 * raises levelChanged. The settings belong to the world's render system; without a current world,
 * a shared spare is used.
 */
#include "engine/render/quality_settings.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

// The strings are the keys used in QualitySettings.json, so renaming one breaks existing files.
void QualityLevel::Describe(TypeBuilder<QualityLevel>& t) {
    t.Field("name", &QualityLevel::name);
    t.Field("pixelLightCount", &QualityLevel::pixelLightCount);
    t.Field("shadows", &QualityLevel::shadows);
    t.Field("shadowDistance", &QualityLevel::shadowDistance);
    t.Field("shadowCascades", &QualityLevel::shadowCascades);
    t.Field("lodBias", &QualityLevel::lodBias);
    t.Field("maximumLODLevel", &QualityLevel::maximumLODLevel);
    t.Field("antiAliasing", &QualityLevel::antiAliasing);
    t.Field("vSyncCount", &QualityLevel::vSyncCount);
    t.Field("masterTextureLimit", &QualityLevel::masterTextureLimit);
    t.Field("softParticles", &QualityLevel::softParticles);
    t.Field("realtimeReflectionProbes", &QualityLevel::realtimeReflectionProbes);
    t.Field("resolutionScale", &QualityLevel::resolutionScale);
}

void QualityLevelList::Describe(TypeBuilder<QualityLevelList>& t) {
    t.Field("levels", &QualityLevelList::levels);
    // Stays at -1 when not given, which EnsureLoaded takes as the highest level.
    t.Field("defaultLevel", &QualityLevelList::defaultLevel);
}

namespace {
// Fields without a column here, such as vSyncCount and resolutionScale, keep the defaults of
// QualityLevel. The rows are filled by position, so a new column must go in the same place in Row
// and in every row.
std::vector<QualityLevel> BuiltInLevels() {
    struct Row {
        const char* name;
        int lights;
        ShadowQuality shadows;
        float shadowDistance;
        int cascades;
        float lodBias;
        int aa;
        int textureLimit;
        bool soft;
        bool probes;
    };
    static const Row kRows[] = {
        {"Very Low", 0, ShadowQuality::Disable, 15.f, 1, 0.3f, 0, 1, false, false},
        {"Low", 0, ShadowQuality::Disable, 20.f, 1, 0.4f, 0, 0, false, false},
        {"Medium", 1, ShadowQuality::HardOnly, 20.f, 1, 0.7f, 0, 0, false, false},
        {"High", 2, ShadowQuality::All, 40.f, 2, 1.0f, 0, 0, false, true},
        {"Very High", 3, ShadowQuality::All, 70.f, 2, 1.5f, 2, 0, true, true},
        {"Ultra", 4, ShadowQuality::All, 150.f, 4, 2.0f, 2, 0, true, true},
    };
    std::vector<QualityLevel> out;
    for (const Row& r : kRows) {
        QualityLevel l;
        l.name = r.name;
        l.pixelLightCount = r.lights;
        l.shadows = r.shadows;
        l.shadowDistance = r.shadowDistance;
        l.shadowCascades = r.cascades;
        l.lodBias = r.lodBias;
        l.antiAliasing = r.aa;
        l.masterTextureLimit = r.textureLimit;
        l.softParticles = r.soft;
        l.realtimeReflectionProbes = r.probes;
        out.push_back(std::move(l));
    }
    return out;
}
}  // namespace

void QualitySettings::EnsureLoaded() {
    if (_loaded) return;
    // Set before the work, so loading is tried once even if the file is bad, and a nested call
    // returns at once.
    _loaded = true;
    int defaultLevel = -1;
    // The spare has no world. A file that does not exist is no error: the built-in levels are used
    // without a message.
    if (_world && _world->GetContent().Exists("resources/QualitySettings.json")) {
        if (auto list = _world->GetContent().Load<QualityLevelList>("QualitySettings")) {
            _defined = list->levels;
            defaultLevel = list->defaultLevel;
        }
        // Reached both when loading failed and when the list in the file is empty.
        if (_defined.empty()) LogError("QualitySettings: the level list has no levels; using the built-in ones");
    }
    if (_defined.empty()) _defined = BuiltInLevels();
    // Names count from 0: a nameless third level becomes "Level 2".
    for (std::size_t i = 0; i < _defined.size(); ++i)
        if (_defined[i].name.empty()) _defined[i].name = "Level " + std::to_string(i);
    // Done after blank names are filled in, so _names matches _defined index by index.
    for (const auto& l : _defined) _names.push_back(l.name);
    // At least 0, because the built-in levels have replaced an empty list by now.
    const int last = static_cast<int>(_defined.size()) - 1;
    // With three levels, -1 gives 2, 1 gives 1 and 9 is cut to 2.
    _level = defaultLevel < 0 ? last : std::min(defaultLevel, last);
    // A copy, so edits made through Settings() leave the definition intact.
    _current = _defined[static_cast<std::size_t>(_level)];
}

int QualitySettings::GetQualityLevel() {
    EnsureLoaded();
    return _level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    EnsureLoaded();
    const int last = Count() - 1;
    if (level < 0 || level > last) {
        LogError("QualitySettings: level {} is out of range 0..{}", level, last);
        // With three levels, -3 becomes 0 and 7 becomes 2.
        level = std::clamp(level, 0, last);
    }
    // Compared after clamping, so an out-of-range request that lands on the current level raises
    // nothing. Edits to the current values and the expensive flag are kept as well.
    if (level == _level) return;
    _level = level;
    _current = _defined[static_cast<std::size_t>(level)];
    _lastExpensive = applyExpensiveChanges;
    // Raised last, so handlers already see the new level, values and flag.
    levelChanged.Raise(level);
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    EnsureLoaded();
    // Checked here so that a step at the top never reaches the out-of-range error.
    if (_level < Count() - 1) SetQualityLevel(_level + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    EnsureLoaded();
    if (_level > 0) SetQualityLevel(_level - 1, applyExpensiveChanges);
}

const std::vector<std::string>& QualitySettings::Names() {
    EnsureLoaded();
    return _names;
}

int QualitySettings::Count() {
    EnsureLoaded();
    return static_cast<int>(_defined.size());
}

// The reference outlives a level change, because _current is assigned in place, but its values are
// then replaced.
QualityLevel& QualitySettings::Settings() {
    EnsureLoaded();
    return _current;
}

const QualityLevel& QualitySettings::Level(int index) {
    EnsureLoaded();
    // Clamps without logging, unlike SetQualityLevel.
    return _defined[static_cast<std::size_t>(std::clamp(index, 0, Count() - 1))];
}

QualitySettings& QualitySettings::Of(World& world) { return RenderSystem::Of(world).Quality(); }

QualitySettings& QualitySettings::Current() {
    if (World* w = World::Current()) return Of(*w);
    static std::unique_ptr<QualitySettings> spare = [] {
        // Registered once, when the spare is first made. The reset replaces the object, so a
        // reference to the spare must not be kept across it.
        Statics::Register([] { spare = std::make_unique<QualitySettings>(nullptr); });
        return std::make_unique<QualitySettings>(nullptr);
    }();
    return *spare;
}

}  // namespace engine
