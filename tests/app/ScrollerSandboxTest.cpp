#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A run of the scroller sandbox in a fresh data folder, with an input script.
class SandboxRun {
public:
    explicit SandboxRun(const std::string& script, bool drawn = false, int width = 1280, int height = 720) {
        Log::SetEcho(false);
        std::ofstream(dir_ / "input.json") << script;
        Options options;
        options.headless = true;
        options.scene = "ScrollerSandbox";
        options.dataDir = dir_.path().string();
        options.inputScript = (dir_ / "input.json").string();
        options.width = width;
        options.height = height;
        if (drawn) options.screenshot = (dir_ / "unused.png").string();  // draws offscreen
        game_ = std::make_unique<Game>(options);
    }
    ~SandboxRun() {
        game_.reset();
        PlayerPrefs::Close();
    }
    Game& game() { return *game_; }
    PagedScroller& scroller() { return *game_->world().FindObjectOfType<PagedScroller>(); }
    void RunUntil(double seconds) {
        while (Time::unscaledTime() < seconds - 1e-6) ASSERT_TRUE(game_->Frame(Game::FixedFrameTime())) << game_->error();
    }

private:
    test_support::TempDir dir_{"scroller-sandbox"};
    std::unique_ptr<Game> game_;
};

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.max().x <= outer.max().x + e &&
           inner.max().y <= outer.max().y + e;
}

TEST(ScrollerSandbox, SwipesKeysDotsAndTheButtonsTurnThePages) {
    SandboxRun run(R"([
        {"at": 0.5, "press": "point:900,360"}, {"at": 0.6, "move": "point:200,360"}, {"at": 0.8, "release": "point:900,360"},
        {"at": 1.5, "tap": "key:Right"},
        {"at": 2.0, "tap": "ui:PageButton3"},
        {"at": 3.0, "press": "ui:PageButton4"}, {"at": 3.1, "move": "point:1275,300"}, {"at": 3.3, "release": "ui:PageButton4"},
        {"at": 4.0, "tap": "ui:Dot5"}
    ])");
    struct Step {
        double at;
        int page;
    };
    for (Step s : {Step{0.7, 0}, Step{1.2, 1}, Step{1.9, 2}, Step{2.6, 3}, Step{3.9, 2}, Step{4.6, 4}}) {
        run.RunUntil(s.at);
        EXPECT_EQ(run.scroller().currentPage(), s.page) << "at " << s.at << " s";
    }
    // The scene wires the slide sound to the page changes; the current dot is the filled one.
    EXPECT_EQ(run.scroller().onPageChanged.persistentListenerCount(), 1u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(run.game().world().Find("Fill" + std::to_string(i)) != nullptr &&
                      run.game().world().Find("Fill" + std::to_string(i))->GetComponent<Graphic>()->enabled(),
                  i == 5)
            << i;
}

// Anchored layout: at any shape of window, and straight after a resize, the page shown fills the
// scroller's window, its number and button lie whole inside it, and the dots lie whole on screen
// below it. The pictures of each shape are kept in the build folder to look at.
TEST(ScrollerSandbox, TheLayoutStaysWholeAtEveryShapeAndAfterAResize) {
    SandboxRun run("[]", true);
    auto shots = std::filesystem::path(BONERALLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    double t = 0.5;
    run.RunUntil(t);
    run.scroller().GoToPageImmediately(2);
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{2520, 1080}, Shape{720, 1000}, Shape{1080, 1920}}) {
        std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        Screen::SetSize(s.w, s.h);  // what the window does at a resize
        run.RunUntil(t += 0.1);
        Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        World& world = run.game().world();
        Rect window = world.Find("Scroller")->GetComponent<RectTransform>()->ScreenRect();
        ASSERT_TRUE(Inside(window, screen));
        EXPECT_GT(window.width, 0.8f * static_cast<float>(s.w));
        Rect page = run.scroller().page(2)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(page.x, window.x, 0.5);
        EXPECT_NEAR(page.width, window.width, 0.5);
        for (const char* part : {"Card3", "Number3", "PageButton3"})
            EXPECT_TRUE(Inside(world.Find(part)->GetComponent<RectTransform>()->ScreenRect(), window)) << part;
        for (int i = 1; i <= 5; ++i) {
            Rect dot = world.Find("Dot" + std::to_string(i))->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(dot, screen)) << i;
            EXPECT_LT(dot.max().y, window.y) << i;
        }
        EXPECT_TRUE(run.game().Screenshot(shots / ("ScrollerSandbox-" + name + ".png")));
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
