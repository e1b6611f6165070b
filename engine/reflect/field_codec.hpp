#pragma once
// How one field value is read from and written to JSON. Built in: bool, every
// integer type, float, double, std::string, enums (as their underlying number),
// glm vectors and quaternions (as {"x":..,"y":..}), std::vector, std::array,
// std::optional and any described record (a type with a static Describe).
//
// Adding a codec for your own type, from any library: specialise the trait in
// namespace engine, in the header that declares the type (it must be visible
// wherever a Describe naming a field of that type is compiled):
//
//     namespace engine {
//     template <typename T>
//     struct FieldCodec<Handle<T>> {
//         static bool Read(Handle<T>& out, const Json& in, ReadContext& ctx);
//         static Json Write(const Handle<T>& value, WriteContext& ctx);
//     };
//     }
//
// A full specialisation (FieldCodec<MyEnum>) also overrides a built-in one.
//
// Contract every codec keeps:
// - Read returns false only when `in` cannot be used for this value at all
//   (wrong JSON kind, out of range); then `out` is unchanged and exactly one
//   error has been logged through ctx.Error. Problems inside parts of the value
//   (one member of a nested record, one list element) are logged and counted
//   in ctx, and the value still reads as true.
// - `out` is the value's final storage: containers read their elements in
//   place, so a codec may keep &out to fix it up once the whole file is loaded
//   (fields declared with TypeBuilder::Property are the exception).
// - Codecs never throw.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/codec_context.hpp"
#include "engine/reflect/json.hpp"

namespace engine {

template <typename T>
class TypeBuilder;
class TypeDescription;
template <typename T>
const TypeDescription& DescribeType();

/// A record type: describes its fields in `static void Describe(TypeBuilder<T>&)`.
template <typename T>
concept Described = requires(TypeBuilder<T>& builder) { T::Describe(builder); };

template <typename F, typename Enable = void>
struct FieldCodec {
    static_assert(!std::is_same_v<F, F>, "no FieldCodec for this field type: specialise engine::FieldCodec");
};

namespace reflect_detail {

/// Logs "expected <what>, got <JSON kind>".
void WrongType(ReadContext& ctx, std::string_view expected, const Json& in);
/// An integral JSON number (an integral float counts) within [lo, hi].
bool ReadSigned(const Json& in, ReadContext& ctx, std::int64_t lo, std::int64_t hi, std::int64_t& out);
bool ReadUnsigned(const Json& in, ReadContext& ctx, std::uint64_t hi, std::uint64_t& out);
/// Any JSON number.
bool ReadNumber(const Json& in, ReadContext& ctx, double& out);
/// The float a number text meant, given the double it was parsed to (within float range).
float NearestFloat(double value);
/// Shortest text that reads back as the same float, stored as a double holding
/// that text's value, so 0.1f is written "0.1". NaN is written 0 and infinities
/// as the largest finite value of their sign, each with a warning.
Json WriteFloat(float value, WriteContext& ctx);
Json WriteDouble(double value, WriteContext& ctx);
bool ReadRecord(const TypeDescription& type, void* obj, const Json& in, ReadContext& ctx);
Json WriteRecord(const TypeDescription& type, const void* obj, WriteContext& ctx);

}  // namespace reflect_detail

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& in, ReadContext& ctx);
    static Json Write(bool value, WriteContext&) { return Json(value); }
};

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I, void> {
    static bool Read(I& out, const Json& in, ReadContext& ctx) {
        if constexpr (std::is_signed_v<I>) {
            std::int64_t v = 0;
            if (!reflect_detail::ReadSigned(in, ctx, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), v))
                return false;
            out = static_cast<I>(v);
        } else {
            std::uint64_t v = 0;
            if (!reflect_detail::ReadUnsigned(in, ctx, std::numeric_limits<I>::max(), v)) return false;
            out = static_cast<I>(v);
        }
        return true;
    }
    static Json Write(I value, WriteContext&) {
        if constexpr (std::is_signed_v<I>) {
            return Json(static_cast<std::int64_t>(value));
        } else {
            return Json(static_cast<std::uint64_t>(value));
        }
    }
};

template <typename R>
    requires std::is_floating_point_v<R>
struct FieldCodec<R, void> {
    static bool Read(R& out, const Json& in, ReadContext& ctx) {
        double v = 0;
        if (!reflect_detail::ReadNumber(in, ctx, v)) return false;
        if constexpr (std::is_same_v<R, float>) {
            // From here on the number would round to infinity.
            constexpr double kFloatLimit = 0x1.ffffffp127;
            if (v >= kFloatLimit || v <= -kFloatLimit) {
                ctx.Error(fmt::format("number {} is out of range for a float", v));
                return false;
            }
        }
        if constexpr (std::is_same_v<R, float>) {
            out = reflect_detail::NearestFloat(v);
        } else {
            out = static_cast<R>(v);
        }
        return true;
    }
    static Json Write(R value, WriteContext& ctx) {
        if constexpr (std::is_same_v<R, float>) {
            return reflect_detail::WriteFloat(value, ctx);
        } else {
            return reflect_detail::WriteDouble(static_cast<double>(value), ctx);
        }
    }
};

/// The numbers the enum codec checks for enumerators. An enum with enumerators
/// outside -128..255 (within its underlying type) specialises this.
template <typename E>
struct EnumProbeRange {
    static constexpr int kMin = -128;
    static constexpr int kMax = 255;
};

namespace reflect_detail {

// Whether V names an enumerator: the compiler spells a value without a name as
// a cast, "(E)5", where it spells a declared one "E::Five".
template <auto V>
constexpr bool IsEnumerator() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr auto at = f.find("V = ");
    static_assert(at != std::string_view::npos, "unknown compiler spelling of template arguments");
    return f[at + 4] != '(';
}

template <typename E>
concept FixedEnum = std::is_enum_v<E> && requires { E{std::underlying_type_t<E>{}}; };

/// Flag sets: enums with an operator| accept any union of their enumerators.
template <typename E>
concept FlagEnum = requires(E a, E b) {
    { a | b } -> std::same_as<E>;
};

template <typename E>
constexpr std::int64_t ProbeMin() {
    using U = std::underlying_type_t<E>;
    return std::max<std::int64_t>(EnumProbeRange<E>::kMin, static_cast<std::int64_t>(std::numeric_limits<U>::min()));
}
template <typename E>
constexpr std::int64_t ProbeMax() {
    using U = std::underlying_type_t<E>;
    constexpr auto top = std::numeric_limits<U>::max();
    constexpr std::int64_t limit = static_cast<std::uint64_t>(top) > 0x7fffffffffffffffULL
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : static_cast<std::int64_t>(top);
    return std::min<std::int64_t>(EnumProbeRange<E>::kMax, limit);
}

template <typename E, std::int64_t Min, std::int64_t... I>
constexpr std::array<bool, sizeof...(I)> EnumeratorTable(std::integer_sequence<std::int64_t, I...>) {
    return {IsEnumerator<static_cast<E>(Min + I)>()...};
}

template <typename E>
struct EnumValues {
    static constexpr std::int64_t kMin = ProbeMin<E>();
    static constexpr std::int64_t kMax = ProbeMax<E>();
    static constexpr auto kTable =
        EnumeratorTable<E, kMin>(std::make_integer_sequence<std::int64_t, kMax - kMin + 1>{});
    // Single-bit enumerators above the probed range, for flag sets.
    static constexpr std::uint64_t HighBits() {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        return []<std::size_t... B>(std::index_sequence<B...>) {
            std::uint64_t bits = 0;
            ((bits |= (static_cast<std::uint64_t>(U{1}) << B) > static_cast<std::uint64_t>(kMax) &&
                              IsEnumerator<static_cast<E>(static_cast<U>(U{1} << B))>()
                          ? (std::uint64_t{1} << B)
                          : 0),
             ...);
            return bits;
        }(std::make_index_sequence<sizeof(U) * 8>{});
    }
    static constexpr std::uint64_t Mask() {
        std::uint64_t mask = 0;
        for (std::int64_t v = kMin; v <= kMax; ++v)
            if (kTable[static_cast<std::size_t>(v - kMin)]) mask |= static_cast<std::uint64_t>(v);
        if constexpr (FlagEnum<E>) mask |= HighBits();
        return mask;
    }
    static bool Declared(std::int64_t v) {
        if constexpr (FlagEnum<E>) {
            constexpr std::uint64_t mask = Mask();
            return (static_cast<std::uint64_t>(v) & ~mask) == 0;
        } else {
            return v >= kMin && v <= kMax && kTable[static_cast<std::size_t>(v - kMin)];
        }
    }
};

}  // namespace reflect_detail

/// Enums are stored as their number. A number that is none of the enum's
/// enumerators (nor, for a flag set, a union of them) is an error and the field
/// keeps its value. Enums without a fixed underlying type are not checked.
template <typename E>
    requires std::is_enum_v<E>
struct FieldCodec<E, void> {
    using Underlying = std::underlying_type_t<E>;
    static bool Read(E& out, const Json& in, ReadContext& ctx) {
        Underlying v{};
        if (!FieldCodec<Underlying>::Read(v, in, ctx)) return false;
        if constexpr (reflect_detail::FixedEnum<E>) {
            if (!reflect_detail::EnumValues<E>::Declared(static_cast<std::int64_t>(v))) {
                ctx.Error(fmt::format("{} is none of the values of this enum", static_cast<std::int64_t>(v)));
                return false;
            }
        }
        out = static_cast<E>(v);
        return true;
    }
    static Json Write(E value, WriteContext& ctx) {
        return FieldCodec<Underlying>::Write(static_cast<Underlying>(value), ctx);
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& in, ReadContext& ctx);
    static Json Write(const std::string& value, WriteContext&) { return Json(value); }
};

namespace reflect_detail {
inline constexpr const char* kAxisNames[4] = {"x", "y", "z", "w"};
}

template <glm::length_t L, typename T, glm::qualifier Q>
struct FieldCodec<glm::vec<L, T, Q>, void> {
    using Vec = glm::vec<L, T, Q>;
    static bool Read(Vec& out, const Json& in, ReadContext& ctx) {
        if (!in.is_object()) {
            reflect_detail::WrongType(ctx, "an object of axes", in);
            return false;
        }
        for (glm::length_t i = 0; i < L; ++i) {
            const char* axis = reflect_detail::kAxisNames[i];
            auto it = in.find(axis);
            if (it == in.end()) continue;
            auto scope = ctx.EnterMember(axis);
            FieldCodec<T>::Read(out[i], *it, ctx);
        }
        return true;
    }
    static Json Write(const Vec& value, WriteContext& ctx) {
        Json out = Json::object();
        for (glm::length_t i = 0; i < L; ++i) {
            const char* axis = reflect_detail::kAxisNames[i];
            auto scope = ctx.EnterMember(axis);
            out[axis] = FieldCodec<T>::Write(value[i], ctx);
        }
        return out;
    }
};

template <typename T, glm::qualifier Q>
struct FieldCodec<glm::qua<T, Q>, void> {
    using Quat = glm::qua<T, Q>;
    static bool Read(Quat& out, const Json& in, ReadContext& ctx) {
        if (!in.is_object()) {
            reflect_detail::WrongType(ctx, "an object with x, y, z and w", in);
            return false;
        }
        T* parts[4] = {&out.x, &out.y, &out.z, &out.w};
        for (int i = 0; i < 4; ++i) {
            const char* axis = reflect_detail::kAxisNames[i];
            auto it = in.find(axis);
            if (it == in.end()) continue;
            auto scope = ctx.EnterMember(axis);
            FieldCodec<T>::Read(*parts[i], *it, ctx);
        }
        return true;
    }
    static Json Write(const Quat& value, WriteContext& ctx) {
        const T parts[4] = {value.x, value.y, value.z, value.w};
        Json out = Json::object();
        for (int i = 0; i < 4; ++i) {
            const char* axis = reflect_detail::kAxisNames[i];
            auto scope = ctx.EnterMember(axis);
            out[axis] = FieldCodec<T>::Write(parts[i], ctx);
        }
        return out;
    }
};

/// A list is replaced as a whole: one default-constructed element per JSON
/// element, each then read (a bad element stays default and is logged).
template <typename X, typename A>
struct FieldCodec<std::vector<X, A>, void> {
    static_assert(std::is_default_constructible_v<X>, "list elements must be default-constructible");
    static bool Read(std::vector<X, A>& out, const Json& in, ReadContext& ctx) {
        if (!in.is_array()) {
            reflect_detail::WrongType(ctx, "an array", in);
            return false;
        }
        const auto& items = in.get_ref<const Json::array_t&>();
        std::vector<X, A> result(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto scope = ctx.EnterIndex(i);
            if constexpr (std::is_same_v<X, bool>) {
                bool v = false;
                if (FieldCodec<bool>::Read(v, items[i], ctx)) result[i] = v;
            } else {
                FieldCodec<X>::Read(result[i], items[i], ctx);
            }
        }
        // Moving the buffer keeps element addresses, which deferred fix-ups rely on.
        out = std::move(result);
        return true;
    }
    static Json Write(const std::vector<X, A>& value, WriteContext& ctx) {
        Json out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto scope = ctx.EnterIndex(i);
            items.push_back(FieldCodec<X>::Write(value[i], ctx));
        }
        return out;
    }
};

/// Reads elements in place; a length other than N is logged and the common
/// part is still read (the rest keeps its values).
template <typename X, std::size_t N>
struct FieldCodec<std::array<X, N>, void> {
    static bool Read(std::array<X, N>& out, const Json& in, ReadContext& ctx) {
        if (!in.is_array()) {
            reflect_detail::WrongType(ctx, "an array", in);
            return false;
        }
        const auto& items = in.get_ref<const Json::array_t&>();
        if (items.size() != N) ctx.Error(fmt::format("expected {} elements, got {}", N, items.size()));
        for (std::size_t i = 0; i < N && i < items.size(); ++i) {
            auto scope = ctx.EnterIndex(i);
            FieldCodec<X>::Read(out[i], items[i], ctx);
        }
        return true;
    }
    static Json Write(const std::array<X, N>& value, WriteContext& ctx) {
        Json out = Json::array();
        for (std::size_t i = 0; i < N; ++i) {
            auto scope = ctx.EnterIndex(i);
            out.push_back(FieldCodec<X>::Write(value[i], ctx));
        }
        return out;
    }
};

/// null empties it; an empty optional is written as null.
template <typename X>
struct FieldCodec<std::optional<X>, void> {
    static bool Read(std::optional<X>& out, const Json& in, ReadContext& ctx) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        if (out) return FieldCodec<X>::Read(*out, in, ctx);
        out.emplace();
        if (!FieldCodec<X>::Read(*out, in, ctx)) {
            out.reset();
            return false;
        }
        return true;
    }
    static Json Write(const std::optional<X>& value, WriteContext& ctx) {
        return value ? FieldCodec<X>::Write(*value, ctx) : Json(nullptr);
    }
};

/// Nested records are JSON objects; members missing from the object keep their values.
template <Described T>
struct FieldCodec<T, void> {
    static bool Read(T& out, const Json& in, ReadContext& ctx) {
        return reflect_detail::ReadRecord(DescribeType<T>(), static_cast<void*>(&out), in, ctx);
    }
    static Json Write(const T& value, WriteContext& ctx) {
        return reflect_detail::WriteRecord(DescribeType<T>(), static_cast<const void*>(&value), ctx);
    }
};

}  // namespace engine
