/*
 * Lays out a row of pages as fractions of a content rect and turns them by drag, key, indicator
 * tap or call. The motion object holds the row's position in pages, while current_ and
 * currentObject_ name the page shown or being eased onto; ApplyLayout turns the position into
 * anchors. Update first reconciles with the live children, then reads keys and indicators, then
 * advances the easing, so input is judged against this frame's pages. A page turn ends in Settle,
 * and ChangeCurrent is the place that raises onPageChanged.
 */
#include "platform/ui/PagedScroller.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {

// The live children of an object, in sibling order (one being destroyed is gone already).
std::vector<GameObject*> LiveChildren(const Transform* parent) {
    std::vector<GameObject*> out;
    // No parent is an ordinary case here, since pagination is optional.
    if (!parent) return out;
    for (Transform* child : parent->children())
        if (!child->gameObject().destroyPending()) out.push_back(&child->gameObject());
    return out;
}

// The stick turns a page when pushed past half way, once per push.
constexpr float kStickPush = 0.5f;

}  // namespace

RectTransform* PagedScroller::Content() const {
    if (RectTransform* c = content.get()) return c;
    // Without a set content, sibling order decides: a pagination container placed before the pages
    // would be taken for the content.
    for (GameObject* child : LiveChildren(&transform()))
        if (auto* rt = child->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

std::vector<GameObject*> PagedScroller::pages() const {
    RectTransform* c = Content();
    return c ? LiveChildren(&c->transform()) : std::vector<GameObject*>{};
}

int PagedScroller::pageCount() const { return static_cast<int>(pages().size()); }

GameObject* PagedScroller::page(int index) const {
    auto all = pages();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

std::vector<GameObject*> PagedScroller::Indicators() const { return LiveChildren(pagination.get()); }

// Before the first layout current_ is still -1, so the answer comes from the starting page: 5 with
// three pages gives 2, and nothing is logged.
int PagedScroller::currentPage() const {
    if (laidOut_) return current_;
    int count = pageCount();
    return count == 0 ? -1 : std::clamp(startingPage_, 0, count - 1);
}

float PagedScroller::PageWidth() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenRect().width : 0.0f;
}

// Returns -1 when there are no pages, which callers must check before using it. Page 7 of three is
// logged and gives 2; NextPage on the last page takes this path too.
int PagedScroller::Clamped(int page, const char* what) const {
    int count = pageCount();
    int clamped = count == 0 ? -1 : std::clamp(page, 0, count - 1);
    if (clamped != page)
        Log::Write("PagedScroller '" + gameObject().name() + "': " + what + " " + std::to_string(page) + " is not one of its " +
                   std::to_string(count) + " pages; taking page " + std::to_string(clamped));
    return clamped;
}

void PagedScroller::SetStartingPage(int page) {
    startingPage_ = page;
    if (laidOut_) GoToPageImmediately(page);
}

void PagedScroller::EnsureLaidOut() {
    if (laidOut_) return;
    // Set before the work, so a call back into the scroller from the steps below does not start
    // the layout again.
    laidOut_ = true;
    if (!GetComponent<RectTransform>()) Log::Write("PagedScroller on '" + gameObject().name() + "' needs a RectTransform");
    if (!Content()) Log::Write("PagedScroller on '" + gameObject().name() + "' has no content for its pages");
    // Assigned directly, not through ChangeCurrent, so the starting page raises no onPageChanged.
    current_ = Clamped(startingPage_, "starting page");
    currentObject_ = current_ >= 0 ? page(current_)->ref() : Ref<GameObject>{};
    motion_.JumpTo(static_cast<float>(std::max(current_, 0)));
    SyncIndicators(false);
    ApplyLayout();
}

// The page is followed by its object, not its number, because numbers slide when siblings come, go
// or move.
void PagedScroller::Reconcile() {
    auto all = pages();
    int count = static_cast<int>(all.size());
    if (count == 0) {
        motion_.JumpTo(0);
        ChangeCurrent(-1);
        return;
    }
    GameObject* shown = currentObject_.get();
    auto it = std::find(all.begin(), all.end(), shown);
    if (shown && it != all.end()) {
        int now = static_cast<int>(it - all.begin());
        // Shift keeps a drag or an easing running. If page 0 goes while page 2 is at rest at
        // position 2, both numbers become 1 and the view does not move.
        if (now != current_) motion_.Shift(static_cast<float>(now - current_));
        ChangeCurrent(now);
        return;
    }
    // The page shown went: the next one takes its place, or the new last one.
    int next = std::clamp(current_, 0, count - 1);
    // If page 1 of three goes while shown at rest, the old page 2 is now number 1 and no jump is
    // needed. If page 2 goes, next is 1 and the row jumps there.
    if (next != current_ || motion_.position() > static_cast<float>(count - 1)) motion_.JumpTo(static_cast<float>(next));
    ChangeCurrent(next);
}

void PagedScroller::ChangeCurrent(int page) {
    GameObject* object = this->page(page);
    // The object counts as well as the number: a page that took over a removed page's number is
    // still a change.
    if (page == current_ && object == currentObject_.get()) return;
    current_ = page;
    currentObject_ = object ? object->ref() : Ref<GameObject>{};
    // State and indicators are brought up to date before the event, so a listener that asks for
    // currentPage() gets the new one.
    SyncIndicators(false);
    onPageChanged.Invoke(page);
}

// With animate, onPageSettled comes later, from Update, when the easing arrives. A row already at
// rest on the page has nothing to ease, so the event is raised here at once.
void PagedScroller::Settle(int page, bool animate) {
    if (!motion_.moving() && motion_.position() == static_cast<float>(page)) animate = false;  // there already
    if (animate)
        motion_.SnapTo(page, snapDuration);
    else
        motion_.JumpTo(static_cast<float>(page));
    ChangeCurrent(page);
    ApplyLayout();
    if (!animate) onPageSettled.Invoke(page);
}

void PagedScroller::GoToPage(int page) {
    EnsureLaidOut();
    int target = Clamped(page, "page");
    if (target < 0) return;
    Settle(target, true);
}

void PagedScroller::GoToPageImmediately(int page) {
    EnsureLaidOut();
    int target = Clamped(page, "page");
    if (target < 0) return;
    Settle(target, false);
}

void PagedScroller::RemovePage(int index) {
    EnsureLaidOut();
    GameObject* victim = page(index);
    if (!victim) {
        Log::Write("PagedScroller '" + gameObject().name() + "': no page " + std::to_string(index) + " to remove (it has " +
                   std::to_string(pageCount()) + ")");
        return;
    }
    world().Destroy(*victim);
    // LiveChildren leaves out objects marked for destruction, so the count already lacks the
    // removed page here.
    Reconcile();
    // Needed even when the current page stays: removing a later page changes only the count, and
    // its spare indicator must be hidden.
    SyncIndicators(false);
    ApplyLayout();
}

// Indicator i stands for page i: shown while there is such a page, on when it is the current one.
// A tap that switched an indicator on asks for its page; any other difference is put right.
void PagedScroller::SyncIndicators(bool heedTaps) {
    int count = pageCount();
    int asked = -1;
    auto dots = Indicators();
    for (size_t i = 0; i < dots.size(); ++i) {
        int index = static_cast<int>(i);
        bool shown = index < count;
        if (dots[i]->activeSelf() != shown) dots[i]->SetActive(shown);
        auto* toggle = dots[i]->GetComponent<Toggle>();
        if (!toggle) continue;
        bool on = index == current_;
        if (toggle->isOn() == on) continue;
        // After a page change the old page's indicator is still on, which looks just like a tap;
        // passing heedTaps as false makes it go off instead of turning the row back.
        if (heedTaps && shown && toggle->isOn() && !motion_.dragging())
            asked = index;
        else
            toggle->SetIsOn(on);
    }
    // Done after the loop because GoToPage can run SyncIndicators again through ChangeCurrent.
    if (asked >= 0) GoToPage(asked);
}

// The content spans all pages side by side, shifted so that `position` fills the window; each page
// takes its share of the content. Anchors in fractions make both follow the window's size at once.
void PagedScroller::ApplyLayout() {
    RectTransform* c = Content();
    if (!c) return;
    auto all = pages();
    float count = static_cast<float>(all.size());
    float shift = motion_.position();
    // With four pages at position 1.5 the content spans -1.5 to 2.5 windows. Page 1 takes 0.25 to
    // 0.5 of that, which is -0.5 to 0.5 of the window, so half of it shows. With no pages the loop
    // does not run and nothing is divided by zero.
    c->anchorMin = {-shift, 0};
    c->anchorMax = {count - shift, 1};
    c->sizeDelta = {0, 0};
    c->anchoredPosition = {0, 0};
    for (size_t i = 0; i < all.size(); ++i) {
        auto* rt = all[i]->GetComponent<RectTransform>();
        if (!rt) continue;
        float at = static_cast<float>(i);
        rt->anchorMin = {at / count, 0};
        rt->anchorMax = {(at + 1) / count, 1};
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
    }
}

void PagedScroller::Keys() {
    if (!arrowKeys || motion_.dragging()) return;
    int step = 0;
    if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::PadLeft)) step -= 1;
    if (Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::PadRight)) step += 1;
    float stick = InputState::Get().stickX();
    int direction = stick > kStickPush ? 1 : stick < -kStickPush ? -1 : 0;
    // A step is taken only when the direction changes: holding the stick at 0.7 turns one page,
    // and it must come back to half way or less, or cross to the other side, to turn another.
    if (direction != stickDirection_ && direction != 0) step += direction;
    stickDirection_ = direction;
    // Clamping here keeps a key press at either end quiet, where GoToPage would log it. The inner
    // max keeps the bounds in order when there are no pages.
    int target = std::clamp(current_ + step, 0, std::max(pageCount() - 1, 0));
    if (step != 0 && current_ >= 0 && target != current_) GoToPage(target);
}

void PagedScroller::Update() {
    EnsureLaidOut();
    Reconcile();
    Keys();
    SyncIndicators(true);
    // A pointer held still adds no movement, so its standing time is sampled each frame; otherwise
    // a pause before the release would still count as a flick.
    if (motion_.dragging()) motion_.Sample(Time::unscaledTime());
    if (motion_.Advance(Time::unscaledDeltaTime())) onPageSettled.Invoke(current_);
    ApplyLayout();
}

void PagedScroller::OnDisable() {
    // Put away mid-move, it comes back at rest on its page.
    if (laidOut_ && motion_.moving()) motion_.JumpTo(static_cast<float>(std::max(current_, 0)));
    // The jump also ends a drag, so that pointer's later events are ignored by the dragging()
    // checks.
    ApplyLayout();
}

void PagedScroller::OnBeginDrag(const PointerEventData& data) {
    EnsureLaidOut();
    if (motion_.dragging() || pageCount() == 0) return;  // one finger pages at a time
    dragPointer_ = data.pointerId;
    double now = Time::unscaledTime();
    motion_.BeginDrag(data.pressPosition.x, now - Time::unscaledDeltaTime(), data.position.x - data.delta.x, PageWidth());
}

void PagedScroller::OnDrag(const PointerEventData& data) {
    // Skips other fingers, and also the rest of a drag that GoToPage or a jump has already ended.
    if (!motion_.dragging() || data.pointerId != dragPointer_) return;
    motion_.Drag(Time::unscaledTime(), data.position.x, pageCount());
    ApplyLayout();
}

void PagedScroller::OnEndDrag(const PointerEventData& data) {
    if (!motion_.dragging() || data.pointerId != dragPointer_) return;
    int target = motion_.EndDrag(Time::unscaledTime(), data.position.x, pageCount(), flickSpeed);
    Reconcile();
    // Dragged from page 1 to 1.4 and let go slowly, the target is 1: ChangeCurrent finds nothing
    // new, and the row just eases back.
    Settle(target, true);
}

}  // namespace engine
