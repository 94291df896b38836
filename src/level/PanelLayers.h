#pragma once

namespace engine {
class GameObject;
}

namespace level_ui {

// Puts a UI object made during play (a coin icon on its way to the counter, the celebration's
// balloons) just under the dimming overlay of the panels, among the level UI's objects: it is drawn
// over the game and under the panels, and never lies over the pause button or a panel's buttons.
// Left where it is when the level has no overlay beside it.
void PutUnderPanels(engine::GameObject& uiObject);

}  // namespace level_ui
