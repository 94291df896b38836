/*
 * Switches a menu piece between the layout its scene gave it and the upright values set on it.
 * Awake records the scene's values before the first Apply overwrites them, and Update applies
 * again only when the orientation differs from the one last applied. Apply takes its fallbacks
 * from that record, not from the live components, so repeated turns bring back exactly the same
 * layout.
 */
#include "menus/PortraitLayout.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// One NaN axis drops the whole pair: an upright value of {NaN, 40} gives both of the scene's
// numbers.
Vector2 Chosen(Vector2 upright, Vector2 scene, bool isUpright) {
    return isUpright && !std::isnan(upright.x) && !std::isnan(upright.y) ? upright : scene;
}
}  // namespace

bool PortraitLayout::Upright() { return Screen::height() > Screen::width(); }

void PortraitLayout::Awake() {
    if (auto* rt = GetComponent<RectTransform>()) scene_ = {rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta, {}, {}, 0};
    if (auto* canvas = GetComponent<Canvas>()) scene_.referenceResolution = canvas->referenceResolution;
    if (auto* image = GetComponent<Image>()) scene_.sprite = image->sprite;
    if (auto* text = GetComponent<Text>()) scene_.fontSize = text->fontSize;
    Apply(Upright());
}

void PortraitLayout::Update() {
    // An empty upright_ differs from both true and false, so a first comparison would also apply.
    if (Upright() != upright_) Apply(Upright());
}

void PortraitLayout::Apply(bool upright) {
    upright_ = upright;
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->anchorMin = Chosen(anchorMin, scene_.anchorMin, upright);
        rt->anchorMax = Chosen(anchorMax, scene_.anchorMax, upright);
        rt->anchoredPosition = Chosen(anchoredPosition, scene_.anchoredPosition, upright);
        rt->sizeDelta = Chosen(sizeDelta, scene_.sizeDelta, upright);
    }
    if (auto* canvas = GetComponent<Canvas>())
        canvas->referenceResolution = Chosen(referenceResolution, scene_.referenceResolution, upright);
    if (auto* image = GetComponent<Image>()) image->sprite = upright && !sprite.empty() ? sprite : scene_.sprite;
    if (auto* text = GetComponent<Text>()) text->fontSize = upright && fontSize > 0 ? fontSize : scene_.fontSize;
}
