/*
 * On waking, points the object's image at the picture named after the played theme; without an
 * Image it only logs.
 */
#include "menus/ThemeBackground.h"

#include "menus/MenuThemes.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

using namespace engine;

void ThemeBackground::Awake() {
    if (auto* image = GetComponent<Image>()) image->sprite = "ThemeBackgrounds/" + menus::PlayedTheme();
    else Log::Write("ThemeBackground on '" + gameObject().name() + "' has no Image");
}
