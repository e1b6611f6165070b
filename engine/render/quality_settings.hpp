#pragma once
// Graphics quality levels of one world. The levels come from
// content/resources/QualitySettings.json when present:
//   {"levels": [{"name": "Low", "shadowDistance": 40, ...}, ...], "defaultLevel": 1}
// else six built-in levels "Very Low" .. "Ultra". Without "defaultLevel" the
// highest level is current at start.
#include <string>
#include <vector>

#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class World;

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

/// What one level sets; the front end reads the current level's values.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;
    ShadowQuality shadows = ShadowQuality::All;
    /// Metres.
    float shadowDistance = 150.f;
    int shadowCascades = 4;
    float lodBias = 1.f;
    int maximumLODLevel = 0;
    /// 0, 2, 4 or 8 samples.
    int antiAliasing = 0;
    /// 0: off; 1: every vertical blank; 2: every second one.
    int vSyncCount = 1;
    /// 0: full resolution; n: textures halved n times.
    int masterTextureLimit = 0;
    bool softParticles = true;
    bool realtimeReflectionProbes = true;
    float resolutionScale = 1.f;

    static void Describe(TypeBuilder<QualityLevel>& t);
};

struct QualityLevelList {
    std::vector<QualityLevel> levels;
    int defaultLevel = -1;
    static void Describe(TypeBuilder<QualityLevelList>& t);
};

class QualitySettings {
public:
    /// Levels come from the world's content; without a world, the built-in ones.
    explicit QualitySettings(World* world) : _world(world) {}

    int GetQualityLevel();
    /// An out-of-range level is a logged error and is clamped to the levels there are.
    /// `levelChanged` is raised once for an actual change, never for the same level.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    /// One level up or down; at either end nothing changes and nothing is raised.
    void IncreaseLevel(bool applyExpensiveChanges = false);
    void DecreaseLevel(bool applyExpensiveChanges = false);

    const std::vector<std::string>& Names();
    int Count();
    /// The current level's values; changes to them last until the level changes.
    QualityLevel& Settings();
    const QualityLevel& Level(int index);
    /// Whether the last change asked for expensive changes (anti-aliasing...) at once.
    bool LastChangeWasExpensive() const { return _lastExpensive; }

    /// The new level index.
    Event<int> levelChanged;

    static QualitySettings& Of(World& world);
    /// The current world's (World::Current()); a spare, reset per test, when no world exists.
    static QualitySettings& Current();

private:
    void EnsureLoaded();
    World* _world;  // the owner of the render system that owns this; null for the spare
    bool _loaded = false;
    std::vector<QualityLevel> _defined;
    std::vector<std::string> _names;
    QualityLevel _current;
    int _level = 0;
    bool _lastExpensive = true;
};

}  // namespace engine
