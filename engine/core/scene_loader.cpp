#include "engine/core/scene_loader.hpp"

#include <map>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/missing_component.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

glm::vec3 ReadVec3(const Json& j, glm::vec3 def) {
    if (!j.is_object()) return def;
    auto num = [&](const char* k, float d) {
        auto it = j.find(k);
        return it != j.end() && it->is_number() ? it->get<float>() : d;
    };
    return {num("x", def.x), num("y", def.y), num("z", def.z)};
}

// Reference resolution for one scene or template file: ids are collected
// while reading and resolved once every object and component exists.
class FileRefs final : public ObjectRefReader {
public:
    struct Pending {
        long long id;
        std::function<bool(Object*)> assign;
        std::string object;
        std::string field;
    };
    std::unordered_map<long long, Object*> ids;
    std::vector<Pending> pending;

    void Reference(const Json& value, std::function<bool(Object*)> assign, ReadContext& ctx) override {
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_number_integer()) {
            ctx.Error("a reference must look like {\"ref\": id}");
            return;
        }
        long long id = value["ref"].get<long long>();
        if (id == 0) {
            assign(nullptr);
            return;
        }
        pending.push_back({id, std::move(assign), std::string(ctx.object), ctx.FieldPath()});
    }

    void Resolve(std::string_view file) {
        for (auto& p : pending) {
            auto it = ids.find(p.id);
            if (it == ids.end()) {
                LogError("{}: object '{}', field '{}': reference {} names nothing in this file", file, p.object, p.field,
                         p.id);
                continue;
            }
            if (!p.assign(it->second))
                LogError("{}: object '{}', field '{}': reference {} is of the wrong kind", file, p.object, p.field,
                         p.id);
        }
        pending.clear();
    }
};

// Copying: a reference into the copied tree becomes a reference to the copy.
class CloneRefs final : public ObjectRefReader, public ObjectRefWriter {
public:
    std::unordered_map<const Object*, Object*> map;
    std::vector<Handle<Object>> side;

    Json Reference(Object* target) override {
        side.emplace_back(target);
        return Json{{"clone", side.size() - 1}};
    }
    void Reference(const Json& value, std::function<bool(Object*)> assign, ReadContext& ctx) override {
        if (!value.is_object() || !value.contains("clone")) {
            ctx.Error("bad reference while copying");
            return;
        }
        auto index = value["clone"].get<std::size_t>();
        Object* target = index < side.size() ? side[index].Get() : nullptr;
        if (auto it = map.find(target); it != map.end()) target = it->second;
        assign(target);
    }
};

}  // namespace

// World internals the loader needs; kept here so World's header stays small.
class SceneBuilder {
public:
    explicit SceneBuilder(World& w) : _w(w) {}

    GameObject* NewObject(const std::string& name, int scene, bool isTemplate) {
        return _w.NewObject(name, scene, isTemplate);
    }
    void Attach(GameObject& child, Transform& parent) {
        _w.RemoveRoot(child);
        child._transform->_parent = &parent;
        parent._children.push_back(child._transform);
        _w.SetSceneRecursive(child, parent.GetGameObject()._scene);
    }
    Component* AddInert(GameObject& go, std::unique_ptr<Component> c, std::uint8_t mask, bool enabled) {
        Component* raw = c.get();
        raw->_gameObject = &go;
        raw->_updateMask = mask;
        raw->_enabled = enabled;
        _w.Register(*raw);
        go._components.push_back(std::move(c));
        return raw;
    }
    Transform* ReplaceTransform(GameObject& go, const ComponentType& type) {
        return go.SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(type.create().release())));
    }
    void SetActiveSelf(GameObject& go, bool active) { go._activeSelf = active; }
    void SetPose(Transform& t, glm::vec3 p, glm::quat r, glm::vec3 s) {
        t._localPosition = p;
        t._localRotation = r;
        t._localScale = s;
    }
    void Activate(GameObject& root) {
        Transform* p = root._transform->_parent;
        _w.RefreshActive(root, p ? p->GetGameObject().ActiveInHierarchy() : true);
    }
    bool IsTemplateScene(int scene) const { return scene == _w._templateScene; }
    int TemplateScene() const { return _w._templateScene; }

    /// Copies `src` (and its children) without creating the copies.
    GameObject* CopyTree(const GameObject& src, Transform* parent, int scene, CloneRefs& refs,
                         std::vector<std::pair<const Component*, Component*>>& pairs, bool isRoot) {
        const bool tmpl = IsTemplateScene(scene);
        GameObject* go = NewObject(isRoot ? src.Name() + "(Clone)" : src.Name(), scene, tmpl);
        go->_tag = src._tag;
        go->_layer = src._layer;
        go->_activeSelf = src._activeSelf;
        const Transform& st = src.GetTransform();
        SetPose(*go->_transform, st.LocalPosition(), st.LocalRotation(), st.LocalScale());
        if (typeid(st) != typeid(Transform)) {
            // A derived transform (a rect transform) is copied with its own fields.
            if (const ComponentType* tt = ComponentTypes::Of(st)) {
                Transform* made = ReplaceTransform(*go, *tt);
                pairs.emplace_back(&st, made);
            }
        }
        if (parent) Attach(*go, *parent);
        refs.map[&src] = go;
        refs.map[&st] = go->_transform;
        for (std::size_t i = 1; i < src._components.size(); ++i) {
            const Component& sc = *src._components[i];
            if (sc.IsDestroyPending()) continue;
            const ComponentType* type = ComponentTypes::Of(sc);
            std::unique_ptr<Component> made;
            if (auto* missing = dynamic_cast<const MissingComponent*>(&sc)) {
                auto m = std::make_unique<MissingComponent>();
                m->typeName = missing->typeName;
                m->data = missing->data;
                made = std::move(m);
            } else if (type) {
                made = type->create();
            } else {
                LogError("Instantiate: component type {} of '{}' is not registered and was not copied",
                         typeid(sc).name(), src.Name());
                continue;
            }
            Component* c = AddInert(*go, std::move(made), type ? type->updateMask : 0, sc.Enabled());
            refs.map[&sc] = c;
            pairs.emplace_back(&sc, c);
        }
        for (Transform* child : st.Children()) {
            if (child->GetGameObject().IsDestroyPending()) continue;
            CopyTree(child->GetGameObject(), go->_transform, scene, refs, pairs, false);
        }
        return go;
    }

private:
    World& _w;
};

namespace {

void CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs, CloneRefs& refs) {
    for (auto& [src, dst] : pairs) {
        const ComponentType* type = ComponentTypes::Of(*src);
        if (!type || !type->description) continue;
        WriteContext wctx("Instantiate", src->Name(), &refs);
        ReadContext rctx("Instantiate", dst->Name(), &refs);
        void* from = type->toDescribed(const_cast<Component&>(*src));
        void* to = type->toDescribed(*dst);
        for (const auto& f : type->description->Fields()) {
            if (f.copy) {
                f.copy(from, to);
                continue;
            }
            Json v = f.write(from, wctx);
            f.read(to, v, rctx);
        }
    }
}

struct ParsedObject {
    GameObject* go = nullptr;
    const Json* entry = nullptr;
};

}  // namespace

GameObject* SceneLoader::Clone(World& world, const GameObject& original, Transform* parent, int sceneHandle,
                               const std::function<void(GameObject&)>& beforeCreate) {
    SceneBuilder b(world);
    CloneRefs refs;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = b.CopyTree(original, parent, sceneHandle, refs, pairs, true);
    CopyFields(pairs, refs);
    if (beforeCreate) beforeCreate(*root);
    if (!b.IsTemplateScene(sceneHandle)) b.Activate(*root);
    return root;
}

namespace {

// Builds every object of a file into `scene` without creating any; returns the roots.
std::vector<GameObject*> Build(World& world, std::string_view text, int scene, std::string_view file) {
    SceneBuilder b(world);
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        LogError("{}: not valid JSON: {}", file, e.what());
        return {};
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        LogError("{}: a scene file is an object with an \"objects\" list", file);
        return {};
    }
    const bool tmpl = b.IsTemplateScene(scene);
    FileRefs refs;
    std::vector<GameObject*> roots;
    struct Made {
        Component* component;
        const ComponentType* type;
        const Json* fields;
    };
    std::vector<Made> made;
    std::unordered_map<long long, GameObject*> objects;

    for (const Json& e : doc["objects"]) {
        if (!e.is_object()) {
            LogError("{}: an entry of \"objects\" is not an object", file);
            continue;
        }
        const std::string name = e.value("name", std::string("GameObject"));
        long long id = e.contains("id") && e["id"].is_number_integer() ? e["id"].get<long long>() : 0;
        GameObject* go = nullptr;
        if (e.contains("template") && e["template"].is_string()) {
            GameObject* t = world.GetContent().LoadTemplate(e["template"].get<std::string>());
            if (!t) {
                LogError("{}: object '{}': template '{}' is missing", file, name, e["template"].get<std::string>());
                go = b.NewObject(name, scene, tmpl);
            } else {
                CloneRefs crefs;
                std::vector<std::pair<const Component*, Component*>> pairs;
                go = b.CopyTree(*t, nullptr, scene, crefs, pairs, true);
                CopyFields(pairs, crefs);
                go->SetName(e.value("name", t->Name()));
            }
        } else {
            go = b.NewObject(name, scene, tmpl);
        }
        if (e.contains("tag") && e["tag"].is_string()) go->SetTag(e["tag"].get<std::string>());
        if (e.contains("layer") && e["layer"].is_number_integer()) go->SetLayer(e["layer"].get<int>());
        if (e.contains("active") && e["active"].is_boolean()) b.SetActiveSelf(*go, e["active"].get<bool>());
        Transform& tr = go->GetTransform();
        glm::vec3 pos = ReadVec3(e.value("position", Json()), tr.LocalPosition());
        glm::quat rot = tr.LocalRotation();
        if (e.contains("rotation") && e["rotation"].is_object()) {
            const Json& r = e["rotation"];
            rot = glm::normalize(glm::quat(r.value("w", 1.f), r.value("x", 0.f), r.value("y", 0.f), r.value("z", 0.f)));
        } else if (e.contains("euler")) {
            rot = QuatFromEuler(ReadVec3(e["euler"], glm::vec3(0)));
        }
        glm::vec3 scl = ReadVec3(e.value("scale", Json()), tr.LocalScale());
        b.SetPose(tr, pos, rot, scl);

        long long parentId = e.contains("parent") && e["parent"].is_number_integer() ? e["parent"].get<long long>() : 0;
        if (parentId != 0) {
            auto it = objects.find(parentId);
            if (it == objects.end()) {
                LogError("{}: object '{}': parent {} is not an earlier object of this file", file, name, parentId);
                roots.push_back(go);
            } else {
                b.Attach(*go, it->second->GetTransform());
            }
        } else {
            roots.push_back(go);
        }
        if (id != 0) {
            if (objects.count(id) || refs.ids.count(id)) LogError("{}: object '{}': id {} is used twice", file, name, id);
            objects[id] = go;
            refs.ids[id] = go;
        }

        if (e.contains("components")) {
            if (!e["components"].is_array()) {
                LogError("{}: object '{}': \"components\" must be a list", file, name);
                continue;
            }
            for (const Json& ce : e["components"]) {
                const std::string typeName = ce.is_object() ? ce.value("type", std::string()) : std::string();
                const ComponentType* type = ComponentTypes::Find(typeName);
                Component* c;
                if (!type) {
                    LogError("{}: object '{}': unknown component type '{}' (kept as a placeholder)", file, name,
                             typeName);
                    auto m = std::make_unique<MissingComponent>();
                    m->typeName = typeName;
                    m->data = ce;
                    c = b.AddInert(*go, std::move(m), 0, true);
                } else if (type->type == std::type_index(typeid(Transform))) {
                    c = &go->GetTransform();
                } else if (type->replacesTransform) {
                    const Transform& current = go->GetTransform();
                    c = type->type == std::type_index(typeid(current)) ? &go->GetTransform()
                                                                       : b.ReplaceTransform(*go, *type);
                } else {
                    c = b.AddInert(*go, type->create(), type->updateMask, ce.value("enabled", true));
                }
                long long cid = ce.is_object() && ce.contains("id") && ce["id"].is_number_integer()
                                    ? ce["id"].get<long long>()
                                    : 0;
                if (cid != 0) {
                    if (refs.ids.count(cid)) LogError("{}: object '{}': id {} is used twice", file, name, cid);
                    refs.ids[cid] = c;
                }
                if (type && ce.contains("fields")) made.push_back({c, type, &ce["fields"]});
            }
        }
    }

    for (const Made& m : made) {
        if (!m.fields->is_object()) {
            LogError("{}: object '{}': \"fields\" of {} must be an object", file, m.component->Name(), m.type->name);
            continue;
        }
        ReadContext ctx(file, m.component->Name(), &refs);
        void* target = m.type->toDescribed(*m.component);
        for (auto it = m.fields->begin(); it != m.fields->end(); ++it) {
            const FieldInfo* field = m.type->description ? m.type->description->Find(it.key()) : nullptr;
            if (!field) {
                LogError("{}: object '{}': component {} has no field '{}'", file, m.component->Name(), m.type->name,
                         it.key());
                continue;
            }
            auto scope = ctx.EnterMember(field->name);
            field->read(target, it.value(), ctx);
        }
    }
    refs.Resolve(file);
    return roots;
}

}  // namespace

namespace {
std::vector<std::pair<std::string, SceneLoader::Observer>>& Observers() {
    static std::vector<std::pair<std::string, SceneLoader::Observer>> observers;
    return observers;
}
}  // namespace

void SceneLoader::AddObserver(std::string key, Observer observer) {
    for (auto& [k, o] : Observers()) {
        if (k == key) {
            o = std::move(observer);
            return;
        }
    }
    Observers().emplace_back(std::move(key), std::move(observer));
}

void SceneLoader::NotifyUnloading(World& world, Scene scene) {
    auto observers = Observers();  // an observer may add another
    for (auto& [key, o] : observers)
        if (o.unloading) o.unloading(world, scene);
}

std::vector<GameObject*> SceneLoader::Load(World& world, std::string_view text, int sceneHandle,
                                           std::string_view fileName) {
    auto roots = Build(world, text, sceneHandle, fileName);
    {
        auto observers = Observers();
        for (auto& [key, o] : observers)
            if (o.built) o.built(world, Scene(&world, sceneHandle));
    }
    // Created only now, in file order, so every Awake sees a complete scene.
    SceneBuilder b(world);
    std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles)
        if (GameObject* go = h.Get()) b.Activate(*go);
    return roots;
}

GameObject* SceneLoader::LoadTemplate(World& world, std::string_view text, std::string_view fileName) {
    SceneBuilder b(world);
    auto roots = Build(world, text, b.TemplateScene(), fileName);
    if (roots.size() != 1) {
        LogError("{}: a template has exactly one root object (found {})", fileName, roots.size());
        for (GameObject* r : roots) world.Destroy(r);
        return nullptr;
    }
    return roots[0];
}

}  // namespace engine
