#pragma once
// Records to and from JSON text, for the game's stored data (key-value store
// entries, JSON files). A record is any type with a static Describe (see
// engine/reflect/type_description.hpp); its text is always a JSON object.
// Nothing here throws: failures are logged and reported by the return value.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/json.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class JsonUtility {
public:
    /// Compact text, or with pretty an indent of four spaces per level.
    template <Described T>
    static std::string ToJson(const T& record, bool pretty = false);

    /// Fills the existing record from the object in `text`: members missing
    /// from the text keep their values, unknown ones are ignored, and a member
    /// of the wrong kind is logged (naming `source`, the type and the field)
    /// while the rest still loads; all of that returns true. Malformed text or
    /// a top level other than an object: false, logged with an excerpt of the
    /// text, the record untouched. `source` (file name, store key) is for messages.
    template <Described T>
    static bool FromJsonOverwrite(std::string_view text, T& record, std::string_view source = {});

    /// A default-constructed T overwritten from `text`; nullopt when that fails.
    template <Described T>
    static std::optional<T> FromJson(std::string_view text, std::string_view source = {});

    /// The same, on an already parsed value.
    template <Described T>
    static Json ToValue(const T& record);
    template <Described T>
    static bool FromValueOverwrite(const Json& value, T& record, std::string_view source = {});

    /// Any JSON value; nullopt (logged, with an excerpt) on malformed text or
    /// text nested deeper than kMaxDepth.
    static std::optional<Json> Parse(std::string_view text, std::string_view source = {});
    /// Nesting (arrays and objects inside each other) that text from outside may
    /// have: deeper data would exhaust the stack in the recursive steps that
    /// follow a parse (copying, writing, records that contain themselves).
    static constexpr int kMaxDepth = 256;
    /// Whether `text` opens more than `limit` arrays or objects inside each other
    /// (brackets inside strings do not count). One pass, no allocation.
    static bool NestsDeeperThan(std::string_view text, int limit);

    /// Invalid UTF-8 in strings is written as U+FFFD rather than failing.
    static std::string Dump(const Json& value, bool pretty = false);

private:
    static void LogException(std::string_view what, std::string_view typeName, const std::exception& e);
    static bool CheckObject(const Json& value, std::string_view text, std::string_view source);
};

template <Described T>
Json JsonUtility::ToValue(const T& record) {
    const TypeDescription& type = DescribeType<T>();
    try {
        WriteContext ctx({}, type.Name());
        return type.Write(&record, ctx);
    } catch (const std::exception& e) {
        LogException("written", type.Name(), e);
        return Json::object();
    }
}

template <Described T>
std::string JsonUtility::ToJson(const T& record, bool pretty) {
    return Dump(ToValue(record), pretty);
}

template <Described T>
bool JsonUtility::FromValueOverwrite(const Json& value, T& record, std::string_view source) {
    const TypeDescription& type = DescribeType<T>();
    if (!CheckObject(value, {}, source)) return false;
    try {
        ReadContext ctx(source, type.Name());
        return type.Read(&record, value, ctx);
    } catch (const std::exception& e) {
        // Only a codec from outside the engine can get here; the record may be part-read.
        LogException("read", type.Name(), e);
        return false;
    }
}

template <Described T>
bool JsonUtility::FromJsonOverwrite(std::string_view text, T& record, std::string_view source) {
    std::optional<Json> value = Parse(text, source);
    if (!value || !CheckObject(*value, text, source)) return false;
    return FromValueOverwrite(*value, record, source);
}

template <Described T>
std::optional<T> JsonUtility::FromJson(std::string_view text, std::string_view source) {
    std::optional<T> record(std::in_place);
    if (!FromJsonOverwrite(text, *record, source)) return std::nullopt;
    return record;
}

}  // namespace engine
