/*
 * Works out the row's position while it rests, follows a pointer or eases onto a page. A drag runs
 * from BeginDrag through Drag and Sample to EndDrag, which only picks a page; the caller then
 * starts the easing with SnapTo, and Advance carries it on. Dragging and snapping are never both
 * set, as starting one ends the other.
 */
#include "platform/ui/PagedScrollerMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Tween.h"

namespace engine {
namespace {
// A position a hair past a whole page still counts as that page when a flick turns one on.
constexpr float kWholePage = 1e-3f;
}  // namespace

void PagedScrollerMotion::JumpTo(float page) {
    position_ = page;
    dragging_ = false;
    snapping_ = false;
    samples_.clear();
}

// The grab point and both ends of the easing move too, or the next Drag or Advance would undo the
// shift.
void PagedScrollerMotion::Shift(float pages) {
    position_ += pages;
    grabPosition_ += pages;
    from_ += pages;
    to_ += pages;
}

void PagedScrollerMotion::BeginDrag(float pressX, double previousTime, float previousX, float pageWidth) {
    snapping_ = false;
    dragging_ = true;
    pageWidth_ = pageWidth > 0 ? pageWidth : 1;
    grabPosition_ = position_;
    grabX_ = pressX;
    samples_.clear();
    samples_.push_back({previousTime, previousX});
    lastX_ = previousX;
}

// Moving the pointer left raises the position. With three pages 400 pixels wide, grabbed at 2 and
// pulled 200 pixels left, raw is 2.5; the half page past the end gives 0.15, so the row stands at
// 2.15.
float PagedScrollerMotion::Follow(float x, int pageCount) const {
    float raw = grabPosition_ - (x - grabX_) / pageWidth_;
    float last = static_cast<float>(std::max(pageCount - 1, 0));
    auto give = [](float past) { return std::min(past * kOverscrollGive, kOverscrollLimit); };
    if (raw < 0) return -give(-raw);
    if (raw > last) return last + give(raw - last);
    return raw;
}

void PagedScrollerMotion::Drag(double time, float x, int pageCount) {
    if (!dragging_) return;
    lastX_ = x;
    position_ = Follow(x, pageCount);
    samples_.push_back({time, x});
    // Only the last stretch matters; keep one sample from before it as its start.
    while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow) samples_.pop_front();
}

void PagedScrollerMotion::Sample(double time) {
    if (!dragging_) return;
    samples_.push_back({time, lastX_});
    while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow) samples_.pop_front();
}

float PagedScrollerMotion::Velocity(double time, float x) const {
    // The latest sample at least one window old, or the oldest one there is.
    const PointerSample* from = samples_.empty() ? nullptr : &samples_.front();
    for (const PointerSample& s : samples_)
        if (s.time <= time - kVelocityWindow + 1e-9) from = &s;
    if (!from) return 0;
    double span = time - from->time;
    // Too short a span would divide by almost zero, so it counts as no speed.
    if (span <= 1e-6) return 0;
    return static_cast<float>(-(x - from->x) / pageWidth_ / span);
}

int PagedScrollerMotion::EndDrag(double time, float x, int pageCount, float flickSpeed) {
    if (!dragging_) return static_cast<int>(std::lround(position_));
    // The release point is taken in as a last move, so both position and speed include it.
    Drag(time, x, pageCount);
    float velocity = Velocity(time, x);
    dragging_ = false;
    samples_.clear();
    int page;
    // At 1.3 a flick toward later pages gives 2 and one toward earlier pages gives 1. At 1.9995
    // the tolerance counts the row as on page 2, so a forward flick gives 3. A flickSpeed of 0 or
    // less turns flicks off.
    if (std::fabs(velocity) >= flickSpeed && flickSpeed > 0)
        page = velocity > 0 ? static_cast<int>(std::floor(position_ + kWholePage)) + 1
                            : static_cast<int>(std::ceil(position_ - kWholePage)) - 1;
    else
        page = static_cast<int>(std::lround(position_));
    return std::clamp(page, 0, std::max(pageCount - 1, 0));
}

void PagedScrollerMotion::SnapTo(int page, float duration) {
    dragging_ = false;
    snapping_ = true;
    from_ = position_;
    to_ = static_cast<float>(page);
    elapsed_ = 0;
    duration_ = duration;
}

bool PagedScrollerMotion::Advance(float dt) {
    if (!snapping_) return false;
    elapsed_ += dt;
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    if (t >= 1) {
        // Landing exactly on to_ matters: the scroller compares the position with the whole page
        // number for equality.
        position_ = to_;
        snapping_ = false;
        return true;
    }
    position_ = from_ + (to_ - from_) * ApplyEase(Ease::OutQuad, t);
    return false;
}

}  // namespace engine
