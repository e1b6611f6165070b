#pragma once
// Opens web addresses through the desktop's URL opener (SDL_OpenURL: on Linux
// it starts xdg-open with the address as its only argument, no shell between).
// The engine's UrlOpener has already checked that the address is http(s).
#include <string>

#include "engine/core/url_opener.hpp"

namespace frontend {

class SdlUrlBackend final : public engine::IUrlBackend {
public:
    bool Open(const std::string& url) override;
};

}  // namespace frontend
