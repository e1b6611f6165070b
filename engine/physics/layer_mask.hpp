#pragma once
// Layer masks and layer names. Names come from content/resources/Layers.json
// (a list of up to 32 names, index = layer) when the world has it, else the
// server's defaults ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflect/field_codec.hpp"

namespace engine {

class World;

/// One bit per layer. Converts to and from int like the classic type.
struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int bits) : value(bits) {}  // NOLINT: implicit, as masks are passed as ints
    operator int() const { return value; }  // NOLINT

    /// -1 when no layer has that name. Uses World::Current() (the defaults without a world).
    static int NameToLayer(std::string_view name);
    static int NameToLayer(World& world, std::string_view name);
    /// Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    static std::string LayerToName(World& world, int layer);
    /// The layers named; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

/// Scene data writes a mask as its number; {"value": n} and a list of layer names also read.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(LayerMask& out, const Json& in, ReadContext& ctx);
    static Json Write(const LayerMask& value, WriteContext& ctx);
};

}  // namespace engine
