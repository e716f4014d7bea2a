#pragma once
// A slider (health bars, progress bars): a value kept inside [minValue, maxValue]. Every way of
// changing the value or the range clamps the value into the range; with wholeNumbers on, the value
// and the ends of the range are rounded to the nearest whole number (halves to even). A range given
// the wrong way round (minimum above maximum) clamps between the two all the same.
//
// Drawn on a canvas as its background rectangle with the fill over its left part, as wide as the
// normalised value.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class Slider : public Behaviour {
    ENGINE_CLASS(Slider, Behaviour)
public:
    float value() const { return value_; }
    // A value that is not a number is ignored.
    void setValue(float value);
    float minValue() const { return min_; }
    void setMinValue(float minValue);
    float maxValue() const { return max_; }
    void setMaxValue(float maxValue);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool wholeNumbers);
    // The value's place in the range, 0 at the minimum and 1 at the maximum (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    Color backgroundColor{0.25f, 0.25f, 0.25f, 1};
    Color fillColor = Color::white();

    // Fields in data: "minValue", "maxValue", "wholeNumbers", "value" (clamped once loaded),
    // "backgroundColor", "fillColor".
    void visitFields(FieldVisitor& v) override;

protected:
    void onLoaded() override { setWholeNumbers(whole_); }

private:
    float clamped(float v) const;
    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine
