/*
 * Shuffles the banners on waking if the menus have set the shuffle key, whatever its value, then
 * only answers the back key, the back button and page changes.
 */
#include "parents/MoreAppsManager.h"

#include "parents/SidePage.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

void MoreAppsManager::Awake() {
    if (PlayerPrefs::HasKey(prefs::MoreAppsShuffle)) ShuffleBanners();
}

void MoreAppsManager::Update() {
    if (Input::BackKeyDown()) BackButtonClicked();
}

void MoreAppsManager::BackButtonClicked() { parents::ReturnToLastScene(world()); }

void MoreAppsManager::PageChanged() { parents::PlaySlideSound(); }

void MoreAppsManager::ShuffleBanners() {
    const int n = static_cast<int>(banners.size());
    for (const Ref<GameObject>& ref : banners) {
        // Draws are independent, so two banners may draw the same position, and a later move can
        // shift a banner already placed.
        const int position = Random::Range(0, n);
        if (GameObject* banner = ref.get()) banner->transform().SetSiblingIndex(position);
    }
}
