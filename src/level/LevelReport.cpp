/*
 * Sums up the running level as JSON by looking up its finish line, pause button and bone counter
 * in the world; it changes nothing there.
 */
#include "level/LevelReport.h"

#include "level/BoneManager.h"
#include "level/LevelEnd.h"
#include "level/PauseButton.h"
#include "platform/core/World.h"

using namespace engine;

nlohmann::json LevelReport(World& world) {
    auto* finish = world.FindObjectOfType<LevelEnd>();
    if (!finish) return nullptr;
    auto* pause = world.FindObjectOfType<PauseButton>();
    auto* bones = world.FindObjectOfType<BoneManager>();
    // The order matters: finished() stays true once the panel is up, so completed() must be tested
    // first. Five seconds after the crossing this gives "celebrating", after 11.3 "completed".
    const char* state = finish->completed()            ? "completed"
                        : finish->finished()           ? "celebrating"
                        : pause && pause->paused()     ? "paused"
                                                       : "playing";
    nlohmann::json level = {{"state", state},
                            {"coinsCollected", bones ? bones->coinsCollected : 0},
                            {"baloonsPopped", bones ? bones->baloonsPopped() : 0},
                            {"finishedAt", nullptr}};
    if (finish->finishedAt()) level["finishedAt"] = *finish->finishedAt();
    return level;
}
