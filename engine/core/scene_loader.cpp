/*
 * Turns JSON scene and template text into game objects, and deep-copies trees of existing ones.
 * Build works in passes: it makes objects and inert components while queueing their field data,
 * then reads the fields, which queues references in FileRefs, and resolves those last, when every
 * id is known. Load then tells the observers and activates the roots, while LoadTemplate leaves
 * its tree inert in the template scene. Clone and template lines share CopyTree followed by
 * CopyFields, with CloneRefs mapping originals to copies. SceneBuilder does the steps that touch
 * the private state of the world, objects and transforms.
 */
#include "engine/core/scene_loader.hpp"

#include <map>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/content.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/missing_component.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

namespace {

// Reads one optional member of an object entry with the field codecs, so a value
// of the wrong kind is one error naming the file, the object and the field, and
// the member keeps its default.
template <typename T>
bool ReadMember(const Json& entry, const char* key, T& out, ReadContext& ctx) {
    // False means absent or malformed alike, so a caller that must tell them apart checks for the
    // key first, as ReadOverrides does with "path".
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    auto scope = ctx.EnterMember(key);
    // The codec works on a copy, so a read that fails half way leaves `out` as it was.
    T value = out;
    if (!FieldCodec<T>::Read(value, *it, ctx)) return false;
    out = std::move(value);
    return true;
}

// Reference resolution for one scene or template file: ids are collected
// while reading and resolved once every object and component exists.
class FileRefs final : public ObjectRefReader {
public:
    // One reference waiting for Resolve. The object and field names are copied because the
    // ReadContext they come from lasts for one loop pass in Build and is gone by then.
    struct Pending {
        long long id;
        std::string path;  // below the object `id` names; empty: that object itself
        std::function<bool(Object*)> assign;
        std::string object;
        std::string field;
    };
    // Handles: a transform replaced later in the file (by a rect transform) hands
    // its slot to the new one, so an id given to it names the live transform.
    std::unordered_map<long long, Handle<Object>> ids;
    std::vector<Pending> pending;

    // Checks the shape of a reference and queues it; nothing is looked up here, so a field may
    // name an object that comes later in the file. A malformed reference is reported and its field
    // is not assigned.
    void Reference(const Json& value, std::function<bool(Object*)> assign, ReadContext& ctx) override {
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_number_integer()) {
            ctx.Error("a reference must look like {\"ref\": id}");
            return;
        }
        long long id = value["ref"].get<long long>();
        // Id 0 means "no object" and is assigned at once. Build never records id 0, so queueing it
        // would end in a false "names nothing" error.
        if (id == 0) {
            assign(nullptr);
            return;
        }
        std::string path;
        if (auto it = value.find("path"); it != value.end()) {
            if (!it->is_string()) {
                ctx.Error("the \"path\" of a reference must be a text like \"Child/Grandchild\"");
                return;
            }
            path = it->get<std::string>();
        }
        pending.push_back({id, std::move(path), std::move(assign), std::string(ctx.object), ctx.FieldPath()});
    }

    // Must run after all fields are read. A reference that fails is logged and skipped, so its
    // field keeps the value it had; `file` is used for the messages alone.
    void Resolve(std::string_view file) {
        for (auto& p : pending) {
            auto it = ids.find(p.id);
            // An id can be known while its handle no longer leads to a live object, so both are
            // checked before the target is used.
            if (it == ids.end() || !it->second.Get()) {
                LogError("{}: object '{}', field '{}': reference {} names nothing in this file", file, p.object, p.field,
                         p.id);
                continue;
            }
            Object* target = it->second.Get();
            if (!p.path.empty()) {
                target = Below(*target, p.path);
                if (!target) {
                    LogError("{}: object '{}', field '{}': reference {} has no object at path '{}'", file, p.object,
                             p.field, p.id, p.path);
                    continue;
                }
            }
            if (!p.assign(target))
                LogError("{}: object '{}', field '{}': reference {} is of the wrong kind", file, p.object, p.field,
                         p.id);
        }
        pending.clear();
    }

private:
    // The object at `path` below `from` (an object, or a component's object).
    static GameObject* Below(Object& from, std::string_view path) {
        GameObject* go = dynamic_cast<GameObject*>(&from);
        // An id that names a component starts the search at that component's object. The result is
        // a game object either way, so {"ref": 10, "path": "A/B"} gives object B even if 10 is a
        // component.
        if (auto* c = dynamic_cast<Component*>(&from)) go = &c->GetGameObject();
        Transform* t = go ? go->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }
};

// Copying: a reference into the copied tree becomes a reference to the copy.
class CloneRefs final : public ObjectRefReader, public ObjectRefWriter {
public:
    // Original to copy, for objects, transforms and components. CopyTree fills it, and it must be
    // complete before CopyFields reads any reference.
    std::unordered_map<const Object*, Object*> map;
    // Targets on their way through Json, which can carry only an index: the third reference
    // written becomes {"clone": 2} and is read back from side[2]. The list grows for the whole
    // copy, so an index stays valid throughout.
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
        // A target outside the copied tree is not in the map and is kept, so original and copy
        // then point at the same object.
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
    // Links a root object below `parent`, last among its children, and moves its whole subtree to
    // the parent's scene. The child must not have a parent yet: only the root list is updated, not
    // an old parent's child list. The local pose is left alone, so it now counts relative to the
    // new parent.
    void Attach(GameObject& child, Transform& parent) {
        _w.RemoveRoot(child);
        child._transform->_parent = &parent;
        parent._children.push_back(child._transform);
        _w.SetSceneRecursive(child, parent.GetGameObject()._scene);
    }
    // Adds a component without activating it; that waits for Activate. The owner, mask and enabled
    // flag are set before Register sees the component. The object takes ownership, and the
    // returned pointer stays valid when the list grows because the list holds unique_ptrs.
    Component* AddInert(GameObject& go, std::unique_ptr<Component> c, std::uint8_t mask, bool enabled) {
        Component* raw = c.get();
        raw->_gameObject = &go;
        raw->_updateMask = mask;
        raw->_enabled = enabled;
        _w.Register(*raw);
        go._components.push_back(std::move(c));
        return raw;
    }
    // `type` must create something derived from Transform, since the static_cast does not check
    // it. Read the object's transform again after this call instead of using an earlier pointer.
    Transform* ReplaceTransform(GameObject& go, const ComponentType& type) {
        return go.SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(type.create().release())));
    }
    // Sets the flag alone and does not refresh the hierarchy, so nothing wakes up while the tree
    // is still being built.
    void SetActiveSelf(GameObject& go, bool active) { go._activeSelf = active; }
    // Stores the values as given; a rotation must already be of unit length, which Build sees to
    // for rotations read from a file.
    void SetPose(Transform& t, glm::vec3 p, glm::quat r, glm::vec3 s) {
        t._localPosition = p;
        t._localRotation = r;
        t._localScale = s;
    }
    // An object without a parent counts as being below an active one. A copy placed under an
    // inactive parent is refreshed with false instead.
    void Activate(GameObject& root) {
        Transform* p = root._transform->_parent;
        _w.RefreshActive(root, p ? p->GetGameObject().ActiveInHierarchy() : true);
    }
    /// The live component of exactly `type` on `go` (its transform included), or null.
    Component* FindComponent(GameObject& go, const ComponentType& type) {
        for (const auto& c : go._components)
            if (!c->IsDestroyPending() && std::type_index(typeid(*c)) == type.type) return c.get();
        return nullptr;
    }
    bool IsTemplateScene(int scene) const { return scene == _w._templateScene; }
    int TemplateScene() const { return _w._templateScene; }

    /// Copies `src` (and its children) without creating the copies.
    GameObject* CopyTree(const GameObject& src, Transform* parent, int scene, CloneRefs& refs,
                         std::vector<std::pair<const Component*, Component*>>& pairs, bool isRoot) {
        // Copies depth first: the object, its transform, its components, then its children.
        // Component fields are not copied here but listed in `pairs`, because a field may refer to
        // a part of the tree that has no copy yet.
        const bool tmpl = IsTemplateScene(scene);
        // Only the top object is renamed: "Lift" with a child "Arm" becomes "Lift(Clone)" with a
        // child "Arm".
        GameObject* go = NewObject(isRoot ? src.Name() + "(Clone)" : src.Name(), scene, tmpl);
        go->_tag = src._tag;
        go->_layer = src._layer;
        go->_activeSelf = src._activeSelf;
        const Transform& st = src.GetTransform();
        SetPose(*go->_transform, st.LocalPosition(), st.LocalRotation(), st.LocalScale());
        // The pose is all a plain Transform needs. A derived one is also put in `pairs` so that
        // CopyFields handles its described fields; if its type is not registered, the copy keeps a
        // plain Transform with the same pose.
        if (typeid(st) != typeid(Transform)) {
            // A derived transform (a rect transform) is copied with its own fields.
            if (const ComponentType* tt = ComponentTypes::Of(st)) {
                Transform* made = ReplaceTransform(*go, *tt);
                pairs.emplace_back(&st, made);
            }
        }
        if (parent) Attach(*go, *parent);
        refs.map[&src] = go;
        // Taken after the possible swap above, so the map leads to the transform the copy ended up
        // with.
        refs.map[&st] = go->_transform;
        // Starts at 1 because the first component is the transform, which was handled above.
        for (std::size_t i = 1; i < src._components.size(); ++i) {
            const Component& sc = *src._components[i];
            if (sc.IsDestroyPending()) continue;
            const ComponentType* type = ComponentTypes::Of(sc);
            std::unique_ptr<Component> made;
            // A placeholder is copied by hand, name and data, so an entry of an unknown type
            // survives copying too.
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
            // `type` can be null here only for a placeholder, which then gets no update mask.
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

// Fills the copies' fields once the whole tree exists, so a reference to a later sibling is
// remapped as well. A component type without a description is skipped and its copy keeps the
// values it was created with.
void CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs, CloneRefs& refs) {
    for (auto& [src, dst] : pairs) {
        const ComponentType* type = ComponentTypes::Of(*src);
        if (!type || !type->description) continue;
        WriteContext wctx("Instantiate", src->Name(), &refs);
        ReadContext rctx("Instantiate", dst->Name(), &refs);
        // toDescribed takes a mutable component, hence the cast; `from` serves below purely as the
        // source.
        void* from = type->toDescribed(const_cast<Component&>(*src));
        void* to = type->toDescribed(*dst);
        for (const auto& f : type->description->Fields()) {
            // Fields with a copy function skip Json. The others are written and read back, with
            // `refs` in both contexts so that object references can be redirected to the copy.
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

// The order matters: the tree first, then fields, which need the full map, then `beforeCreate`,
// then activation. With a parent given, Attach moves the copy to the parent's scene, but
// `sceneHandle` still decides whether it is made as a template.
GameObject* SceneLoader::Clone(World& world, const GameObject& original, Transform* parent, int sceneHandle,
                               const std::function<void(GameObject&)>& beforeCreate) {
    SceneBuilder b(world);
    CloneRefs refs;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = b.CopyTree(original, parent, sceneHandle, refs, pairs, true);
    CopyFields(pairs, refs);
    if (beforeCreate) beforeCreate(*root);
    // A copy made into the template scene stays inert, like the templates themselves.
    if (!b.IsTemplateScene(sceneHandle)) b.Activate(*root);
    return root;
}

namespace {

// Builds every object of a file into `scene` without creating any; returns the roots.
std::vector<GameObject*> Build(World& world, std::string_view text, int scene, std::string_view file) {
    SceneBuilder b(world);
    Json doc;
    // Checked on the raw text, so a file that is nested too deeply is refused before the recursive
    // work of reading it starts.
    if (JsonUtility::NestsDeeperThan(text, JsonUtility::kMaxDepth)) {
        LogError("{}: nested deeper than {} levels; not loaded", file, JsonUtility::kMaxDepth);
        return {};
    }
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
        Handle<Component> component;  // a handle: a later entry may replace the transform
        const ComponentType* type;
        // Points into `doc`, which therefore must stay alive and unchanged until the loop over
        // `made` is done.
        const Json* fields;
        // For an override of a template line: the line's object and which override it is.
        std::string line;
        std::size_t overrideIndex = 0;
        std::string overrideText;
    };
    std::vector<Made> made;
    // Objects by id, for finding parents. It is separate from refs.ids, which also holds
    // components: a component's id cannot serve as a parent.
    std::unordered_map<long long, GameObject*> objects;

    // A template line's overrides: fields of components inside the new copy, read
    // with the other fields of this file below, so their references name this file's ids.
    auto ReadOverrides = [&](const Json& e, GameObject& copy, const std::string& templateName, ReadContext& ctx) {
        auto list = e.find("overrides");
        if (list == e.end()) return;
        auto place = ctx.EnterMember("overrides");
        if (!list->is_array()) {
            reflect_detail::WrongType(ctx, "a list of overrides", *list);
            return;
        }
        for (std::size_t oi = 0; oi < list->size(); ++oi) {
            const Json& oe = (*list)[oi];
            auto index = ctx.EnterIndex(oi);
            if (!oe.is_object()) {
                reflect_detail::WrongType(ctx, "an override object", oe);
                continue;
            }
            std::string path;
            std::string typeName;
            // An absent path leaves the empty one, the copy's root. A path of the wrong kind skips
            // the override, so its fields do not land on the root by mistake.
            if (oe.contains("path") && !ReadMember(oe, "path", path, ctx)) continue;
            if (!oe.contains("type")) {
                ctx.Error("an override needs the \"type\" of the component it sets");
                continue;
            }
            if (!ReadMember(oe, "type", typeName, ctx)) continue;
            std::string what = fmt::format("override {} ('{}' {})", oi, path, typeName);
            Transform* at = copy.GetTransform().Find(path);
            if (!at) {
                LogError("{}: object '{}': {}: template '{}' has no object at that path", file, copy.Name(), what,
                         templateName);
                continue;
            }
            const ComponentType* type = ComponentTypes::Find(typeName);
            if (!type) {
                LogError("{}: object '{}': {}: unknown component type '{}'", file, copy.Name(), what, typeName);
                continue;
            }
            Component* target = b.FindComponent(at->GetGameObject(), *type);
            if (!target) {
                LogError("{}: object '{}': {}: object '{}' has no component {}", file, copy.Name(), what,
                         at->GetGameObject().Name(), typeName);
                continue;
            }
            auto fields = oe.find("fields");
            if (fields == oe.end()) continue;
            // Only recorded here. The fields are read after the template's own values were copied,
            // so the override wins.
            made.push_back({target, type, &*fields, copy.Name(), oi, std::move(what)});
        }
    };

    for (const Json& e : doc["objects"]) {
        if (!e.is_object()) {
            LogError("{}: an entry of \"objects\" is not an object", file);
            continue;
        }
        // Until the name is known, errors name the entry by its place in the file.
        std::string name = "GameObject";
        ReadContext ctx(file, name);
        ReadMember(e, "name", name, ctx);
        ctx.object = name;
        long long id = 0;
        ReadMember(e, "id", id, ctx);
        std::string templateName;
        GameObject* go = nullptr;
        if (ReadMember(e, "template", templateName, ctx)) {
            GameObject* t = world.GetContent().LoadTemplate(templateName);
            if (!t) {
                LogError("{}: object '{}': template '{}' is missing", file, name, templateName);
                // A plain object takes the place of the missing template, so children and
                // references that use this line's id still find something.
                go = b.NewObject(name, scene, tmpl);
            } else {
                // A map of its own for each template line: references inside the template lead to
                // this copy, and the ids of the template's file never mix with this file's.
                CloneRefs crefs;
                std::vector<std::pair<const Component*, Component*>> pairs;
                go = b.CopyTree(*t, nullptr, scene, crefs, pairs, true);
                CopyFields(pairs, crefs);
                // Replaces the "(Clone)" name CopyTree gave. For a template whose root is "Car", a
                // line without a name gives "Car", and one named "Taxi" gives "Taxi". The name
                // must be a string, because after a failed read `name` still holds the default
                // "GameObject".
                std::string ownName = t->Name();
                if (e.contains("name") && e["name"].is_string()) ownName = name;
                go->SetName(ownName);
                name = ownName;
                ctx.object = name;
                ReadOverrides(e, *go, templateName, ctx);
            }
        } else {
            go = b.NewObject(name, scene, tmpl);
            if (e.contains("overrides"))
                LogError("{}: object '{}': \"overrides\" belong to a template line; ignored", file, name);
        }
        std::string tag;
        // Tag, layer and active are set only if the entry has them, so a template copy otherwise
        // keeps its own.
        if (ReadMember(e, "tag", tag, ctx)) go->SetTag(std::move(tag));
        int layer = 0;
        if (ReadMember(e, "layer", layer, ctx)) go->SetLayer(layer);
        bool active = true;
        if (ReadMember(e, "active", active, ctx)) b.SetActiveSelf(*go, active);
        // The pose starts from the current values for the same reason: a template line that gives
        // only "position" keeps the template's rotation and scale.
        Transform& tr = go->GetTransform();
        glm::vec3 pos = tr.LocalPosition();
        ReadMember(e, "position", pos, ctx);
        glm::quat rot = tr.LocalRotation();
        // "rotation" wins when both forms are present, and a malformed one leaves the current
        // rotation without trying "euler". Hand-written values need not have unit length: x 0, y
        // 2, z 0, w 2 becomes about 0, 0.707, 0, 0.707.
        if (e.contains("rotation")) {
            glm::quat q(1.f, 0.f, 0.f, 0.f);
            if (ReadMember(e, "rotation", q, ctx)) rot = glm::normalize(q);
        } else if (e.contains("euler")) {
            glm::vec3 euler(0.f);
            if (ReadMember(e, "euler", euler, ctx)) rot = QuatFromEuler(euler);
        }
        glm::vec3 scl = tr.LocalScale();
        ReadMember(e, "scale", scl, ctx);
        b.SetPose(tr, pos, rot, scl);

        long long parentId = 0;
        ReadMember(e, "parent", parentId, ctx);
        if (parentId != 0) {
            // Holds only entries already handled, so a parent must come first in the file. Its
            // component list has been processed by then, so the transform attached to here is the
            // final one. With an unknown parent the object is kept as a root.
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
            // A repeated id is logged but still stored, so the later entry wins for parents and
            // references that look it up afterwards.
            if (objects.count(id) || refs.ids.count(id)) LogError("{}: object '{}': id {} is used twice", file, name, id);
            objects[id] = go;
            refs.ids[id] = go;
        }

        if (e.contains("components")) {
            if (!e["components"].is_array()) {
                LogError("{}: object '{}': \"components\" must be a list", file, name);
                // Skips just the components; the object itself is already placed and has its id.
                continue;
            }
            const auto& list = e["components"];
            for (std::size_t ci = 0; ci < list.size(); ++ci) {
                const Json& ce = list[ci];
                auto place = ctx.EnterMember("components");
                auto index = ctx.EnterIndex(ci);
                if (!ce.is_object()) {
                    reflect_detail::WrongType(ctx, "a component object", ce);
                    continue;
                }
                std::string typeName;
                if (!ce.contains("type")) {
                    ctx.Error("a component needs a \"type\"");
                } else {
                    ReadMember(ce, "type", typeName, ctx);
                }
                bool enabled = true;
                ReadMember(ce, "enabled", enabled, ctx);
                long long cid = 0;
                ReadMember(ce, "id", cid, ctx);
                const ComponentType* type = typeName.empty() ? nullptr : ComponentTypes::Find(typeName);
                Component* c;
                if (!type) {
                    // An empty name was already reported above, so it gets no second error, but it
                    // still becomes a placeholder.
                    if (!typeName.empty())
                        LogError("{}: object '{}': unknown component type '{}' (kept as a placeholder)", file, name,
                                 typeName);
                    auto m = std::make_unique<MissingComponent>();
                    m->typeName = typeName;
                    // Keeps the whole entry, including its id, enabled flag and fields, not just
                    // the fields.
                    m->data = ce;
                    c = b.AddInert(*go, std::move(m), 0, true);
                } else if (type->type == std::type_index(typeid(Transform))) {
                    // An object already has its transform, so this entry adds nothing; it serves
                    // to give the transform an id and fields.
                    c = &go->GetTransform();
                } else if (type->replacesTransform) {
                    // A template copy may already have this kind of transform. Replacing it then
                    // would lose the fields copied from the template, so the swap happens only
                    // when the type differs.
                    const Transform& current = go->GetTransform();
                    c = type->type == std::type_index(typeid(current)) ? &go->GetTransform()
                                                                       : b.ReplaceTransform(*go, *type);
                } else {
                    c = b.AddInert(*go, type->create(), type->updateMask, enabled);
                }
                if (cid != 0) {
                    if (refs.ids.count(cid)) LogError("{}: object '{}': id {} is used twice", file, name, cid);
                    refs.ids[cid] = c;
                }
                // Fields wait until every entry has been built. A placeholder has no type and is
                // left out, as its data is already stored.
                if (type && ce.contains("fields")) made.push_back({c, type, &ce["fields"], {}, 0, {}});
            }
        }
    }

    // Goes in file order. A template line's overrides were queued before its own "components", so
    // where both set a field of the same component, the later one stands.
    for (const Made& m : made) {
        Component* component = m.component.Get();
        if (!component) continue;
        const bool isOverride = !m.line.empty();
        const std::string object = isOverride ? m.line : component->Name();
        const std::string where = isOverride ? m.overrideText + ": " : std::string();
        if (!m.fields->is_object()) {
            LogError("{}: object '{}': {}\"fields\" of {} must be an object", file, object, where, m.type->name);
            continue;
        }
        ReadContext ctx(file, object, &refs);
        void* target = m.type->toDescribed(*component);
        auto readFields = [&] {
            for (auto it = m.fields->begin(); it != m.fields->end(); ++it) {
                // For a type without a description each field given is reported as unknown.
                const FieldInfo* field = m.type->description ? m.type->description->Find(it.key()) : nullptr;
                if (!field) {
                    LogError("{}: object '{}': {}component {} has no field '{}'", file, object, where, m.type->name,
                             it.key());
                    continue;
                }
                auto scope = ctx.EnterMember(field->name);
                field->read(target, it.value(), ctx);
            }
        };
        if (!isOverride) {
            readFields();
            continue;
        }
        // These scopes are named variables so that they stay open while readFields runs; errors
        // then carry the place of the override within the entry.
        auto place = ctx.EnterMember("overrides");
        auto index = ctx.EnterIndex(m.overrideIndex);
        auto fields = ctx.EnterMember("fields");
        readFields();
    }
    // Comes after the loop, since reading the fields is what fills the queue.
    refs.Resolve(file);
    return roots;
}

}  // namespace

namespace {
// A vector, so observers run in the order they were added.
std::vector<std::pair<std::string, SceneLoader::Observer>>& Observers() {
    static std::vector<std::pair<std::string, SceneLoader::Observer>> observers;
    return observers;
}
}  // namespace

// Adding a known key again swaps the observer in place, so it keeps its turn in that order.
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
        // Iterates a copy, as NotifyUnloading does, so an observer can add another; the new one is
        // first called at the next event. This also runs when Build refused the file and gave no
        // roots.
        auto observers = Observers();
        for (auto& [key, o] : observers)
            if (o.built) o.built(world, Scene(&world, sceneHandle));
    }
    // Created only now, in file order, so every Awake sees a complete scene.
    SceneBuilder b(world);
    // Activation can run component code that affects other roots, so each is looked up again
    // through its handle when its turn comes.
    std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles)
        if (GameObject* go = h.Get()) b.Activate(*go);
    return roots;
}

GameObject* SceneLoader::LoadTemplate(World& world, std::string_view text, std::string_view fileName) {
    SceneBuilder b(world);
    auto roots = Build(world, text, b.TemplateScene(), fileName);
    // A refused file gives no roots and ends here too. An entry with an unknown parent counts as a
    // root, so one wrong parent id makes two roots and the template is rejected. The extra trees
    // are destroyed, or they would remain in the template scene.
    if (roots.size() != 1) {
        LogError("{}: a template has exactly one root object (found {})", fileName, roots.size());
        for (GameObject* r : roots) world.Destroy(r);
        return nullptr;
    }
    return roots[0];
}

}  // namespace engine
