#pragma once
// Object and component references in described fields. Scene files write them
// as {"ref": id}; copies made by Instantiate remap references into the copied
// tree. Outside those two, a reference field reads and writes as null.
#include <functional>
#include <type_traits>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/field_codec.hpp"

namespace engine {

/// Resolves references while reading; `assign` returns false for a target of the wrong kind.
class ObjectRefReader : public ReadExtension {
public:
    virtual void Reference(const Json& value, std::function<bool(Object*)> assign, ReadContext& ctx) = 0;
};

class ObjectRefWriter : public WriteExtension {
public:
    virtual Json Reference(Object* target) = 0;
};

namespace core_detail {
template <typename T>
bool AssignRef(Handle<T>& out, Object* o) {
    if (!o) {
        out.Reset();
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            out = go;
            return true;
        }
        if (auto* c = dynamic_cast<Component*>(o)) {
            out = &c->GetGameObject();
            return true;
        }
        return false;
    } else {
        if (auto* t = dynamic_cast<T*>(o)) {
            out = t;
            return true;
        }
        // An object id in a component-typed field means that object's component.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (auto* t = go->GetComponent<T>()) {
                    out = t;
                    return true;
                }
            }
        }
        return false;
    }
}
}  // namespace core_detail

template <typename T>
struct FieldCodec<Handle<T>> {
    static bool Read(Handle<T>& out, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            out.Reset();
            return true;
        }
        auto* reader = dynamic_cast<ObjectRefReader*>(ctx.extension);
        if (!reader) {
            ctx.Error("an object reference can only be read from scene or template data");
            return false;
        }
        reader->Reference(in, [&out](Object* o) { return core_detail::AssignRef(out, o); }, ctx);
        return true;
    }
    static Json Write(const Handle<T>& v, WriteContext& ctx) {
        auto* writer = dynamic_cast<ObjectRefWriter*>(ctx.extension);
        return writer ? writer->Reference(v.Get()) : Json();
    }
};

}  // namespace engine
