/*
 * Stores the text as UTF-8 but edits it as decoded code points, so the limit and backspace work on
 * characters. Text from code passes through SetTextChecked and is announced at most once; typed
 * text passes through SetTextFromInput and is announced character by character. Both filter with
 * Accepts and refresh the label before raising onValueChanged. A click or a selection starts the
 * edit, and every way of ending it leads to DeactivateInputField.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/core/TypeBuilder.h"
#include "engine/graphics/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine {

ENGINE_REGISTER(InputField, "engine.InputField")

namespace {

std::string Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) utf8::Append(out, c);
    return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

Text* InputField::textComponent() const { return textComponent_.Get(); }

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

Graphic* InputField::placeholder() const { return placeholder_.Get(); }

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

// `text` is what stands before `c`. For decimals, "-1.5" passes, while the minus in "1-" and the
// second point in "1.5." are refused.
bool InputField::Accepts(const std::u32string& text, char32_t c) const {
    if (c == U'\n' || c == U'\r' || c == U'\t' || c == 0) return false;
    if (characterLimit_ > 0 && text.size() >= static_cast<size_t>(characterLimit_)) return false;
    switch (contentType_) {
        case ContentType::IntegerNumber:
        case ContentType::Pin: return IsDigit(c) || (c == U'-' && text.empty());
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && text.empty()) || (c == U'.' && text.find(U'.') == std::u32string::npos);
        default: return true;
    }
}

void InputField::SetTextChecked(std::string value, bool sendCallback) {
    std::u32string kept;
    for (char32_t c : utf8::Decode(value)) {
        // Checked against what was kept so far, so refused characters use up none of the limit:
        // "1a2b34" as an integer with a limit of 3 becomes "123".
        if (Accepts(kept, c)) kept.push_back(c);
    }
    std::string checked = Encode(kept);
    // Compared after filtering: a value that filters down to the current text changes nothing and
    // raises nothing.
    if (checked == text_) return;
    text_ = std::move(checked);
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::SetTextFromInput(std::string_view typed) {
    // An event handler may destroy the field in mid-string; the handle then reads as none and the
    // loop stops.
    const Ref<InputField> self(this);
    for (char32_t c : utf8::Decode(typed)) {
        if (!self) return;
        if (c == U'\n' || c == U'\r') {
            DeactivateInputField();
            continue;
        }
        // Decoded again for each character, because the onValueChanged handler may have set
        // another text.
        std::u32string text = utf8::Decode(text_);
        if (c == U'\b') {
            if (text.empty()) continue;
            text.pop_back();
        } else if (Accepts(text, c)) {
            text.push_back(c);
        } else {
            continue;
        }
        text_ = Encode(text);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deselects or disables the field does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Update() {
    if (!focused_) return;
    if (!Input::inputString().empty()) SetTextFromInput(Input::inputString());
    // Return may have arrived as a typed character too, in which case the edit is over already.
    if (focused_ && (Input::GetKeyDown(KeyCode::Return))) DeactivateInputField();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) label->SetText(text_);
    // The placeholder shows only while the text is empty.
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit, so the field does not come back focused when enabled again.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Bind(TypeBuilder<InputField>& b) {
    b.Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_)
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
    b.Method("set_text", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine
