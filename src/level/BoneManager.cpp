/*
 * Takes a collected bone from the track to the coin counter. BoneCollected plays the sound, puts
 * an icon on the canvas and starts its flight; when the flight ends, UpdateBoneCount sets off the
 * counter's animations, credits the coins and removes the icon. The coins are therefore stored on
 * arrival, or at once when no icon can fly. Awake looks up the canvas, the flight's target and the
 * counter by tag, and later steps test for each of them.
 */
#include "level/BoneManager.h"

#include "audio/SoundManager.h"
#include "level/PanelLayers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/services/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/StoredCoins.h"

using namespace engine;

namespace {
// How an icon of each kind is shown: its scale when made (none: the template's own) and on arrival.
struct IconLook {
    std::optional<float> made;
    float arrival;
};
IconLook LookOf(const std::string& tag) {
    if (tag == "Coin2") return {1.5f, 0.8f};
    if (tag == "Coin10") return {2.0f, 0.8f};
    return {std::nullopt, 0.5f};
}
constexpr float kFlight = 0.7f;      // seconds to the counter
constexpr float kFadeDelay = 0.3f;   // the icon is fully clear 0.1 s before it arrives
constexpr float kFade = 0.3f;
}  // namespace

// Any other tag, "Coin1" included, is worth one coin.
int BoneManager::ValueOf(const std::string& tag) {
    if (tag == "Coin2") return 2;
    if (tag == "Coin10") return 10;
    return 1;
}

void BoneManager::Awake() {
    if (GameObject* o = world().FindWithTag("Canvas"); o && o->GetComponent<Canvas>()) canvas_ = o->GetComponent<Canvas>()->ref<Canvas>();
    if (GameObject* o = world().FindWithTag("BoneTween")) coinCollector_ = o->transformRef();
    if (GameObject* o = world().FindWithTag("CoinCount"); o && o->GetComponent<Text>()) coinCount_ = o->GetComponent<Text>()->ref<Text>();
    for (GameObject* o : world().FindGameObjectsWithTag("BoneAnimation")) boneAnimations_.push_back(o->ref());
    // Only logged: without the canvas or the target, coins are credited with no flight, and
    // without the counter they are stored but not shown.
    if (!canvas_ || !coinCollector_ || !coinCount_)
        Log::Write("BoneManager: the level lacks its Canvas, BoneTween or CoinCount object");
    numberOfCoins_ = prefs::StoredCoins();
    if (coinCount_) coinCount_->text = std::to_string(numberOfCoins_);
}

// The tag is a copy, so it stays valid even if the bone it came from goes away during the call.
void BoneManager::BoneCollected(std::string tag) {
    auto* sound = SoundManager::instance.get();
    if (sound) {
        if (tag == "Coin10")
            sound->PlayCoin10Sound();
        else
            sound->PlayCoinSound();
    }
    auto prefab = Resources::Load<Prefab>("Coins/" + tag + "UI");
    GameObject* icon = prefab && canvas_ ? world().Instantiate(*prefab, &canvas_->transform()) : nullptr;
    if (!icon || !coinCollector_) {
        // A content error: the coin still counts, without its flight.
        Log::Write("No coin icon Coins/" + tag + "UI to fly to the counter");
        // The icon was made but has no target, so it would otherwise stay on the canvas.
        if (icon) world().Destroy(*icon);
        Credit(ValueOf(tag));
        return;
    }
    level_ui::PutUnderPanels(*icon);  // a pause's overlay covers it, as it covers the game
    const IconLook look = LookOf(icon->tag());
    if (look.made) icon->transform().SetLocalScale({*look.made, *look.made, 1});

    TweenRunner& tweens = world().tweens();
    Ref<BoneManager> self = ref<BoneManager>();
    Ref<GameObject> flying = icon->ref();
    // The target point is read once, at the start. The callback holds Refs and tests them because
    // the manager or the icon may be destroyed during the 0.7 s.
    tweens.Move(icon->transform(), coinCollector_->position(), kFlight).SetEase(Ease::OutExpo).OnComplete([self, flying] {
        if (self && flying) self->UpdateBoneCount(*flying);
    });
    // Runs alongside the move: a Coin2 icon shrinks from 1.5 to 0.8 on its way.
    tweens.Scale(icon->transform(), {look.arrival, look.arrival, 1}, kFlight);
    // An icon without an Image still flies and counts; it just does not fade.
    if (auto* image = icon->GetComponent<Image>()) {
        Ref<Image> picture = image->ref<Image>();
        tweens.Color(image->weak_from_this(), image->color, Color{1, 1, 1, 0}, kFade, [picture](Color c) {
                  if (picture) picture->color = c;
              })
            .SetEase(Ease::OutExpo)
            .SetDelay(kFadeDelay);
    }
}

void BoneManager::UpdateBoneCount(GameObject& boneUI) {
    for (auto& picture : boneAnimations_)
        if (picture)
            if (auto* animator = picture->GetComponent<Animator>()) animator->SetTrigger("StartAnim");
    // The value comes from the icon's tag, not the bone's, so the template must carry the same
    // tag: a Coins/Coin10UI without it would credit 1 instead of 10. The tag is read before the
    // icon is destroyed.
    Credit(ValueOf(boneUI.tag()));
    world().Destroy(boneUI);
}

void BoneManager::Credit(int value) {
    coinsCollected += value;
    // The new total is what AddCoins returns, not a sum kept here, while coinsCollected adds up
    // only what this manager credits.
    numberOfCoins_ = prefs::AddCoins(value);
    if (coinCount_) coinCount_->text = std::to_string(numberOfCoins_);
}

// A popped balloon is counted even with no sound service, and adds no coins here.
void BoneManager::BaloonPopped() {
    ++baloonsPopped_;
    if (auto* sound = SoundManager::instance.get()) sound->PlayBaloonSound();
}
