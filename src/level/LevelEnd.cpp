#include "level/LevelEnd.h"

#include <exception>

#include "audio/SoundManager.h"
#include "driving/CarControllerNew.h"
#include "level/BoneManager.h"
#include "level/LevelScene.h"
#include "level/PanelLayers.h"
#include "level/PauseButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveTrouble.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"
#include "progress/UserData.h"
#include "progress/Worlds.h"

using namespace engine;

namespace {
constexpr const char* kProgress = "The passed level";

void Show(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// A control that is off for the rest of the level fades, so that a child sees it does nothing.
constexpr float kOffControlsOpacity = 0.3f;
constexpr float kFadeSeconds = 0.4f;
void FadeAway(GameObject& control) {
    auto* image = control.GetComponent<Image>();
    if (!image) return;
    Ref<Image> picture = image->ref<Image>();
    Color to = image->color;
    to.a *= kOffControlsOpacity;
    control.world().tweens().Color(image->weak_from_this(), image->color, to, kFadeSeconds, [picture](Color c) {
        if (picture) picture->color = c;
    });
}

// The shared progress record, read from the progress file if no menu has read it yet in this run
// (a level started directly), so that recording this level never writes over what the file holds.
UserData& Progress() {
    if (!UserData::instance) {
        UserData fresh;
        UserData::instance->LoadConfiguration();
    }
    return *UserData::instance;
}
// The world a level of the game is named after (Desert4: "Desert"), which is the theme chosen in
// the menus when they started it, and its own when it was started directly whatever was chosen
// last. Another scene (a test track) counts for the theme chosen, or for its own name's start
// when none ever was.
std::string ThemeOf(const std::string& scene) {
    const std::string own = scene.substr(0, scene.size() - 1);
    if (worlds::IsWorld(own)) return own;
    std::string theme = PlayerPrefs::GetString(prefs::SelectedTheme);
    return theme.empty() ? own : theme;
}
}  // namespace

void LevelEnd::Awake() {
    if (auto* c = world().FindObjectOfType<Canvas>()) canvas_ = c->ref<Canvas>();
    if (auto* p = world().FindObjectOfType<PauseButton>()) pauseButton_ = p->ref<PauseButton>();
    for (GameObject* b : world().FindGameObjectsWithTag("ButtonGameplay")) gameplayButtons_.push_back(b->ref());
    if (GameObject* o = world().FindWithTag("PanelOverlay")) panelOverlay_ = o->ref();
    if (GameObject* o = world().FindWithTag("PanelCompleted")) panelCompleted_ = o->ref();
    if (!panelOverlay_ || !panelCompleted_) Log::Write("LevelEnd: the level lacks its PanelOverlay or PanelCompleted object");
    Show(panelOverlay_, false);
    Show(panelCompleted_, false);

    if (GameObject* label = world().FindWithTag("LevelText"))
        if (auto* text = label->GetComponent<Text>())
            text->text = "Level " + level_scene::LevelDigit(world().scenes().activeSceneName());

    if (Random::Range(0, 2) == 1)
        Show(sprite2, false);
    else
        Show(sprite1, false);
}

void LevelEnd::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("CoinTrigger") || finished_) return;
    finished_ = true;
    finishedAt_ = Time::time();
    if (PauseButton* pause = pauseButton_.get()) {
        pause->SetEnabled(false);  // the back key no longer pauses
        if (auto* button = pause->GetComponent<Button>()) button->SetEnabled(false);
        FadeAway(pause->gameObject());
    }
    for (auto& control : gameplayButtons_) {
        if (!control) continue;
        if (auto* button = control->GetComponent<Button>()) button->SetEnabled(false);
        // Also a pedal held down at this moment stops acting.
        if (auto* trigger = control->GetComponent<PointerTrigger>()) world().Destroy(*trigger);
        FadeAway(*control);
    }
    StartRoutine(LevelCompletedAnimation(other.gameObject().ref()));
}

Routine LevelEnd::LevelCompletedAnimation(Ref<GameObject> coinSensor) {
    // The truck stops where it is and stands for a moment.
    Ref<CarControllerNew> controller;
    std::vector<Ref<Rigidbody2D>> bodies;
    if (GameObject* sensor = coinSensor.get()) {
        if (auto* c = sensor->GetComponentInParent<CarControllerNew>()) {
            c->isEnabled = false;
            c->SetEnabled(false);
            controller = c->ref<CarControllerNew>();
        }
        if (auto* engineSound = sensor->GetComponentInParent<AudioSource>()) engineSound->SetEnabled(false);
        if (auto* chassis = sensor->GetComponentInParent<Rigidbody2D>()) bodies.push_back(chassis->ref<Rigidbody2D>());
    }
    int wheels = 0;
    for (GameObject* wheel : world().FindGameObjectsWithTag("Wheel")) {
        if (wheels == 2) break;
        if (auto* body = wheel->GetComponent<Rigidbody2D>()) {
            bodies.push_back(body->ref<Rigidbody2D>());
            ++wheels;
        }
    }
    if (wheels < 2) Log::Write("LevelEnd: the truck has " + std::to_string(wheels) + " wheels to stop, not 2");
    for (auto& body : bodies) {
        body->SetVelocity({0, 0});
        body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    co_await Seconds{0.3f};

    for (auto& body : bodies)
        if (body) body->SetBodyType(RigidbodyType2D::Dynamic);  // rotation still frozen
    Show(fireworks, true);
    if (auto* sound = SoundManager::instance.get()) sound->PlayFireworksSound();
    co_await Seconds{1};

    if (auto* sound = SoundManager::instance.get()) sound->PlayClappingSound();
    // Jumps asked of a controller that no longer hears landings: the first makes it hop if it
    // could jump when it crossed the line, the later ones do nothing.
    if (controller) controller->CarJump();
    co_await Seconds{1};
    if (controller) controller->CarJump();
    co_await Seconds{1};
    if (controller) controller->CarJump();
    co_await Seconds{1.5f};

    if (GameObject* group = baloons.get()) {
        if (canvas_)
            if (GameObject* copy = world().Instantiate(*group, &canvas_->transform())) level_ui::PutUnderPanels(*copy);
        group->transform().SetPosition({0, 0, 0});
        group->SetActive(true);
    }
    co_await Seconds{6.5f};

    ShowCompletedPanel();
}

void LevelEnd::ShowCompletedPanel() {
    Show(panelOverlay_, true);
    Show(panelCompleted_, true);
    completed_ = true;
    if (GameObject* panel = panelCompleted_.get()) {
        auto* bones = world().FindObjectOfType<BoneManager>();
        if (auto* label = panel->GetComponentInChildren<Text>())
            label->text = "x " + std::to_string(bones ? bones->coinsCollected : 0);
        if (auto* opening = panel->GetComponent<Animator>()) opening->SetTrigger("Open");
    }
    const std::string scene = world().scenes().activeSceneName();
    std::optional<int> index = level_scene::LevelIndex(scene);
    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) != 1) {
        if (!index) {
            Log::Write("LevelEnd: the scene name " + scene + " ends in no level number; no progress recorded");
        } else {
            try {
                Progress().UnlockLevel(ThemeOf(scene), *index);
                SaveTrouble::Worked(kProgress);
            } catch (const std::exception& e) {
                SaveTrouble::Failed(kProgress, e.what());
            }
        }
    }
    Resources::UnloadUnusedAssets();
}
