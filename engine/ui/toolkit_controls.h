#pragma once
// The toolkit's controls: labels, buttons and toggles (see visual_element.h).

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/visual_element.h"

namespace engine::toolkit {

// Style-class names the toolkit gives the labels of its fields; an element that carries them looks
// like the label of a field.
namespace FieldClasses {
inline constexpr const char* baseFieldLabel = "toolkit-base-field__label";
inline constexpr const char* textFieldLabel = "toolkit-base-text-field__label";
inline constexpr const char* floatFieldLabel = "toolkit-float-field__label";
// A label that drags the field's number when the pointer drags it.
inline constexpr const char* labelWithDragger = "toolkit-base-field__label--with-dragger";
}  // namespace FieldClasses

class Label : public VisualElement {
public:
    explicit Label(std::string labelText = {}, std::string elementName = {})
        : VisualElement(std::move(elementName)), text(std::move(labelText)) {}
    std::string text;
};

class Button : public VisualElement {
public:
    explicit Button(std::string labelText = {}, std::string elementName = {})
        : VisualElement(std::move(elementName)), text(std::move(labelText)) {}
    std::string text;
    void onClicked(std::function<void()> callback) { clicked_.push_back(std::move(callback)); }
    // What a click does: runs the click callbacks in order.
    void click();

private:
    std::vector<std::function<void()>> clicked_;
};

class Toggle : public VisualElement {
public:
    explicit Toggle(std::string labelText = {}, std::string elementName = {})
        : VisualElement(std::move(elementName)), label(std::move(labelText)) {}
    std::string label;
    bool value() const { return value_; }
    // Changes the value; the change callbacks run (with the new value) only when it differs.
    void setValue(bool value);
    void setValueWithoutNotify(bool value) { value_ = value; }
    void onValueChanged(std::function<void(bool)> callback) { changed_.push_back(std::move(callback)); }

private:
    bool value_ = false;
    std::vector<std::function<void(bool)>> changed_;
};

}  // namespace engine::toolkit
