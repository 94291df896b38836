#pragma once
#include "platform/core/Component.h"

namespace engine {

class RenderTexture;

// A full-screen step after a camera has drawn, a component on the camera's object. Every frame
// each enabled pass, in component order, gets the picture so far (source) and a picture to fill
// (destination), whose result goes on to the next pass or to the screen. A pass that draws
// nothing into destination passes the picture through unchanged; a disabled pass is not called.
class ScreenPass : public Component {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
