#pragma once
// Field descriptions of records and components, written once per type:
//
//     struct Slot {
//         int id = 0;
//         std::string name;
//         static void Describe(engine::TypeBuilder<Slot>& t) {
//             t.Field("id", &Slot::id);
//             t.Field("<Name>k__BackingField", &Slot::name);
//         }
//     };
//
// DescribeType<Slot>() then gives the type-erased description that the JSON
// utility and the scene loader read and write through.
//
// The void* convention: every obj pointer handed to a description, or to one
// of its FieldInfo functions, points to the most-derived type T whose
// DescribeType<T>() built it. Holding the object through a base pointer, cast
// to T* first (static_cast<void*>(static_cast<T*>(base))): base-class
// subobjects may sit at another address.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/field_codec.hpp"

namespace engine {

struct FieldInfo {
    /// The serialised member name, any text.
    std::string name;
    /// Reads the member's own JSON value (not the enclosing object) into obj's
    /// field, with the FieldCodec contract. TypeDescription::Read puts the
    /// name on ctx's field path first; call it directly and you do that yourself.
    std::function<bool(void* obj, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* obj, WriteContext& ctx)> write;
    /// Copies the member from one object to another by assignment, for copies
    /// of objects (Instantiate); empty when the value must go through JSON
    /// (references, accessors, records that did not opt in). See PlainField.
    std::function<void(const void* from, void* to)> copy;
};

/// Immutable once built; DescribeType keeps one per type for the whole run.
class TypeDescription {
public:
    /// Fields keep their order; a repeated name is logged and the later one dropped.
    TypeDescription(std::string name, std::vector<FieldInfo> fields);

    /// The C++ type name, for messages.
    const std::string& Name() const { return _name; }
    /// In declaration order, base-class fields where Base<B>() was called.
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    /// Null when there is no field of that serialised name.
    const FieldInfo* Find(std::string_view name) const;

    /// Sets obj's fields from the members of the JSON object `in`. Missing
    /// members keep the field's value and unknown members are ignored; a member
    /// that cannot be read is logged through ctx and the rest still loads.
    /// False (one error, nothing changed) only when `in` is not an object.
    bool Read(void* obj, const Json& in, ReadContext& ctx) const;
    /// A JSON object of every field, in order, under its serialised name.
    Json Write(const void* obj, WriteContext& ctx) const;

private:
    std::string _name;
    std::vector<FieldInfo> _fields;
};

/// What a type's Describe is handed. Only valid during that call.
template <typename T>
class TypeBuilder {
public:
    /// A data member of T or of a public base of T.
    template <typename F, typename C>
    TypeBuilder& Field(std::string_view name, F C::*member);

    /// All fields of base B (described itself), here; call it first so they come first.
    template <typename B>
    TypeBuilder& Base();

    /// A value read and written through accessors: `get` is callable on const T&
    /// and returns the value, `set` is callable with T& and that value (member
    /// function pointers work). The value is read into a temporary, so codecs
    /// that keep &out for later fix-ups must not be used here.
    template <typename Get, typename Set>
    TypeBuilder& Property(std::string_view name, Get get, Set set);

private:
    template <typename U>
    friend const TypeDescription& DescribeType();
    TypeBuilder() = default;
    std::vector<FieldInfo> _fields;
};

namespace reflect_detail {
std::string TypeName(const std::type_info& type);
}

/// The description of T, built on first use from T::Describe and kept for the
/// run (type-level configuration: nothing to reset between tests).
template <typename T>
const TypeDescription& DescribeType() {
    static_assert(Described<T>, "the type needs static void Describe(engine::TypeBuilder<T>&)");
    static const TypeDescription description = [] {
        TypeBuilder<T> builder;
        T::Describe(builder);
        return TypeDescription(reflect_detail::TypeName(typeid(T)), std::move(builder._fields));
    }();
    return description;
}

/// A record whose whole state lies in its described fields may declare
/// `static constexpr bool kCopyByAssignment = true;`: object copies then assign
/// it instead of writing and reading it back as JSON (the same result, faster).
template <typename T>
concept CopyByAssignment = Described<T> && requires {
    requires T::kCopyByAssignment;
};

/// Field types whose assignment gives what a JSON round trip gives: numbers,
/// enums, texts, vectors and quaternions, records that opted in, and lists and
/// optionals of those. References never are (copies remap them).
template <typename F>
struct PlainField : std::bool_constant<std::is_arithmetic_v<F> || std::is_enum_v<F> ||
                                       std::is_same_v<F, std::string> || CopyByAssignment<F>> {};
template <typename X>
struct PlainField<std::vector<X>> : PlainField<X> {};
template <typename X>
struct PlainField<std::optional<X>> : PlainField<X> {};
template <typename X, std::size_t N>
struct PlainField<std::array<X, N>> : PlainField<X> {};
template <glm::length_t L, typename X, glm::qualifier Q>
struct PlainField<glm::vec<L, X, Q>> : std::true_type {};
template <typename X, glm::qualifier Q>
struct PlainField<glm::qua<X, Q>> : std::true_type {};

template <typename T>
template <typename F, typename C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string_view name, F C::*member) {
    static_assert(!std::is_function_v<F>, "member functions go through Property");
    static_assert(!std::is_const_v<F>, "a const member cannot be read");
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or one of its bases");
    F T::*m = member;
    _fields.push_back(FieldInfo{
        std::string(name),
        [m](void* obj, const Json& value, ReadContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T*>(obj)->*m, value, ctx);
        },
        [m](const void* obj, WriteContext& ctx) { return FieldCodec<F>::Write(static_cast<const T*>(obj)->*m, ctx); },
        {},
    });
    if constexpr (PlainField<F>::value) {
        _fields.back().copy = [m](const void* from, void* to) {
            static_cast<T*>(to)->*m = static_cast<const T*>(from)->*m;
        };
    }
    return *this;
}

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of the type");
    for (const FieldInfo& field : DescribeType<B>().Fields()) {
        // B's description lives for the run, so pointing at its fields is safe.
        const FieldInfo* inner = &field;
        _fields.push_back(FieldInfo{
            field.name,
            [inner](void* obj, const Json& value, ReadContext& ctx) {
                return inner->read(static_cast<B*>(static_cast<T*>(obj)), value, ctx);
            },
            [inner](const void* obj, WriteContext& ctx) {
                return inner->write(static_cast<const B*>(static_cast<const T*>(obj)), ctx);
            },
            {},
        });
        if (inner->copy) {
            _fields.back().copy = [inner](const void* from, void* to) {
                inner->copy(static_cast<const B*>(static_cast<const T*>(from)), static_cast<B*>(static_cast<T*>(to)));
            };
        }
    }
    return *this;
}

template <typename T>
template <typename Get, typename Set>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string_view name, Get get, Set set) {
    using F = std::remove_cvref_t<std::invoke_result_t<Get&, const T&>>;
    _fields.push_back(FieldInfo{
        std::string(name),
        [get, set](void* obj, const Json& value, ReadContext& ctx) {
            T& target = *static_cast<T*>(obj);
            F v = std::invoke(get, std::as_const(target));
            if (!FieldCodec<F>::Read(v, value, ctx)) return false;
            std::invoke(set, target, std::move(v));
            return true;
        },
        [get](const void* obj, WriteContext& ctx) {
            return FieldCodec<F>::Write(std::invoke(get, *static_cast<const T*>(obj)), ctx);
        },
        {},
    });
    return *this;
}

}  // namespace engine
