#pragma once
#include <deque>

namespace engine {

// How the paged scroller's row moves, in pages (1.5 is halfway from page 1 to page 2): it follows a
// held pointer, gives way only a little past the first and the last page, and eases onto a page.
// Times are real seconds, so a paused game still pages.
class PagedScrollerMotion {
public:
    // How far past the first or last page the row follows a finger, and how stiffly.
    static constexpr float kOverscrollLimit = 0.25f;
    static constexpr float kOverscrollGive = 0.3f;
    // A release is judged by how fast the pointer moved over this last stretch of time.
    static constexpr double kVelocityWindow = 0.05;

    float position() const { return position_; }
    bool dragging() const { return dragging_; }
    bool snapping() const { return snapping_; }
    bool moving() const { return dragging_ || snapping_; }

    void JumpTo(float page);  // stops every motion there
    // Everything moves along by `pages` (pages before the shown one came or went), a drag too.
    void Shift(float pages);

    // `pressX` is where the pointer went down and `previousX` where it was a frame before the drag
    // began (the start of its speed). The row is taken where it is and follows the pointer's way
    // from its down, so no part of a swipe is lost to the drag threshold.
    void BeginDrag(float pressX, double previousTime, float previousX, float pageWidth);
    void Drag(double time, float x, int pageCount);
    void Sample(double time);  // the pointer held still this frame
    // Lets go; returns the page to settle on: one page on in the direction of a flick at least
    // `flickSpeed` page widths a second fast, else the nearest page.
    int EndDrag(double time, float x, int pageCount, float flickSpeed);
    void CancelDrag() { dragging_ = false; }

    void SnapTo(int page, float duration);
    // Advances an easing by dt seconds; true when it arrives in this step.
    bool Advance(float dt);

private:
    struct PointerSample {
        double time;
        float x;
    };
    float Follow(float x, int pageCount) const;
    float Velocity(double time, float x) const;  // pages per second, toward later pages

    float position_ = 0;
    bool dragging_ = false;
    float grabPosition_ = 0;  // where the row was when the pointer stood at grabX_
    float grabX_ = 0;
    float lastX_ = 0;
    float pageWidth_ = 1;
    std::deque<PointerSample> samples_;

    bool snapping_ = false;
    float from_ = 0, to_ = 0, elapsed_ = 0, duration_ = 0;
};

}  // namespace engine
