#pragma once
#include "platform/core/Component.h"

namespace engine {
class Button;
}
class GameplayManager;

// The level's pause button, and the wiring of both panels that share the dimming overlay: the
// pause panel (menu, replay, continue) and the completed panel (menu, replay, next). Pausing sets
// the game's time scale to 0; every way out of the level sets it back to 1 first, since the time
// scale outlives the scene. The back key pauses and resumes while the component is on (the finish
// line switches it off). On a kid-car ride there is no replay and no next level, and both menu
// buttons end the ride in the car selection.
class PauseButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelOverlay;
    engine::Ref<engine::GameObject> panelPause;
    engine::Ref<engine::Button> buttonMenu;
    engine::Ref<engine::Button> buttonReplay;
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> completedMenu;
    engine::Ref<engine::Button> completedReplay;
    engine::Ref<engine::Button> completedNext;

    void Awake() override;
    void Update() override;

    // Pauses when the overlay is hidden, resumes when it is shown.
    void TogglePanelOverlay();
    void PauseButtonClicked();

    // The pause panel is up.
    bool paused() const;

private:
    void Pause();
    void PausePanelMenu();
    void PausePanelReplay();
    void PausePanelContinue();
    void CompletedPanelMenu();
    void CompletedPanelReplay();
    void CompletedPanelNext();
    void KidCarExit();
    // The panels' ways out: the report, the time scale back at 1, the click, and the scene.
    void Leave(const char* event, const char* value, const std::string& sceneName, bool releaseUnused = false);
    void ChangeScene(const std::string& sceneName);

    engine::Ref<GameplayManager> gameManager;
};
