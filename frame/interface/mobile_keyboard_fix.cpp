/*
 * Keeps one keyboard request in static state and lets a watcher component poll it. ShowSKeyboard
 * stores the record with its callback and creates the watcher; after Finish or Cancel, the
 * watcher's next Update hands over the text and destroys its object. A second request leaves two
 * watchers on one record: the first to find it closed answers, and the other finds no record and
 * goes.
 */
#include "frame/interface/mobile_keyboard_fix.hpp"

#include <utility>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/util/text.hpp"

namespace game {
namespace {
struct KeyboardState {
    std::shared_ptr<MobileKeyboardFix::TouchKeyboard> tskeyboard;
    std::function<void(std::string)> callback;
};
engine::ResettableStatic<KeyboardState> gState;
}  // namespace

// The limit counts code points, not bytes: with a limit of 3, "привет" becomes "при", which is six
// bytes. A limit of zero or less cuts nothing.
void MobileKeyboardFix::TouchKeyboard::Finish(std::string entered) {
    if (characterLimit > 0) {
        std::u32string wide = engine::ToUtf32(entered);
        if (wide.size() > static_cast<std::size_t>(characterLimit)) {
            wide.resize(static_cast<std::size_t>(characterLimit));
            entered = engine::ToUtf8(wide);
        }
    }
    text = std::move(entered);
    status = Status::Done;
}

// The static state owns the record, so the pointer is good only until the request is answered or
// replaced.
MobileKeyboardFix::TouchKeyboard* MobileKeyboardFix::OpenKeyboard() { return gState->tskeyboard.get(); }

void MobileKeyboardFix::ShowSKeyboard(std::string _text, std::function<void(std::string)> _callback,
                                      int charCountLimit) {
    // Checked before the state is touched, so a failed request leaves an earlier one in place; its
    // own callback isn't called.
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("MobileKeyboardFix: no live world to open the keyboard in");
        return;
    }
    auto keyboard = std::make_shared<TouchKeyboard>();
    keyboard->text = std::move(_text);
    keyboard->characterLimit = charCountLimit;
    gState->tskeyboard = std::move(keyboard);
    gState->callback = std::move(_callback);
    world->CreateObject("MobileKeyboardFix")->AddComponent<MobileKeyboardFix>();
}

void MobileKeyboardFix::Update() {
    KeyboardState& s = *gState;
    if (!s.tskeyboard) {
        // Replaced and already answered by another watcher.
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    if (s.tskeyboard->status == Status::Visible) return;
    // Done and Canceled are treated alike: after Cancel the callback gets whatever text the record
    // holds.
    std::string text = s.tskeyboard->text;
    std::function<void(std::string)> callback = std::move(s.callback);
    // The state is cleared before the callback runs, so the callback may open a new keyboard;
    // clearing it afterwards would wipe that new request.
    s.tskeyboard.reset();
    s.callback = nullptr;
    if (callback) callback(std::move(text));
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
