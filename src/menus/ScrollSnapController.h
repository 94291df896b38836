#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class PagedScroller;
}

// Sets up the paged scroller of the truck and world pickers: it opens on the page the child last
// settled on ("CurrPageNumber" in "CarSelect", "CurrThemeNumber" elsewhere), and only the page
// shown has its content: built from the template "<scene>Content/<page name>Content" when the page
// becomes current, destroyed when another one does, with unused pictures released after each
// change. HideBanners takes the last two pages (the maker's other games) away.
class ScrollSnapController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pages;       // the scroller's pages, in page order
    std::vector<engine::Ref<engine::GameObject>> pagination;  // the page indicators, in page order

    void Awake() override;
    // Bound in the scene to the scroller's page-change notice.
    void RememberPageNumber();
    void LoadResources();
    // In "CarSelect" and "ThemeSelect" only, once per visit.
    void HideBanners();

    int currentContentPage() const { return currPage_; }
    engine::GameObject* content(int page) const;  // what is built for the page, or nullptr

private:
    bool IsPage(int page) const { return page >= 0 && page < static_cast<int>(pages.size()); }
    void Build(int page);
    const char* RememberedKey() const;

    engine::Ref<engine::PagedScroller> scrollSnap_;
    int currPage_ = 0;
    int prevPage_ = 0;
    std::vector<engine::Ref<engine::GameObject>> pageContents_;
    std::string sceneName_;
    bool bannersHidden_ = false;
};
