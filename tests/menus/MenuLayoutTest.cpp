// Every menu at every shape of window a child's device or a desktop window may have, from portrait
// to 21:9, and straight after a resize: each control whole on the screen and clear of the others,
// big enough for the finger that taps it on a phone of that shape, the card whole inside the
// picker, and upright screens used across their width. The pictures are kept in the build folder to
// look at.
#include "MenuRun.h"
#include "platform/core/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace menu_test {
namespace {

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.max().x <= outer.max().x + e && inner.max().y <= outer.max().y + e;
}
// More than touching: the level squares share their edges.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f;
    return a.x + e < b.max().x && b.x + e < a.max().x && a.y + e < b.max().y && b.y + e < a.max().y;
}

// The controls a finger sees: active, with their picture shown, and not wholly clipped away (the
// more-apps page's other banners, outside its window).
std::vector<GameObject*> ShownButtons(World& world) {
    std::vector<GameObject*> out;
    for (Selectable* b : world.FindObjectsOfType<Selectable>()) {
        auto* g = b->GetComponent<Graphic>();
        if (!g || !g->enabled() || g->color.a <= 0) continue;
        std::optional<Rect> clip;
        for (Transform* t = b->transform().parent(); t; t = t->parent())
            if (!clip) clip = RectMask2D::ClipForChildren(t->gameObject(), std::nullopt);
        const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
        if (clip && (r.x >= clip->max().x || r.max().x <= clip->x)) continue;
        out.push_back(&b->gameObject());
    }
    return out;
}

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {1024, 768}, {2520, 1080}, {1920, 1200}, {720, 1000}, {1080, 1920}, {800, 600}};

// Each shape measured as a phone's screen, about 65 mm across its shorter side (a 6-inch phone:
// 1080 pixels at about 420 to the inch), the smallest it is seen at.
float Millimetres(float pixels, Shape s) { return pixels * 65.0f / static_cast<float>(std::min(s.w, s.h)); }
// What a finger needs: a small child's at least 12 mm, a grown-up's 7 mm (the platforms' 44 to 48
// points). The page dots are no one's target: the swipe and the big arrows turn the pages.
constexpr float kChildFinger = 12, kGrownUpFinger = 7;
bool ForGrownUps(const std::string& scene, const std::string& control) {
    return scene == "ParentsPage" || scene == "MoreApps" || control == "ParentsButton" || control == "MoreAppsButton" ||
           control == "RateButton" || control.rfind("Answer", 0) == 0 || control == "GateClose";
}
bool PageDot(const std::string& control) { return control.rfind("Dot", 0) == 0; }

class MenuLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(MenuLayout, EveryButtonIsWholeOnScreenAtEveryShape) {
    MenuRunOptions o;
    o.scene = GetParam();
    o.drawn = true;
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(3));
    const auto shots = std::filesystem::path(BONERALLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    std::string smallest;  // the figures: the smallest control of each kind at each shape
    for (Shape s : kShapes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        Screen::SetSize(s.w, s.h);  // what the window does at a resize
        ASSERT_TRUE(run.Frames(1));
        const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        auto buttons = ShownButtons(run.world());
        float child = 1e9f, grownUp = 1e9f;
        for (GameObject* b : buttons) {
            const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
            if (PageDot(b->name())) continue;
            float& least = ForGrownUps(GetParam(), b->name()) ? grownUp : child;
            least = std::min(least, Millimetres(std::min(r.width, r.height), s));
        }
        auto mm = [](float v) {
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", v);
            return v < 1e9f ? std::string(text) : std::string("-");
        };
        smallest += " " + name + " " + mm(child) + "/" + mm(grownUp);
        EXPECT_GE(buttons.size(), GetParam() == "LevelSelect" ? 10u : GetParam() == "DailySpin" ? 2u : 3u);
        for (GameObject* b : buttons) {
            const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(r, screen)) << b->name();
            const float finger = ForGrownUps(GetParam(), b->name()) ? kGrownUpFinger : kChildFinger;
            if (!PageDot(b->name())) {
                EXPECT_GE(Millimetres(std::min(r.width, r.height), s), finger) << b->name() << " is big enough for its finger";
            }
            for (GameObject* other : buttons) {
                if (other == b) continue;
                EXPECT_FALSE(Overlap(r, other->GetComponent<RectTransform>()->ScreenRect())) << b->name() << " and " << other->name();
            }
        }
        const bool upright = s.h > s.w;
        if (GameObject* card = run.world().Find("Card")) {
            const Rect window = run.world().Find("Scroller")->GetComponent<RectTransform>()->ScreenRect();
            const Rect r = card->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(r, window)) << "the card is whole in the picker";
            EXPECT_TRUE(Inside(run.world().Find("Dots")->GetComponent<RectTransform>()->ScreenRect(), screen));
            if (upright) {
                EXPECT_GE(r.width, 0.9f * s.w) << "an upright screen's width is the card's";
            }
        }
        if (GameObject* grid = run.world().Find("Grid"); grid && upright) {
            EXPECT_GE(grid->GetComponent<RectTransform>()->ScreenRect().width, 0.9f * s.w) << "the grid uses the width";
        }
        EXPECT_TRUE(run.game().Screenshot(shots / (GetParam() + "-" + name + ".png")));
    }
    std::printf("[ figures  ] %s, smallest child's / grown-up's control in mm:%s\n", GetParam().c_str(), smallest.c_str());
    Screen::SetSize(1280, 720);
}

// The parental gate over a menu: its question, answers and close button whole and big enough for
// a grown-up's finger on every shape.
TEST(GateLayout, IsWholeOnScreenAtEveryShape) {
    MenuRunOptions o;
    o.script = json::array({Tap(0.2, "ui:ParentsButton")});
    o.drawn = true;
    MenuRun run(o);
    ASSERT_TRUE(run.RunUntil(0.6));
    for (Shape s : kShapes) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        Screen::SetSize(s.w, s.h);
        ASSERT_TRUE(run.Frames(1));
        const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        for (const char* part : {"Panel", "Equation", "Answer0", "Answer1", "Answer2", "Answer3", "GateClose"}) {
            const Rect r = run.world().Find(part)->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(r, screen)) << part;
            if (std::string(part) != "Panel" && std::string(part) != "Equation") {
                EXPECT_GE(Millimetres(std::min(r.width, r.height), s), kGrownUpFinger) << part << " is big enough for a finger";
            }
        }
    }
    Screen::SetSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, MenuLayout, ::testing::Values("MainMenu", "CarSelect", "ThemeSelect", "LevelSelect", "DailySpin", "ParentsPage", "MoreApps"));

}  // namespace
}  // namespace menu_test
