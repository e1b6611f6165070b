#pragma once
// The text label of an object, whichever kind it carries: the styled label
// (RichText) when there is one, else the plain label (Text).
#include <string>

namespace engine {
class GameObject;
class TextGraphic;
}  // namespace engine

namespace game {

class LabelText {
public:
    /// Null when the object carries no label.
    static engine::TextGraphic* Find(engine::GameObject& go);
    /// "" without a label.
    static std::string Get(engine::GameObject& go);
    /// False (nothing changed) without a label.
    static bool Set(engine::GameObject& go, std::string text);
    /// Puts `richFont` on a styled label or `plainFont` on a plain one; false without a label.
    static bool SetFont(engine::GameObject& go, const std::string& richFont, const std::string& plainFont);
};

}  // namespace game
