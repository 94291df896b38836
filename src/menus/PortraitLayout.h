#pragma once
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Where a menu's piece goes on a screen held upright (taller than wide), so the cards, the level
// grid and the buttons use the room there is instead of a strip across the middle: the values set
// here replace its rect's (the reference resolution of a canvas on its object, the picture of its
// image: a tall board drawn for it rather than a wide one stretched, the size of its text) while
// the screen is upright,
// and what the scene gave comes back when it is turned. A value left unset keeps the scene's.
class PortraitLayout : public engine::Component {
public:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    engine::Vector2 anchorMin{kUnset, kUnset};
    engine::Vector2 anchorMax{kUnset, kUnset};
    engine::Vector2 anchoredPosition{kUnset, kUnset};
    engine::Vector2 sizeDelta{kUnset, kUnset};
    engine::Vector2 referenceResolution{kUnset, kUnset};
    std::string sprite;
    int fontSize = 0;  // 0: the scene's

    void Awake() override;
    void Update() override;  // follows a turn or a resize of the window

    static bool Upright();  // the screen is taller than it is wide

private:
    struct Values {
        engine::Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, referenceResolution;
        std::string sprite;
        int fontSize = 0;
    };
    void Apply(bool upright);

    Values scene_{};
    std::optional<bool> upright_;
};
