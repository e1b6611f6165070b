#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

enum class PostProcessAntialiasing { None = 0, FXAA = 1, SMAA = 2, TAA = 3 };

/// On a camera's object: the camera applies the volumes of these layers while enabled.
class PostProcessLayer final : public Component {
public:
    std::uint32_t volumeLayerMask = 0xFFFFFFFFu;
    PostProcessAntialiasing antialiasing = PostProcessAntialiasing::None;

    static void Describe(TypeBuilder<PostProcessLayer>& t) {
        t.Field("volumeLayerMask", &PostProcessLayer::volumeLayerMask);
        t.Field("antialiasing", &PostProcessLayer::antialiasing);
    }
};

/// On a camera's object: lens flares of lights are drawn for this camera while enabled.
class FlareLayer final : public Component {};

}  // namespace engine
