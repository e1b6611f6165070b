/*
 * Checks JSON values before they become C++ numbers, booleans or text, and turns floats into JSON
 * that reads back to the same bits. A failed read reports through the context, returns false and
 * leaves `out` untouched. Values JSON cannot hold are replaced with a warning before writing, and
 * records are handed to their TypeDescription.
 */
#include "engine/reflect/field_codec.hpp"

#include <bit>
#include <charconv>
#include <cmath>

#include "engine/reflect/type_description.hpp"

namespace engine {
namespace reflect_detail {
namespace {

// 2^digits as a double: the exclusive upper bound of a 64-bit conversion.
constexpr double kTwo63 = 9223372036854775808.0;
// Powers of two are exact as doubles, while the largest 64-bit integers would round up to them;
// hence the >= tests below.
constexpr double kTwo64 = 18446744073709551616.0;

// Lets 3.0 through as an integer but rejects 3.5, NaN and infinity.
bool IntegralFloat(const Json& in, ReadContext& ctx, double& out) {
    double d = in.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) {
        ctx.Error(fmt::format("expected an integer, got {}", d));
        return false;
    }
    out = d;
    return true;
}

// The result is always false, so callers can report and leave in one statement.
template <typename V>
bool OutOfRange(ReadContext& ctx, V value, std::int64_t lo, std::uint64_t hi) {
    ctx.Error(fmt::format("number {} is out of range [{}, {}]", value, lo, hi));
    return false;
}

}  // namespace

void WrongType(ReadContext& ctx, std::string_view expected, const Json& in) {
    ctx.Error(fmt::format("expected {}, got {}", expected, in.type_name()));
}

bool ReadSigned(const Json& in, ReadContext& ctx, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    std::int64_t v = 0;
    if (in.is_number_unsigned()) {
        auto u = in.get<std::uint64_t>();
        // Compared as unsigned, before the cast could turn a value above the signed maximum
        // negative. This needs `hi` to be non-negative.
        if (u > static_cast<std::uint64_t>(hi)) return OutOfRange(ctx, u, lo, static_cast<std::uint64_t>(hi));
        v = static_cast<std::int64_t>(u);
    } else if (in.is_number_integer()) {
        v = in.get<std::int64_t>();
    } else if (in.is_number_float()) {
        double d = 0;
        if (!IntegralFloat(in, ctx, d)) return false;
        // Has to come before the cast, as converting a double outside the target's range is
        // undefined. -2^63 itself still fits; 2^63 does not.
        if (d < -kTwo63 || d >= kTwo63) return OutOfRange(ctx, d, lo, static_cast<std::uint64_t>(hi));
        v = static_cast<std::int64_t>(d);
    } else {
        WrongType(ctx, "an integer", in);
        return false;
    }
    if (v < lo || v > hi) return OutOfRange(ctx, v, lo, static_cast<std::uint64_t>(hi));
    out = v;
    return true;
}

bool ReadUnsigned(const Json& in, ReadContext& ctx, std::uint64_t hi, std::uint64_t& out) {
    std::uint64_t v = 0;
    if (in.is_number_unsigned()) {
        v = in.get<std::uint64_t>();
    } else if (in.is_number_integer()) {
        auto s = in.get<std::int64_t>();
        // Cast first, -1 would become the largest unsigned value.
        if (s < 0) return OutOfRange(ctx, s, 0, hi);
        v = static_cast<std::uint64_t>(s);
    } else if (in.is_number_float()) {
        double d = 0;
        if (!IntegralFloat(in, ctx, d)) return false;
        if (d < 0 || d >= kTwo64) return OutOfRange(ctx, d, 0, hi);
        v = static_cast<std::uint64_t>(d);
    } else {
        WrongType(ctx, "an integer", in);
        return false;
    }
    if (v > hi) return OutOfRange(ctx, v, 0, hi);
    out = v;
    return true;
}

bool ReadNumber(const Json& in, ReadContext& ctx, double& out) {
    if (!in.is_number()) {
        WrongType(ctx, "a number", in);
        return false;
    }
    // Integers beyond 2^53 may be rounded here, since a double cannot hold them all.
    out = in.get<double>();
    return true;
}

namespace {

// JSON has no NaN or infinity; these stand-ins read back as ordinary numbers.
template <typename R>
R Finite(R value, WriteContext& ctx) {
    // Callers pass only non-finite values, so whatever is not NaN is an infinity.
    if (std::isnan(value)) {
        ctx.Warning("NaN cannot be stored in JSON; written as 0");
        return 0;
    }
    ctx.Warning("infinity cannot be stored in JSON; written as the largest finite value");
    return value > 0 ? std::numeric_limits<R>::max() : std::numeric_limits<R>::lowest();
}

// The double that the shortest text of `value` parses to.
double ShortestAsDouble(float value) {
    // For 0.1f the text is "0.1", giving the double 0.1 instead of the float's exact
    // 0.10000000149011612.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double parsed = 0;
    std::from_chars(text, end, parsed);
    return parsed;
}

// Unlike ==, this tells -0.0f from 0.0f.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

float NearestFloat(double value) {
    const float nearest = static_cast<float>(value);
    const double back = nearest;
    if (back == value || !std::isfinite(nearest)) return nearest;
    // Text -> double -> float rounds twice. That only goes wrong when the double
    // lands exactly halfway between two floats (ties go to even); then the text
    // was most likely the shortest form of one of them, so ask which.
    const float other = std::nextafter(nearest, value > back ? std::numeric_limits<float>::infinity()
                                                             : -std::numeric_limits<float>::infinity());
    // `other` is the neighbouring float on the far side of `value`. Unless `value` is exactly
    // midway between the two, the plain cast already chose correctly.
    if (!std::isfinite(other) || value != back + (static_cast<double>(other) - back) / 2) return nearest;
    if (ShortestAsDouble(nearest) == value) return nearest;
    return ShortestAsDouble(other) == value ? other : nearest;
}

Json WriteFloat(float value, WriteContext& ctx) {
    if (!std::isfinite(value)) value = Finite(value, ctx);
    // Read back through NearestFloat, so that its handling of halfway values is part of the check.
    const double shortest = ShortestAsDouble(value);
    // Should the short form ever not read back, the exact value always does.
    if (!SameBits(NearestFloat(shortest), value)) return Json(static_cast<double>(value));
    return Json(shortest);
}

Json WriteDouble(double value, WriteContext& ctx) {
    if (!std::isfinite(value)) value = Finite(value, ctx);
    return Json(value);
}

bool ReadRecord(const TypeDescription& type, void* obj, const Json& in, ReadContext& ctx) {
    return type.Read(obj, in, ctx);
}

Json WriteRecord(const TypeDescription& type, const void* obj, WriteContext& ctx) {
    return type.Write(obj, ctx);
}

}  // namespace reflect_detail

bool FieldCodec<bool>::Read(bool& out, const Json& in, ReadContext& ctx) {
    // Strict on purpose of type: the numbers 0 and 1 are not taken as booleans.
    if (!in.is_boolean()) {
        reflect_detail::WrongType(ctx, "true or false", in);
        return false;
    }
    out = in.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& out, const Json& in, ReadContext& ctx) {
    if (!in.is_string()) {
        reflect_detail::WrongType(ctx, "a string", in);
        return false;
    }
    out = in.get_ref<const std::string&>();
    return true;
}

}  // namespace engine
