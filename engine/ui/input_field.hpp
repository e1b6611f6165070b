#pragma once
// A one-line (or multi-line) text entry. Selecting it (a click, Select(),
// ActivateInputField()) focuses it; while focused and selected it types the
// text of world.Input().InputString() each frame. Backspace deletes, Return
// ends editing on single-line fields (raising onSubmit, then onEndEdit),
// Escape ends it and restores the text it had when focus began. Losing the
// selection ends editing too. Lengths count code points.
#include <string>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class TextGraphic;

class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    /// Shows the text (masked for passwords and pins).
    Handle<TextGraphic> textComponent;
    /// Shown while the text is empty.
    Handle<Graphic> placeholder;
    /// What a field holds unless its scene says otherwise: everything typed is
    /// kept, shown and filtered each edit, so an unbounded paste costs every frame.
    static constexpr int kDefaultCharacterLimit = 1000;
    /// In code points; 0 (set explicitly) means no limit.
    int characterLimit = kDefaultCharacterLimit;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    char32_t asteriskChar = U'*';

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSubmit;
    UiEvent<std::string> onSelect;
    UiEvent<std::string> onDeselect;

    const std::string& GetText() const { return _text; }
    /// Replaces the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return _focused; }
    /// Selects the field and starts editing.
    void ActivateInputField();
    /// Ends editing (raises onEndEdit); the selection stays.
    void DeactivateInputField();
    /// Code points before the caret.
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int p);

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<InputField>& t);

private:
    /// False when `c` may not go into the text at `position` under the content type.
    bool Accepts(char32_t c, const std::u32string& text, std::size_t position) const;
    void Insert(char32_t c);
    void Backspace();
    void Changed(bool notify);
    void UpdateLabel();

    std::string _text;
    std::string _originalText;
    bool _focused = false;
    int _caret = 0;
};

}  // namespace engine
