/*
 * Hands the address to SDL_OpenURL and logs the outcome; success means the request was launched,
 * not that a page loaded.
 */
#include "app/sdl_url.hpp"

#include <SDL.h>

#include "engine/base/log.hpp"

namespace frontend {

bool SdlUrlBackend::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::LogWarning("Open URL: the desktop could not open the address: {}", SDL_GetError());
        return false;
    }
    engine::LogInfo("Open URL: {}", url);
    return true;
}

}  // namespace frontend
