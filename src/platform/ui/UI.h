#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class World;

// Queries over the UI of the current world.
class UI {
public:
    // Every object under a screen point with an active, enabled graphic that is a raycast target,
    // topmost first: canvases by sortingOrder (higher first), inside a canvas later siblings and
    // deeper children first (they are drawn over earlier ones). Only UI under an active canvas is hit,
    // and under a RectMask2D only inside the mask's rect.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

    // The active object of that name that has a rect transform, the first whose centre a finger can
    // reach (on the screen, inside its masks: the page shown of a scroller) or else the first.
    static GameObject* FindActive(const std::string& name);
    // Its screen-rect centre: the resolver that scripted input uses for "ui:NAME".
    static std::optional<Vector2> ScreenCentreOf(const std::string& name);

    // Brings every active canvas and rect transform's Transform in step with its layout.
    static void LayOut(World& world);
};

}  // namespace engine
