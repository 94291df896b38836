#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

// A picture filling its rect, tinted by color.
class Image : public Graphic {
public:
    std::string sprite;  // picture path under the content's art; empty draws a plain rectangle
};

}  // namespace engine
