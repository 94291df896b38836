// The scroller sandbox drawn at 1280x720: a frame at rest, the frame in which the page changes
// (the go-to, its notice and slide sound, the new layout, the dots, the drawing), and a frame of a
// finger dragging the pages; and the page change alone. Each should be far under the 16.7 ms of a
// frame at 60 fps.
// Runs on the offscreen GL driver.
#include "OffscreenBench.h"

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PagedScroller.h"

namespace {

using bench::DrawnFrame;

engine::PagedScroller& ReadyScroller(Game& game) {
    for (int i = 0; i < 30; ++i) DrawnFrame(game);  // fonts, pictures and sounds loaded
    return *game.world().FindObjectOfType<engine::PagedScroller>();
}

void BM_FrameAtRest(benchmark::State& state) {
    Game game(bench::DrawnScene("ScrollerSandbox"));
    ReadyScroller(game);
    for (auto _ : state) DrawnFrame(game);
}

void BM_PageChangeFrame(benchmark::State& state) {
    Game game(bench::DrawnScene("ScrollerSandbox"));
    engine::PagedScroller& scroller = ReadyScroller(game);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % scroller.pageCount();
        scroller.GoToPage(page);
        DrawnFrame(game);
    }
}

// The page change alone: the go-to with its notice (the slide sound), the dots and the new layout.
void BM_PageChangeCall(benchmark::State& state) {
    Game game(bench::DrawnScene("ScrollerSandbox"));
    engine::PagedScroller& scroller = ReadyScroller(game);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % scroller.pageCount();
        scroller.GoToPage(page);
    }
}

void BM_DragFrame(benchmark::State& state) {
    Game game(bench::DrawnScene("ScrollerSandbox"));
    engine::PagedScroller& scroller = ReadyScroller(game);
    engine::PointerEventData finger;
    finger.pointerId = 0;
    finger.pressPosition = finger.position = {900, 360};
    scroller.OnBeginDrag(finger);
    float x = 900;
    for (auto _ : state) {
        x = x > 300 ? x - 7 : 900;
        finger.delta = {x - finger.position.x, 0};
        finger.position = {x, 360};
        scroller.OnDrag(finger);
        DrawnFrame(game);
    }
}

}  // namespace

BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChangeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChangeCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunOffscreen(argc, argv); }
