/*
 * Centres the buttons that are currently active in a row and makes each plate follow the button of
 * the same index.
 */
#include "level/PanelButtonRow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void PanelButtonRow::Arrange() {
    std::vector<size_t> shown;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (GameObject* b = buttons[i].get(); b && b->activeSelf()) shown.push_back(i);
    for (size_t i = 0; i < plates.size(); ++i)
        if (GameObject* p = plates[i].get()) p->SetActive(i < buttons.size() && buttons[i] && buttons[i]->activeSelf());
    // Offsets run evenly around zero: with a spacing of 100, three buttons give middle 1 and x of
    // -100, 0, 100; two give 0.5 and -50, 50.
    const float middle = (static_cast<float>(shown.size()) - 1) / 2;
    for (size_t k = 0; k < shown.size(); ++k) {
        const float x = (static_cast<float>(k) - middle) * spacing;
        const size_t i = shown[k];
        if (auto* rt = buttons[i]->GetComponent<RectTransform>()) rt->anchoredPosition.x = x;
        if (i < plates.size() && plates[i])
            if (auto* rt = plates[i]->GetComponent<RectTransform>()) rt->anchoredPosition.x = x;
    }
}
