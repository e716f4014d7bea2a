/*
 * Keeps a slider's value inside its range and converts it to and from a 0 to 1 fraction. Setters
 * end in clamped(), but visitFields exposes the members directly, so onLoaded calls
 * setWholeNumbers to round and clamp afterwards.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float Slider::clamped(float v) const {
    // Rounding after the clamp cannot leave the range, because the ends are whole whenever whole_
    // is set.
    v = mathf::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::nearbyint(v) : v;
}

void Slider::setValue(float value) {
    if (std::isnan(value)) return;
    value_ = clamped(value);
}

void Slider::setMinValue(float minValue) {
    if (std::isnan(minValue)) return;
    min_ = whole_ ? std::nearbyint(minValue) : minValue;
    value_ = clamped(value_);
}

void Slider::setMaxValue(float maxValue) {
    if (std::isnan(maxValue)) return;
    max_ = whole_ ? std::nearbyint(maxValue) : maxValue;
    value_ = clamped(value_);
}

void Slider::setWholeNumbers(bool wholeNumbers) {
    whole_ = wholeNumbers;
    if (whole_) {
        // The ends are rounded before the value is clamped to them: 0.4 to 2.6 becomes 0 to 3.
        min_ = std::nearbyint(min_);
        max_ = std::nearbyint(max_);
    }
    value_ = clamped(value_);
}

float Slider::normalizedValue() const {
    // Equal ends would give a zero-width division. A reversed range still works: from 10 to 0,
    // value 2.5 gives 0.75.
    return min_ == max_ ? 0.0f : mathf::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) { setValue(mathf::lerpUnclamped(min_, max_, mathf::clamp01(t))); }

void Slider::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("minValue", typeOf<float>(), &min_);
    v.field("maxValue", typeOf<float>(), &max_);
    v.field("wholeNumbers", typeOf<bool>(), &whole_);
    v.field("value", typeOf<float>(), &value_);
    v.field("backgroundColor", typeOf<Color>(), &backgroundColor);
    v.field("fillColor", typeOf<Color>(), &fillColor);
}

}  // namespace engine
