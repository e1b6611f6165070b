#pragma once
// How getting in and out of a car behaves (content: resources/Kobal_EnterExitSettings.json),
// read once on first use and kept for the session.
#include <string_view>

#include "engine/reflect/type_description.hpp"

namespace game {

struct Kobal_EnterExitSettings {
    static constexpr std::string_view kAssetName = "Kobal_EnterExitSettings";

    /// With startStopEngine, whether a car the player leaves may keep running. Getting out
    /// always stops the engine (an empty car never runs on), so this only keeps a stop.
    bool keepEnginesAlive = true;
    /// Getting in starts the engine (through its start gate); getting out stops it.
    bool startStopEngine = true;
    /// km/h; above it (either way) the player can neither get in nor get out.
    float enterExitSpeedLimit = 20.0f;
    /// The on-screen character controls are used instead of the keyboard.
    bool mobileController = false;

    /// The session's settings; built-in defaults (and one logged warning) when the asset is
    /// missing or unreadable.
    static Kobal_EnterExitSettings& Get();

    static void Describe(engine::TypeBuilder<Kobal_EnterExitSettings>& t) {
        t.Field("keepEnginesAlive", &Kobal_EnterExitSettings::keepEnginesAlive);
        t.Field("startStopEngine", &Kobal_EnterExitSettings::startStopEngine);
        t.Field("enterExitSpeedLimit", &Kobal_EnterExitSettings::enterExitSpeedLimit);
        t.Field("mobileController", &Kobal_EnterExitSettings::mobileController);
    }
};

}  // namespace game
