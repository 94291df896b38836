#pragma once
#include <string>
#include <string_view>

#include "platform/audio/SoundRecipe.h"

namespace engine {

// Reads a recipe (the format is described in content/sounds/README.md). sourceName is
// used in error messages and, unless the recipe sets a seed, to seed its randomness.
// Throws SoundRecipeError naming sourceName and the line.
SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& sourceName);

}  // namespace engine
