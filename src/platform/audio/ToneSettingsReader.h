#pragma once
#include <string_view>

#include "platform/audio/SoundRecipe.h"

namespace engine {

// Applies one key=value of a recipe to a tone. False when the key is not a tone setting;
// throws ValueError when the value is wrong for the key.
bool ApplyToneSetting(ToneSettings& tone, std::string_view key, std::string_view value);

// The setting names, for "unknown setting" messages.
std::string_view ToneSettingNames();

}  // namespace engine
