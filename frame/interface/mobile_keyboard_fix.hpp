#pragma once
// The bridge to the device's own touch keyboard: a request opens it and a
// watcher object hands the entered text to the callback once it is done or
// cancelled (also on cancel), then removes itself. One keyboard at a time; a
// second request replaces the record of the first.
//
// This engine has no device keyboard of its own: the request is kept as an
// open TouchKeyboard record that a platform front end fills in and closes
// (Finish/Cancel); until one does, the watcher keeps waiting.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"

namespace game {

class MobileKeyboardFix final : public engine::Component {
public:
    enum class Status { Visible, Done, Canceled };

    struct TouchKeyboard {
        std::string text;
        /// 0: no limit; code points.
        int characterLimit = 0;
        Status status = Status::Visible;

        /// The player typed `entered` (cut to the limit) and confirmed it.
        void Finish(std::string entered);
        void Cancel() { status = Status::Canceled; }
    };

    /// Opens the keyboard with `_text`; `_callback` receives its text when it closes.
    static void ShowSKeyboard(std::string _text, std::function<void(std::string)> _callback, int charCountLimit);
    /// The open keyboard; null when none is open.
    static TouchKeyboard* OpenKeyboard();

    void Update() override;
};

}  // namespace game
