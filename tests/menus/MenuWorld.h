#pragma once
// Menu scenes written inline, each with the sound service (steady tones, told apart by pitch,
// heard through the loopback device) and a menu hub, in a world with input, UI events and the
// game's component types, and a data folder of its own for the progress file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "../platform/input/QueuedInput.h"
#include "app/Game.h"
#include "audio/ListeningWorld.h"
#include "audio/SoundManager.h"
#include "menus/UIManager.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/EventSystem.h"
#include "progress/UserData.h"
#include "support/TempDir.h"

namespace menu_test {

using namespace engine;
using nlohmann::json;

class MenuWorld : public audio_test::ListeningWorld {
protected:
    // The services start afresh in the sound tests' world; the progress file goes to this folder.
    MenuWorld() {
        Log::Clear();
        Application::SetPersistentDataPath(data.path());
        UserData::instance = nullptr;
        SoundManager::instance = {};
        PrepareGameContent();
        Resources::SetLoader<const AudioClip>(&audio_test::ClipFromName);
        world.AddSystem(inputSystem);
        world.AddSystem(events);
    }
    ~MenuWorld() override {
        PlayerPrefs::Close();
        Resources::Clear();
        UserData::instance = nullptr;
        SoundManager::instance = {};
    }
    // A menu scene: the sound service, a hub and `objects`.
    static SceneEntry Menu(const std::string& name, json objects = json::array()) {
        return {name, [name, objects](World& w) {
                    json all = json::array({audio_test::SoundService({{"buttonSound", "tone:1000:0.3"}, {"slideSound", "tone:1500:0.3"}}),
                                            {{"name", "UIManager"}, {"tag", "UIManager"}, {"components", {{{"type", "UIManager"}}}}}});
                    for (const json& o : objects) all.push_back(o);
                    ContentLoader::BuildScene(w, json{{"objects", all}}, name + ".json");
                }};
    }
    // A level scene: no hub, only its own copy of the sound service.
    static SceneEntry Level(const std::string& name) {
        return {name, [name](World& w) {
                    ContentLoader::BuildScene(w, json{{"objects", {audio_test::SoundService({})}}}, name + ".json");
                }};
    }
    void SetBuild(std::vector<SceneEntry> scenes) { world.scenes().SetBuildScenes(std::move(scenes)); }
    void Open(const std::string& scene) {
        world.scenes().LoadSceneNow(scene);
        Frames(1);
    }
    void Frames(int n, std::function<void(InputState&)> input = {}) {
        for (int i = 0; i < n; ++i) {
            if (input && i == 0) this->input.Next(input);
            world.Frame(1.0f / 60);
        }
    }
    UIManager& Hub() { return *world.FindObjectOfType<UIManager>(); }
    std::string Scene() { return world.scenes().activeSceneName(); }

    test_support::TempDir data{"menu-world"};
    engine::testing::QueuedInput input;
    InputSystem inputSystem{input};
    EventSystem events;
};

}  // namespace menu_test
