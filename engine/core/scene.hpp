#pragma once
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

enum class LoadSceneMode { Single, Additive };

/// A loaded (or loading) scene, by value. Reads as invalid once unloaded.
class Scene {
public:
    Scene() = default;
    Scene(World* world, int handle) : _world(world), _handle(handle) {}
    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    const std::string& Path() const;
    int BuildIndex() const;
    int Handle() const { return _handle; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return _handle == o._handle && _world == o._world; }

private:
    World* _world = nullptr;
    int _handle = 0;
};

}  // namespace engine
