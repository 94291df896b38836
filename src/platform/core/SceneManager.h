#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// The build's ordered scene list. A load takes effect at the end of the frame.
struct SceneEntry {
    std::string name;
    std::function<void(World&)> build;  // creates the scene's objects
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    void SetBuildScenes(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
    const std::vector<SceneEntry>& buildScenes() const { return scenes_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    int BuildIndexOf(const std::string& name) const;

    // Requests a load at the end of this frame; false (with a log line) for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Loads at once: for the program's first scene and for tests.
    bool LoadSceneNow(const std::string& name);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }
    bool loadPending() const { return pending_.has_value(); }
    // Every scene loaded so far, in order (a scene loaded again appears again).
    const std::vector<std::string>& history() const { return history_; }

private:
    friend class World;
    void ApplyPending();
    void Load(int index);

    World& world_;
    std::vector<SceneEntry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::optional<int> pending_;
    std::vector<std::string> history_;
};

}  // namespace engine
