#pragma once
// A one-line text the player types. A press selects and focuses the field; while focused,
// the frame's typed characters (Input::inputString) are added at the end, a backspace
// removes the last character, and return (typed or pressed) ends the edit. Losing the
// selection or focus ends it too, raising onEndEdit with the text.
//
// Every character is checked against the content type (number types take digits, a
// leading minus and, for decimals, one point; the others take anything but line breaks)
// and the character limit (0 for none, counted in characters, not bytes). The limit and the
// checks apply to text set from code as well; a changed limit leaves the current text as
// it is. onValueChanged is raised with the text after each change.
#include <string>
#include <string_view>

#include "engine/events/InspectorEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
    ENGINE_OBJECT(InputField, Selectable)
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
        Custom = 9
    };

    const std::string& text() const { return text_; }
    void SetText(std::string value) { SetTextChecked(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { SetTextChecked(std::move(value), false); }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value) { characterLimit_ = value < 0 ? 0 : value; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType value) { contentType_ = value; }
    Text* textComponent() const;
    void SetTextComponent(Text* text);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Characters as the player types them at the end of the text, focused or not.
    void SetTextFromInput(std::string_view typed);

    InspectorEvent<std::string> onValueChanged;
    InspectorEvent<std::string> onEndEdit;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void Bind(TypeBuilder<InputField>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetTextChecked(std::string value, bool sendCallback);
    // Whether `c` may follow `text`.
    bool Accepts(const std::u32string& text, char32_t c) const;
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace engine
