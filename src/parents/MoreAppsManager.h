#pragma once
#include <vector>

#include "platform/core/Component.h"

// The more-apps page: one banner a page for each of the maker's other apps (each banner's button
// opens that app's store page), in the scene's order until the menus have opened the page four
// times ("MoreAppsShuffle"), then in a new random order on every visit. The back button and the
// back key return to the menu that opened the page.
class MoreAppsManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> banners;  // siblings under the scroller's content

    void Awake() override;
    void Update() override;

    void BackButtonClicked();
    // Bound in the scene to the scroller's page changes.
    void PageChanged();
    // Each banner in turn moves to a position drawn from 0 to n - 1 among its siblings.
    void ShuffleBanners();
};
