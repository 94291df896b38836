#pragma once

namespace engine {

// The sound types scene files use: the audio source. Called once at start
// by RegisterEngineComponents; a new type of this folder is registered here.
void RegisterAudioComponents();

}  // namespace engine
