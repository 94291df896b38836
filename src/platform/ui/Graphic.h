#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Something the UI draws in its object's rect transform. Only graphics are hit by pointers: a
// graphic with raycastTarget on catches touches over its rect (even a fully transparent one).
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;
};

}  // namespace engine
