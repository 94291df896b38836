#pragma once

namespace engine {
class World;
}

// What the pages a child leaves the menus for (the prize wheel, the parents page, more apps) share.
namespace parents {

// The way back from a side page: a click, then the scene stored under "LastScene", or
// "ThemeSelect" when there is none, or when it names no scene of the build or this very page.
// Does nothing once a scene is on its way, so a quick double tap never acts twice.
void ReturnToLastScene(engine::World& world);

void PlayButtonSound();
void PlaySlideSound();

}  // namespace parents
