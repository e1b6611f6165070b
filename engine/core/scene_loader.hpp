#pragma once
// Scene and template files (JSON) into objects, and deep copies of object trees.
//
// File: { "objects": [ { "id": 1, "name": "Lift", "parent": 0, "active": true,
//   "tag": "Untagged", "layer": 0, "position": {"x":0,"y":0,"z":0},
//   "euler": {"x":0,"y":90,"z":0} | "rotation": {"x":0,"y":0,"z":0,"w":1},
//   "scale": {...}, "template": "car_bmw",
//   "components": [ { "id": 10, "type": "CarLift", "enabled": true,
//                     "fields": { "height": 1.8, "car": {"ref": 3} } } ] } ] }
// Objects are listed in file order, a parent before its children. A reference
// {"ref": id} names an object or a component of the same file and is resolved
// after the whole file exists; for a component-typed field an object id means
// that object's component of the field's type.
// A reference may add a path below the object it names, {"ref": id, "path": "A/B"},
// to reach an object inside a template's copy (whose own ids stay in its file).
// A template line may set fields inside its copy, the way a prefab is overridden:
//   { "id": 9, "template": "station", "overrides": [ { "path": "Manager/Panel",
//       "type": "TuningManager", "fields": { "MainUI": {"ref": 601} } } ] }
// `path` is relative to the copy's root (absent or empty: the root), `type` names a
// component on that object, and `fields` are read like a component's fields of this
// file, so their references name this file's ids. An unknown path, a type not on that
// object or a field not on the type is one error naming the file, the line's object
// and the override; the rest loads. The template itself is left as it was.
// Hand-edited files: a member of the wrong kind is one error naming the file,
// the object and the field, and the member keeps its default; the rest loads.
// A file nested deeper than JsonUtility::kMaxDepth is refused, and a template
// that includes itself (directly or through others) is refused where it recurs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

class World;
class GameObject;
class Transform;

class SceneLoader {
public:
    /// Creates the file's objects in the scene, resolves references, then creates
    /// (Awake, OnEnable) every active object in file order. Returns the roots.
    static std::vector<GameObject*> Load(World& world, std::string_view text, int sceneHandle,
                                         std::string_view fileName);
    /// A template: the file's single root tree, kept in the template scene (never created).
    static GameObject* LoadTemplate(World& world, std::string_view text, std::string_view fileName);
    /// Deep copy with component fields; references into the copied tree are remapped.
    /// `beforeCreate` runs on the copy's root after it is built and before it is created.
    static GameObject* Clone(World& world, const GameObject& original, Transform* parent, int sceneHandle,
                             const std::function<void(GameObject&)>& beforeCreate = {});

    /// Watches every world's scene files; set up once at start-up, like component types
    /// (never reset). `built` runs once a scene file's objects exist with their fields and
    /// references set, before any of them is created (Awake); `unloading` runs before the
    /// objects of an unloading scene are destroyed. Adding a key again replaces its observer.
    struct Observer {
        std::function<void(World&, Scene)> built;
        std::function<void(World&, Scene)> unloading;
    };
    static void AddObserver(std::string key, Observer observer);
    /// The world calls this before it destroys the objects of a scene it unloads.
    static void NotifyUnloading(World& world, Scene scene);
};

}  // namespace engine
