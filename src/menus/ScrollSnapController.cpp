/*
 * Keeps a picker's content down to the page being shown. Awake restores the remembered page and
 * builds it; after that each page-change notice goes through RememberPageNumber, which stores the
 * new page and lets LoadResources build it and drop the old one. currPage_ and prevPage_ carry the
 * change between the two, and pageContents_ holds what was built, under the same index as pages.
 */
#include "menus/ScrollSnapController.h"

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/ui/PagedScroller.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

namespace {
constexpr int kBannerPages = 2;  // the last pages of a picker show the maker's other games

void SetActive(const Ref<GameObject>& page, bool active) {
    if (GameObject* o = page.get()) o->SetActive(active);
}
}  // namespace

// Awake must set sceneName_ before this is asked, or the truck picker would read and write the
// world picker's page.
const char* ScrollSnapController::RememberedKey() const {
    return sceneName_ == "CarSelect" ? prefs::CurrPageNumber : prefs::CurrThemeNumber;
}

void ScrollSnapController::Awake() {
    sceneName_ = world().scenes().activeSceneName();
    if (auto* scroller = GetComponent<PagedScroller>()) scrollSnap_ = scroller->ref<PagedScroller>();
    else Log::Write("ScrollSnapController on '" + gameObject().name() + "' has no PagedScroller beside it");
    currPage_ = PlayerPrefs::GetInt(RememberedKey(), currPage_);
    // With 6 pages, a stored 7 or -1 becomes 0.
    if (!IsPage(currPage_)) {
        // A remembered page the picker does not have (a damaged store): start at the first one.
        Log::Write(std::string(RememberedKey()) + " " + std::to_string(currPage_) + " is no page of " + gameObject().name() +
                   "; opening on the first page");
        currPage_ = 0;
    }
    prevPage_ = currPage_;
    if (PagedScroller* scroller = scrollSnap_.get()) scroller->SetStartingPage(currPage_);
    pageContents_.assign(pages.size(), {});
    if (!IsPage(currPage_)) return;  // no pages at all
    SetActive(pages[static_cast<size_t>(currPage_)], true);
    Build(currPage_);
}

void ScrollSnapController::Build(int page) {
    GameObject* holder = IsPage(page) ? pages[static_cast<size_t>(page)].get() : nullptr;
    if (!holder) return;
    // In "CarSelect", a page object named "Page1" loads "CarSelectContent/Page1Content", so
    // renaming a page object means renaming its template.
    const std::string path = sceneName_ + "Content/" + holder->name() + "Content";
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) return;  // the content error is named once by Resources
    if (GameObject* built = world().Instantiate(*prefab, &holder->transform()))
        pageContents_[static_cast<size_t>(page)] = built->ref();
}

GameObject* ScrollSnapController::content(int page) const {
    return page >= 0 && page < static_cast<int>(pageContents_.size()) ? pageContents_[static_cast<size_t>(page)].get() : nullptr;
}

void ScrollSnapController::RememberPageNumber() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySlideSound();
    PagedScroller* scroller = scrollSnap_.get();
    if (!scroller) return;
    // The old page is kept before the new one is read, as LoadResources needs both.
    prevPage_ = currPage_;
    currPage_ = scroller->currentPage();
    // Without this return, a notice for the same page would make LoadResources build the content,
    // then hide the page and destroy what it had just built.
    if (currPage_ == prevPage_) return;
    PlayerPrefs::SetInt(RememberedKey(), currPage_);
    LoadResources();
}

void ScrollSnapController::LoadResources() {
    if (IsPage(currPage_)) {
        SetActive(pages[static_cast<size_t>(currPage_)], true);
        Build(currPage_);
    }
    // The page left may be one HideBanners took away: it went with its content.
    if (IsPage(prevPage_)) SetActive(pages[static_cast<size_t>(prevPage_)], false);
    // pageContents_ keeps its full length after HideBanners, so the index is checked against its
    // own size: with 8 pages cut to 6, leaving page 7 still clears slot 7.
    if (prevPage_ >= 0 && prevPage_ < static_cast<int>(pageContents_.size())) {
        Ref<GameObject>& slot = pageContents_[static_cast<size_t>(prevPage_)];
        if (GameObject* old = slot.get()) world().Destroy(*old);
        slot.reset();
    }
    // Comes last, when the old content has been given up and the new content already holds its
    // pictures.
    Resources::UnloadUnusedAssets();
}

void ScrollSnapController::HideBanners() {
    if (bannersHidden_ || (sceneName_ != "CarSelect" && sceneName_ != "ThemeSelect")) return;
    // Set before the page count is tested, so a picker with fewer than two pages is not tried
    // again either.
    bannersHidden_ = true;
    const int n = static_cast<int>(pages.size());
    if (n < kBannerPages) return;
    pages.resize(static_cast<size_t>(n - kBannerPages));
    // Both removals use the same index because the list closes up: of 8 pages, 6 goes first, then
    // the former 7, now at 6.
    if (PagedScroller* scroller = scrollSnap_.get())
        for (int i = 0; i < kBannerPages; ++i) scroller->RemovePage(n - kBannerPages);
    // The indicators keep their places in the list; the last two are gone.
    for (size_t i = 0; i < static_cast<size_t>(kBannerPages) && i < pagination.size(); ++i)
        if (GameObject* dot = pagination[pagination.size() - 1 - i].get()) world().Destroy(*dot);
}
