/*
 * Connects the buttons of both panels to handlers that pause, resume or leave the level. Awake
 * wires them, and the ride preference it reads there decides between the normal handlers and the
 * kid-car exit. Pausing and resuming go through TogglePanelOverlay, which takes the overlay's
 * active state as the truth and moves the time scale and pause panel with it. Leaving goes through
 * Leave or KidCarExit, then ChangeScene, which hands over to the gameplay manager or, without one,
 * loads the scene directly.
 */
#include "level/PauseButton.h"

#include "audio/SoundManager.h"
#include "level/GameplayManager.h"
#include "level/LevelScene.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/Button.h"
#include "progress/PreferenceKeys.h"
#include "progress/UsageEventNames.h"

using namespace engine;

namespace {
void ButtonSound() {
    if (auto* sound = SoundManager::instance.get()) sound->PlayButtonSound();
}
void Hide(const Ref<Button>& button) {
    if (button) button->gameObject().SetActive(false);
}
}  // namespace

void PauseButton::Awake() {
    if (auto* manager = world().FindObjectOfType<GameplayManager>()) gameManager = manager->ref<GameplayManager>();
    if (panelPause) panelPause->SetActive(false);

    auto wire = [this](const Ref<Button>& button, void (PauseButton::*handler)()) {
        if (!button) return;
        Ref<PauseButton> self = ref<PauseButton>();
        // The listener captures a Ref instead of this and tests it at click time, so it never
        // calls through a bare pointer to a component that may be gone.
        button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    if (auto* own = GetComponent<Button>()) wire(own->ref<Button>(), &PauseButton::Pause);
    wire(buttonMenu, &PauseButton::PausePanelMenu);
    wire(buttonReplay, &PauseButton::PausePanelReplay);
    wire(buttonContinue, &PauseButton::PausePanelContinue);
    wire(completedMenu, &PauseButton::CompletedPanelMenu);
    wire(completedReplay, &PauseButton::CompletedPanelReplay);
    wire(completedNext, &PauseButton::CompletedPanelNext);

    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) == 1) {
        // A kid-car ride is one drive: no replay, no next level, and the menu ends the ride.
        if (buttonMenu) buttonMenu->onClick.RemoveAllListeners();
        // The normal handlers were wired above, so they go first; otherwise one click would run
        // both the panel's menu handler and KidCarExit.
        if (completedMenu) completedMenu->onClick.RemoveAllListeners();
        Hide(buttonReplay);
        Hide(completedNext);
        Hide(completedReplay);
        wire(buttonMenu, &PauseButton::KidCarExit);
        wire(completedMenu, &PauseButton::KidCarExit);
    }
}

void PauseButton::Update() {
    if (!Input::BackKeyDown()) return;
    ButtonSound();
    TogglePanelOverlay();
}

bool PauseButton::paused() const { return panelPause && panelPause->activeSelf(); }

void PauseButton::TogglePanelOverlay() {
    if (panelOverlay && panelOverlay->activeSelf()) {
        Time::SetTimeScale(1);
        panelOverlay->SetActive(false);
        if (panelPause) panelPause->SetActive(false);
        return;
    }
    Time::SetTimeScale(0);
    if (panelOverlay) panelOverlay->SetActive(true);
    if (panelPause) {
        panelPause->SetActive(true);
        if (auto* opening = panelPause->GetComponent<Animator>()) opening->SetTrigger("Open");
    }
}

void PauseButton::PauseButtonClicked() { UsageEvents::Report(usage::GameplayButtonClicked, "pause_button"); }

void PauseButton::ChangeScene(const std::string& sceneName) {
    if (gameManager)
        gameManager->ChangeScene(sceneName);
    else
        world().scenes().LoadScene(sceneName);
}

void PauseButton::Pause() {
    PauseButtonClicked();
    TogglePanelOverlay();
    ButtonSound();
}

void PauseButton::Leave(const char* event, const char* value, const std::string& sceneName, bool releaseUnused) {
    UsageEvents::Report(event, value);
    Time::SetTimeScale(1);
    ButtonSound();
    // Only PausePanelMenu asks for this; the other callers keep the default of false.
    if (releaseUnused) Resources::UnloadUnusedAssets();
    ChangeScene(sceneName);
}

void PauseButton::PausePanelMenu() { Leave(usage::PausePanelButtonClicked, "menu_button", "LevelSelect", true); }

void PauseButton::PausePanelReplay() {
    // Loading the active scene under its own name starts the level over.
    Leave(usage::PausePanelButtonClicked, "replay_button", world().scenes().activeSceneName());
}

void PauseButton::PausePanelContinue() {
    UsageEvents::Report(usage::PausePanelButtonClicked, "play_button");
    ButtonSound();
    // The pause panel goes up together with the overlay, so the toggle takes its resume branch
    // here.
    TogglePanelOverlay();
}

void PauseButton::CompletedPanelMenu() { Leave(usage::CompletedPanelButtonClicked, "menu_button", "LevelSelect"); }

void PauseButton::CompletedPanelReplay() {
    Leave(usage::CompletedPanelButtonClicked, "replay_button", world().scenes().activeSceneName());
}

void PauseButton::CompletedPanelNext() {
    Leave(usage::CompletedPanelButtonClicked, "next_button", level_scene::NextLevel(world().scenes().activeSceneName()));
}

void PauseButton::KidCarExit() {
    Time::SetTimeScale(1);
    ButtonSound();
    // The preference ends with the ride: left at 1, the next level's Awake would hide replay and
    // next again.
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 0);
    ChangeScene("CarSelect");
}
