/*
 * Translates between layer names, layer numbers and bit masks, and reads and writes masks as JSON.
 * With a world, names are looked up in its physics server; without one, a fixed table of built-in
 * names answers. The public functions and the codec's list form share the same lookup, where -1
 * means no such layer and must be tested before shifting.
 */
#include "engine/physics/layer_mask.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

namespace {

// Without a world there are only the server's built-in names.
std::string_view DefaultName(int layer) {
    switch (layer) {
        case kDefaultLayer: return "Default";
        case kTransparentFXLayer: return "TransparentFX";
        case kIgnoreRaycastLayer: return "Ignore Raycast";
        case kWaterLayer: return "Water";
        case kUILayer: return "UI";
        default: return {};
    }
}

int FromName(World* world, std::string_view name) {
    if (world) return PhysicsSystem::Of(*world).Server().LayerFromName(name);
    // DefaultName gives an empty string for unnamed layers, so an empty name would otherwise match
    // the first of those.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (DefaultName(i) == name) return i;
    return -1;
}

std::string ToName(World* world, int layer) {
    if (world) return PhysicsSystem::Of(*world).Server().LayerName(layer);
    return std::string(DefaultName(layer));
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) { return FromName(World::Current(), name); }

int LayerMask::NameToLayer(World& world, std::string_view name) { return FromName(&world, name); }

std::string LayerMask::LayerToName(int layer) { return ToName(World::Current(), layer); }

std::string LayerMask::LayerToName(World& world, int layer) { return ToName(&world, layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    World* world = World::Current();
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = FromName(world, name);
        // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned so that layer 31 can use the top
        // bit.
        if (layer >= 0) mask |= 1u << layer;
        else LogError("LayerMask.GetMask: no layer is named '{}'", name);
    }
    return static_cast<int>(mask);
}

bool FieldCodec<LayerMask>::Read(LayerMask& out, const Json& in, ReadContext& ctx) {
    if (in.is_number_integer()) {
        // Masks are bit sets: 0xFFFFFFFF written unsigned reads as all layers.
        out.value = static_cast<int>(static_cast<std::uint32_t>(in.get<std::int64_t>()));
        return true;
    }
    // Unwraps by reading the inner value with the same rules, so {"value": 9} and 9 give the same
    // mask.
    if (in.is_object() && in.contains("value")) return Read(out, in["value"], ctx);
    if (in.is_array()) {
        std::uint32_t mask = 0;
        for (const Json& name : in) {
            int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
            if (layer < 0) {
                // An unknown or non-string entry is reported and skipped; the others still form
                // the mask and the read succeeds.
                ctx.Error(fmt::format("no layer is named {}", name.dump()));
                continue;
            }
            mask |= 1u << layer;
        }
        out.value = static_cast<int>(mask);
        return true;
    }
    // On this path out keeps the value it had.
    ctx.Error(fmt::format("expected a layer mask (a number or a list of layer names), got {}", in.type_name()));
    return false;
}

Json FieldCodec<LayerMask>::Write(const LayerMask& value, WriteContext&) { return Json(value.value); }

}  // namespace engine
