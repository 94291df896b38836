/*
 * Fills the level grid in one pass over the buttons, reading each level's status for the played
 * world and choosing its picture from that. Progress must be loaded first, so Awake sees to it
 * when no record exists yet.
 */
#include "menus/LevelSelectManager.h"

#include <algorithm>

#include "menus/MenuThemes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/UserData.h"

using namespace engine;

void LevelSelectManager::Awake() {
    if (!UserData::instance) {
        // Only a grid opened straight from the command line comes before any hub read the progress.
        UserData progress;
        UserData::instance->LoadConfiguration();
    }
    const std::string theme = menus::PlayedTheme(true);
    const size_t count = std::min(levelButtons.size(), levelStatus_.size());
    if (levelButtons.size() > count) Log::Write("LevelSelectManager: only 9 level buttons are drawn");
    for (size_t i = 0; i < count; ++i) {
        levelStatus_[i] = UserData::instance->GetLevelStatus(theme, static_cast<int>(i));
        GameObject* button = levelButtons[i].get();
        auto* image = button ? button->GetComponent<Image>() : nullptr;
        // The status is already kept, but flag_ is untouched, so the next-level picture goes to
        // the next unpassed button that has an Image.
        if (!image) {
            Log::Write("LevelSelectManager: level button " + std::to_string(i + 1) + " has no Image");
            continue;
        }
        if (levelStatus_[i] != 0) {
            image->sprite = levelPassed;
            continue;
        }
        // Statuses 1, 0, 1, 0 give passed, next, passed, pending: only the first 0 finds flag_
        // still false.
        image->sprite = flag_ ? levelPending : levelNext;
        flag_ = true;
        if (auto* b = button->GetComponent<Button>()) b->SetInteractable(true);
    }
}
