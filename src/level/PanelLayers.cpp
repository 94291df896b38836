#include "level/PanelLayers.h"

#include "platform/core/GameObject.h"

using namespace engine;

namespace level_ui {

void PutUnderPanels(GameObject& uiObject) {
    Transform* parent = uiObject.transform().parent();
    if (!parent) return;
    // Among its siblings, shown or hidden: the overlay is hidden while the game is played.
    for (Transform* sibling : parent->children()) {
        GameObject& o = sibling->gameObject();
        if (&o == &uiObject || o.destroyPending() || !o.CompareTag("PanelOverlay")) continue;
        const int below = sibling->GetSiblingIndex();
        if (uiObject.transform().GetSiblingIndex() > below) uiObject.transform().SetSiblingIndex(below);
        return;
    }
}

}  // namespace level_ui
