/*
 * Moves whole objects to and from JSON through the type-erased functions of their fields. The
 * constructor drops repeated names, and Write relies on that when it appends members without a
 * search. Read walks the fields rather than the JSON members, so the order of the members does not
 * matter.
 */
#include "engine/reflect/type_description.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/log.hpp"

namespace engine {

TypeDescription::TypeDescription(std::string name, std::vector<FieldInfo> fields) : _name(std::move(name)) {
    _fields.reserve(fields.size());
    for (FieldInfo& f : fields) {
        if (Find(f.name)) {
            LogError("Type '{}' describes the field '{}' twice; the later one is ignored", _name, f.name);
            continue;
        }
        _fields.push_back(std::move(f));
    }
}

const FieldInfo* TypeDescription::Find(std::string_view name) const {
    for (const FieldInfo& f : _fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

bool TypeDescription::Read(void* obj, const Json& in, ReadContext& ctx) const {
    if (!in.is_object()) {
        reflect_detail::WrongType(ctx, "an object", in);
        return false;
    }
    const auto& members = in.get_ref<const Json::object_t&>();
    const auto first = members.begin();
    const std::size_t count = members.size();
    // Files are usually written in field order, so the next member is tried first.
    std::size_t next = 0;
    for (const FieldInfo& f : _fields) {
        for (std::size_t k = 0; k < count; ++k) {
            // The search goes round once from next: with count 3 and next 2 it tries 2, 0, 1.
            // After a match on the last member next equals count, and this wraps it to 0.
            std::size_t i = next + k;
            if (i >= count) i -= count;
            if (first[static_cast<std::ptrdiff_t>(i)].first != f.name) continue;
            auto scope = ctx.EnterMember(f.name);
            // The result is dropped on purpose, so one bad field does not stop the others. The
            // scope above keeps the name on the path during the call.
            f.read(obj, first[static_cast<std::ptrdiff_t>(i)].second, ctx);
            next = i + 1;
            break;
        }
    }
    return true;
}

Json TypeDescription::Write(const void* obj, WriteContext& ctx) const {
    Json out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(_fields.size());
    // Names are unique (checked when built), so members are appended unchecked.
    for (const FieldInfo& f : _fields) {
        auto scope = ctx.EnterMember(f.name);
        members.emplace_back(f.name, f.write(obj, ctx));
    }
    return out;
}

namespace reflect_detail {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace reflect_detail

}  // namespace engine
