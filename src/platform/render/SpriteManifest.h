#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {

// Pivots and pixels per unit of the pictures listed in <assets>/art/manifest.json, read once.
class SpriteManifest {
public:
    struct Entry {
        Vector2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100;
        bool tiled = false;  // drawn repeated side by side ("tiling" in the manifest): its texture wraps
        bool tiledVertically = false;  // and one above the other ("tiling": "both")
    };
    // The listed values, or the defaults (the manifest's own pixelsPerUnit when it has one).
    static Entry Find(const std::string& path);
    // Read again on the next Find (the assets folder changed).
    static void Forget();
};

}  // namespace engine
