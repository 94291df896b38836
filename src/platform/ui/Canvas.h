#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiSpace.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is constantScaleFactor pixels
    ScaleWithScreenSize,  // the reference resolution is stretched to the screen
};

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // follows the screen's width, its height, or a blend (matchWidthOrHeight)
    Expand,              // never smaller than the reference resolution: a layout made for it fits any screen
};

// The root of a screen-space UI: it covers the whole screen and sets how large one UI unit is.
// Canvases are root objects; their transform is driven (centre of the screen, scaled by the scale
// factor) so that world positions of UI objects read as screen pixels.
class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 follows the screen's width, 1 its height, between blends them (on a log scale, so a
    // screen twice as wide and half as tall as the reference keeps a factor of 1 at 0.5).
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float constantScaleFactor = 1;
    int sortingOrder = 0;  // higher canvases are drawn over lower ones and hit first

    float scaleFactor() const;
    Vector2 size() const;  // in canvas units
    UiSpace space() const;
    void Sync();  // puts the transform where the canvas is

    void OnEnable() override { Sync(); }

private:
    // The factor as last worked out and what it was worked out from: the layout asks for it for
    // every rect twice a frame, and the screen and the settings seldom change.
    struct Factor {
        int width = -1, height = -1;
        CanvasScaleMode scaleMode{};
        Vector2 referenceResolution;
        float matchWidthOrHeight = 0;
        ScreenMatchMode screenMatchMode{};
        float constantScaleFactor = 0;
        float value = 1;
        bool operator==(const Factor& o) const {
            return width == o.width && height == o.height && scaleMode == o.scaleMode && referenceResolution == o.referenceResolution &&
                   matchWidthOrHeight == o.matchWidthOrHeight && screenMatchMode == o.screenMatchMode &&
                   constantScaleFactor == o.constantScaleFactor;
        }
    };
    float WorkOutScaleFactor() const;
    mutable Factor factor_;
};

}  // namespace engine
