#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;

// Shows what lies under its object only inside the object's rect, and lets pointers hit it only
// there: the paged scroller's window, past whose edges the other pages are neither seen nor
// tapped. Masks inside masks clip to the overlap of their rects.
class RectMask2D : public Component {
public:
    // The clip of the object's children: `outer` (the clip the object itself is under) narrowed by
    // its own rect when it carries an enabled mask. Empty means nothing clips.
    static std::optional<Rect> ClipForChildren(const GameObject& o, const std::optional<Rect>& outer);
};

}  // namespace engine
