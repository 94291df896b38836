/*
 * Works out how many pixels one canvas unit takes and derives the canvas's size, its coordinate
 * space and its driven transform from that. The factor is cached with its inputs, so a changed
 * screen or setting is noticed at the next request without any notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace engine {

float Canvas::scaleFactor() const {
    const Factor now{Screen::width(), Screen::height(), scaleMode, referenceResolution, matchWidthOrHeight, screenMatchMode, constantScaleFactor};
    // The comparison leaves out the cached value itself, which in the fresh key is only the
    // default.
    if (!(now == factor_)) {
        factor_ = now;
        factor_.value = WorkOutScaleFactor();
    }
    return factor_.value;
}

float Canvas::WorkOutScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float widthScale = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float heightScale = static_cast<float>(Screen::height()) / referenceResolution.y;
    // The smaller scale leaves at least the reference size in both directions: 2560 by 720 against
    // 1280 by 720 gives a factor of 1 and a canvas of 2560 by 720 units.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(widthScale, heightScale);
    // Blending exponents yields a geometric mean: scales 2 and 1 at 0.5 give about 1.41, not 1.5.
    return std::exp2(Mathf::Lerp(std::log2(widthScale), std::log2(heightScale), matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

UiSpace Canvas::space() const {
    float s = scaleFactor();
    Vector2 units = size();
    return {{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2},
            {s, s},
            {-units.x / 2, -units.y / 2, units.x, units.y}};
}

void Canvas::Sync() {
    UiSpace sp = space();
    Transform& t = transform();
    Vector3 p = t.position();
    // Only x and y are driven, so the existing z is kept, and nothing is written when the
    // transform already matches.
    if (p.x != sp.origin.x || p.y != sp.origin.y) t.SetPosition({sp.origin.x, sp.origin.y, p.z});
    Vector3 scale{sp.scale.x, sp.scale.y, 1};
    if (t.localScale() != scale) t.SetLocalScale(scale);
}

}  // namespace engine
