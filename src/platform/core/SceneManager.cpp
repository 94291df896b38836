/*
 * Resolves scenes by name or list index and switches between them. A request only stores an index
 * in pending_; ApplyPending later takes it and runs Load, so the last request of a frame wins.
 * LoadSceneNow runs Load without that wait.
 */
#include "platform/core/SceneManager.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
int IndexOrSay(const SceneManager& scenes, const std::string& name) {
    int index = scenes.BuildIndexOf(name);
    if (index < 0) Log::Write("Scene '" + Log::Excerpt(name) + "' is not in the build's scene list");
    return index;
}
}  // namespace

bool SceneManager::LoadScene(const std::string& name) {
    int index = IndexOrSay(*this, name);
    if (index < 0) return false;
    pending_ = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Write("Scene index " + std::to_string(buildIndex) + " is not in the build's scene list");
        return false;
    }
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    int index = IndexOrSay(*this, name);
    if (index < 0) return false;
    // An earlier request would otherwise replace this scene at the end of the frame.
    pending_.reset();
    Load(index);
    return true;
}

void SceneManager::ApplyPending() {
    if (!pending_) return;
    int index = *pending_;
    // Cleared before the load, so a request made while the scene builds or wakes is kept for the
    // next frame, and a scene that throws is not tried again.
    pending_.reset();
    try {
        Load(index);
    } catch (const std::exception& e) {
        Log::Write("Scene '" + scenes_[static_cast<size_t>(index)].name + "' failed to load: " + e.what());
    }
}

void SceneManager::Load(int index) {
    world_.UnloadSceneObjects();
    const SceneEntry& entry = scenes_[static_cast<size_t>(index)];
    activeName_ = entry.name;
    activeIndex_ = index;
    history_.push_back(entry.name);
    // Declared after the unload; its end wakes the new objects, once build has returned.
    World::Batch batch(world_);
    if (entry.build) entry.build(world_);
}

}  // namespace engine
