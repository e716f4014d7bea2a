/*
 * Provides named colours as functions that pass 0 to 255 channel numbers to one private helper,
 * rgba, which scales them to floats. The functions return by value, so a caller can alter its
 * colour without changing the palette.
 */
#pragma once
// The fixed palette of the inspectors: each channel a whole number of 255ths.

#include "engine/math/color.h"

namespace Quillmarsh::Shared::Utility {

class QMColors {
public:
    QMColors() = delete;

    // Three equal channels make a neutral grey; 56 becomes about 0.22.
    static engine::Color InspectorBackground() { return rgba(56, 56, 56, 255); }
    static engine::Color InspectorButton() { return rgba(196, 196, 196, 255); }
    static engine::Color InspectorVariableText() { return rgba(190, 190, 190, 255); }
    static engine::Color InspectorHeaderText() { return rgba(210, 210, 210, 255); }
    static engine::Color InspectorBorder() { return rgba(36, 36, 36, 255); }
    static engine::Color TextColor() { return rgba(27, 27, 27, 255); }
    static engine::Color CustomBorder() { return rgba(26, 26, 26, 255); }
    static engine::Color EventListHeader() { return rgba(53, 53, 53, 255); }
    static engine::Color EventListBackground() { return rgba(65, 65, 65, 255); }
    static engine::Color ListViewBackground() { return rgba(70, 70, 70, 255); }
    static engine::Color ListViewHover() { return rgba(47, 47, 47, 255); }
    static engine::Color SceneHeaderBlue() { return rgba(70, 96, 124, 255); }
    static engine::Color ButtonBackground() { return rgba(88, 88, 88, 255); }
    static engine::Color ButtonText() { return rgba(238, 238, 238, 255); }
    // Alpha 125 becomes about 0.49, so this colour and HoverButtonRed are half transparent, while
    // the other entries are opaque.
    static engine::Color HoverButtonGreen() { return rgba(38, 252, 88, 125); }
    static engine::Color HoverButtonRed() { return rgba(255, 0, 0, 125); }
    static engine::Color WarningYellow() { return rgba(255, 193, 7, 255); }
    static engine::Color ReadOnlyText() { return rgba(120, 120, 120, 255); }
    static engine::Color InputFieldBackground() { return rgba(42, 42, 42, 255); }
    static engine::Color ReadOnlyBackground() { return rgba(48, 48, 48, 255); }
    static engine::Color ToolbarButtonBackground() { return rgba(60, 60, 60, 255); }
    static engine::Color ScenePlayPauseBlue() { return rgba(32, 67, 99, 255); }
    static engine::Color BrackenloomGreen() { return rgba(0, 50, 0, 255); }

private:
    // The channels are cast before dividing because integer division would turn every value from 0
    // to 254 into 0. Nothing is clamped: an argument outside 0 to 255 gives a channel outside 0 to
    // 1, so entries must stay within that range.
    static constexpr engine::Color rgba(int r, int g, int b, int a) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
};

}  // namespace Quillmarsh::Shared::Utility
