#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PagedScrollerMotion.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A horizontal row of pages seen one at a time through the rect of its own object (add a
// RectMask2D there when the pages must not show or be tapped outside it). The pages are the
// children of `content`, active or not, in sibling order; the scroller places each one over the
// whole window, side by side, so they follow the window's size at once when the screen changes.
//
// A finger or the mouse drags the row wherever a graphic under the window catches pointers (give
// the window a clear Image to catch them between cards); a drag that starts on a button inside
// lets that button go unpressed. On release the row eases, on real time, onto the nearest page,
// or one page on when the release was a flick. The arrow keys and the game pad's d-pad or stick
// turn one page. A removal or a move of pages (RemovePage, a page destroyed or reordered by other
// code) keeps the page shown in view and reports the new number if it changed. Page
// indicators are optional: the children of `pagination`, one per page, each with a Toggle that is
// on for the current page; indicators past the last page are hidden, and tapping one goes to its
// page.
//
// The current page is the page shown, or the one the row is easing onto; it changes when a drag
// is let go, at a key, or at GoToPage, and each change is reported once by onPageChanged. Pages are
// counted from 0; with no pages at all the current page is -1.
class PagedScroller : public Component, public DragHandler {
public:
    // Settings.
    Ref<RectTransform> content;  // the pages' parent; when empty, the first child with a rect transform
    Ref<Transform> pagination;   // optional container of page indicators
    float snapDuration = 0.3f;   // seconds of real time to ease onto a page
    float flickSpeed = 0.8f;     // page widths per second: a release at least this fast turns one page
    bool arrowKeys = true;       // keyboard and game-pad paging

    // The current page changed (the page's number). Once per change: a drag let go on the page it
    // started from reports nothing.
    UiEvent<int> onPageChanged;
    // The row came to rest on a page (its number) after any move, the same page or another.
    UiEvent<int> onPageSettled;

    int currentPage() const;
    int pageCount() const;
    std::vector<GameObject*> pages() const;
    GameObject* page(int index) const;  // nullptr outside 0..pageCount()-1
    float position() const { return motion_.position(); }  // in pages: 1.5 is halfway from page 1 to 2
    bool isDragging() const { return motion_.dragging(); }
    bool isMoving() const { return motion_.moving(); }

    // The page shown first, set before the scroller first lays out (on its first frame); set later
    // it goes there at once. Past the last page it starts on the last one.
    void SetStartingPage(int page);
    int startingPage() const { return startingPage_; }
    // A page outside 0..pageCount()-1 is logged and the nearest one taken.
    void GoToPage(int page);  // eases there
    void GoToPageImmediately(int page);
    void NextPage() { GoToPage(currentPage() + 1); }
    void PreviousPage() { GoToPage(currentPage() - 1); }
    // Destroys the child page at `index`. The page shown stays in view; when it is the one removed,
    // the page after it takes its place (or the one before, if it was the last).
    void RemovePage(int index);

    void Start() override { EnsureLaidOut(); }
    void Update() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    RectTransform* Content() const;
    std::vector<GameObject*> Indicators() const;
    int Clamped(int page, const char* what) const;
    float PageWidth() const;  // of the window, in screen pixels
    void EnsureLaidOut();
    // Brings the current page in step with the pages as they are now (some removed, added or
    // moved), keeping the page shown in view.
    void Reconcile();
    void ChangeCurrent(int page);
    void SyncIndicators(bool heedTaps);
    void ApplyLayout();
    void Keys();
    void Settle(int page, bool animate);

    PagedScrollerMotion motion_;
    bool laidOut_ = false;
    int startingPage_ = 0;
    int current_ = -1;
    Ref<GameObject> currentObject_;
    int dragPointer_ = 0;
    int stickDirection_ = 0;
};

}  // namespace engine
