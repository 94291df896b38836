#include "RenderFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

using SpriteDrawTest = RenderTest;

TEST_F(SpriteDrawTest, SpriteLandsWhereItsTransformSays) {
    struct Case {
        const char* what;
        Vector3 position;
        float rotation;
        Vector3 scale;
        Vector2 pivot;
        Vector3 inside, outside;  // world points the picture covers and does not
    };
    // The last three outside points lie where a likely mistake would put the picture. The
    // bottom-left pivot covers x -3..-2, while a centred square would reach (-3.3, -1.2). Scaling
    // only x leaves the third square at y 1.5..2.5, below (0, 2.7). The turned bar rises from y 0
    // to 2 and leaves (1.2, 0), which it would cover unturned.
    const Case cases[] = {
        {"centred", {2, 1, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {2.3f, 1.3f}, {2.7f, 1}},
        {"pivot bottom-left", {-3, -1, 0}, 0, {1, 1, 1}, {0, 0}, {-2.2f, -0.2f}, {-3.3f, -1.2f}},
        {"scaled 3x along x", {0, 2, 0}, 0, {3, 1, 1}, {0.5f, 0.5f}, {1.3f, 2}, {0, 2.7f}},
        {"turned 90 degrees with the pivot at its left edge", {0, 0, 0}, 90, {2, 1, 1}, {0, 0.5f}, {0, 1.8f}, {1.2f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r = AddSprite(Square(kRed, 1, c.pivot), c.position);
        r.transform().SetRotation(c.rotation);
        r.transform().SetLocalScale(c.scale);
        world.Frame(1 / 60.f);
        EXPECT_TRUE(Near(At(c.inside), kRed)) << Describe(At(c.inside));
        EXPECT_TRUE(Near(At(c.outside), kSky)) << Describe(At(c.outside));
        // The world lives on through the loop. The third square covers x -1.5..1.5 and y 1.5..2.5
        // and, if kept, would by itself colour the last case's inside point (0, 1.8).
        world.DestroyImmediate(r.gameObject());
    }
}

TEST_F(SpriteDrawTest, BoundsAreTheDrawnPicturesBox) {
    auto& r = AddSprite(Square(kRed, 2, {0.25f, 0}), {1, 1, 0});
    r.transform().SetLocalScale({2, 1, 1});
    // The scale makes the 2 unit square 4 by 2, and the pivot is a fraction of that: x starts at 1
    // - 0.25 * 4 = 0 and ends at 4, y runs from the pivot's 1 to 3.
    Bounds b = r.bounds();
    EXPECT_NEAR(b.min().x, 0, 1e-5);
    EXPECT_NEAR(b.max().x, 4, 1e-5);
    EXPECT_NEAR(b.min().y, 1, 1e-5);
    EXPECT_NEAR(b.max().y, 3, 1e-5);
    EXPECT_NEAR(b.size.x, 4, 1e-5);
    r.transform().SetRotation(90);
    // Bounds are a box along the axes, so a quarter turn swaps width and height. They are asked
    // for again because b holds the values from before the turn.
    b = r.bounds();
    EXPECT_NEAR(b.size.x, 2, 1e-5);
    EXPECT_NEAR(b.size.y, 4, 1e-5);
    // The camera frames what bounds say: the box's corners fall on the drawn picture's edge.
    r.transform().SetRotation(0);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0.25f, 1.25f, 0}), kRed));
    EXPECT_TRUE(Near(At({-0.25f, 1.25f, 0}), kSky));
}

TEST_F(SpriteDrawTest, SortingOrderThenDistanceThenCreation) {
    auto& a = AddSprite(Square(kRed, 2), {0, 0, 0});
    auto& b = AddSprite(Square(kGreen, 2), {0, 0, 0});
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0, 0, 0}), kGreen)) << "the later of two equal sprites is drawn on top";
    a.sortingOrder = 1;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed)) << "a higher sorting order is drawn on top";
    // With the orders equal again distance decides, and it outranks creation: b is the later one
    // yet goes under a once it is farther away.
    a.sortingOrder = 0;
    b.transform().SetPosition({0, 0, 1});
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed)) << "the farther sprite is drawn first";
}

TEST_F(SpriteDrawTest, ColourTintsAndAlphaBlends) {
    auto& back = AddSprite(Square(kWhite, 4), {0, 0, 0});
    back.color = {1, 1, 0, 1};
    auto& front = AddSprite(Square(kRed, 1), {0, 0, 0});
    front.color = {1, 1, 1, 0.5f};
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({1.5f, 0, 0}), {1, 1, 0, 1})) << Describe(At({1.5f, 0, 0}));
    // Red at alpha 0.5 over yellow gives red 0.5 + 0.5 = 1, green 0 + 0.5 = 0.5 and blue 0.
    EXPECT_TRUE(Near(At({0, 0, 0}), {1, 0.5f, 0, 1})) << Describe(At({0, 0, 0}));
}

TEST_F(SpriteDrawTest, FlipMirrorsAboutThePivot) {
    // Left half red, right half green.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) px.insert(px.end(), {uint8_t(x ? 0 : 255), uint8_t(x ? 255 : 0), 0, 255});
    auto texture = Texture::FromPixels(2, 2, px, {false, false, true});
    auto& r = AddSprite(Sprite::Create(texture, {0, 0.5f}, 1), {0, 0, 0});
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({0.5f, 0, 0}), kRed));
    EXPECT_TRUE(Near(At({1.5f, 0, 0}), kGreen));
    // The pivot is on the left edge, so the picture moves from x 0..2 to x -2..0 with red still
    // next to the pivot. Mirroring inside its old box would put green at 0.5 instead of sky.
    r.flipX = true;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(At({-0.5f, 0, 0}), kRed));
    EXPECT_TRUE(Near(At({-1.5f, 0, 0}), kGreen));
    EXPECT_TRUE(Near(At({0.5f, 0, 0}), kSky));
}

TEST_F(SpriteDrawTest, TiledSpritesRepeatThePictureOverTheirSizeCuttingTheLastTile) {
    std::vector<uint8_t> px;  // left half red, right half green
    for (int x = 0; x < 2; ++x) px.insert(px.end(), {uint8_t(x ? 0 : 255), uint8_t(x ? 255 : 0), 0, 255});
    auto& r = AddSprite(Sprite::Create(Texture::FromPixels(2, 1, px, {false, false, true}), {0, 0}, 1), {-3, -1, 0});
    r.drawMode = SpriteDrawMode::Tiled;
    r.size = {5, 1};
    EXPECT_NEAR(r.bounds().size.x, 5, 1e-5);
    world.Frame(1 / 60.f);
    // The tile is 2 units wide, so 5 units take two whole tiles and the red left half of a third.
    // The sixth sample, at x 2.5, is past the end at 2.
    const Color expected[] = {kRed, kGreen, kRed, kGreen, kRed, kSky};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(At({-3 + i + 0.5f, -0.5f, 0}), expected[i])) << i << ": " << Describe(At({-3 + i + 0.5f, -0.5f, 0}));
    EXPECT_TRUE(Near(At({-0.5f, 0.5f, 0}), kSky)) << "one row high";
}

// A backdrop whose upper rows are each one colour (a sky) is held as one column of pixels above and
// the lower half of the picture below, and draws what the whole picture draws: upright or turned,
// to within a step of rounding where the two meet. A sky of a few straight runs of colour is drawn
// as that many bands of flat colours, one with too many bends from the column; either way it looks
// the same. A sky of less than half the picture is drawn in bands over the whole picture, or, with
// more than 16 bands, as the whole picture. The same picture with a few pixels of its top rows changed
// outside the part drawn is drawn whole, and is the reference.
TEST_F(SpriteDrawTest, ABackdropHeldAsAColumnOfSkyAndItsLowerHalfDrawsTheWholePicturesPixels) {
    constexpr int kW = 64, kH = 32;
    struct Sky {
        const char* what;
        int (*red)(int row);  // top row first
        size_t stops[2];      // with 24 rows of sky and with 12; 0: not in bands
    };
    const Sky skies[] = {
        {"one straight run", [](int y) { return 40 + y * 8; }, {3, 3}},
        {"two runs, bent at the sixth row from the top", [](int y) { return y < 6 ? 200 - y * 20 : 80 + (y - 6) * 3; }, {4, 4}},
        // A bend at every row: more than 16 bands over 24 rows, fewer over 12 (a point at the cut,
        // one at each of the 11 rows' centres above it and one at the top edge).
        {"uneven: a bend at every row", [](int y) { return 60 + y * 5 + (y % 2) * 9; }, {0, 13}},
    };
    for (int skyRows : {24, 12})
        for (const Sky& sky : skies) {
            auto picture = [&sky, skyRows](bool whole) {
                std::vector<uint8_t> px;  // top row first
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const bool top = y < skyRows;
                        const auto shade = static_cast<uint8_t>(top ? sky.red(y) : (x * 37 + y * 11) % 256);
                        px.insert(px.end(), {shade, static_cast<uint8_t>(top ? 120 : 255 - shade), static_cast<uint8_t>(top ? 250 - y * 4 : 60), 255});
                        if (whole && top && x >= kW - 2) px[px.size() - 4] ^= 0x55;  // never drawn: columns past the sprite's
                    }
                auto texture = Texture::FromPixels(kW, kH, px);
                texture->SetRepeat(true, false);
                return texture;
            };
            const size_t stops = sky.stops[skyRows > kH / 2 ? 0 : 1];
            const bool halves = skyRows > kH / 2, held = halves || stops > 0;
            for (float degrees : {0.0f, 12.0f}) {
                SCOPED_TRACE(std::string(sky.what) + ", " + std::to_string(skyRows) + " rows, turned " + std::to_string(degrees));
                std::vector<uint8_t> frames[2];
                for (bool whole : {false, true}) {
                    auto texture = picture(whole);
                    auto& r = AddSprite(Sprite::Create(texture, PixelRect{4, 0, kW - 8, kH}, {0.5f, 0.5f}, 4), {0.3f, 0.2f, 0});
                    r.transform().SetRotation(degrees);
                    world.Frame(1 / 60.f);
                    ASSERT_EQ(texture->columnTop() != nullptr, !whole && held);
                    if (!whole && held) {
                        EXPECT_EQ(texture->columnTop()->stops.size(), stops);
                        EXPECT_EQ(texture->columnTop()->column != nullptr, halves);
                    }
                    frames[whole] = Frame();
                    world.DestroyImmediate(r.gameObject());
                }
                ASSERT_EQ(frames[0].size(), frames[1].size());
                int largest = 0;
                for (size_t i = 0; i < frames[0].size(); ++i) largest = std::max(largest, std::abs(frames[0][i] - frames[1][i]));
                EXPECT_LE(largest, 1);
            }
        }
}

// A picture tiled side by side only (a backdrop) is clamped at its top and bottom: filtered, its
// top row shows no trace of its bottom row (a line of ground along the sky), as it does when it
// also repeats upward.
TEST_F(SpriteDrawTest, APictureTiledSideBySideKeepsItsTopRowApartFromItsBottomRow) {
    std::vector<uint8_t> px;  // top row blue, bottom row green
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {0, uint8_t(i < 2 ? 0 : 255), uint8_t(i < 2 ? 255 : 0), 255});
    for (bool vertically : {false, true}) {
        auto texture = Texture::FromPixels(2, 2, px);
        texture->SetRepeat(true, vertically);
        auto& r = AddSprite(Sprite::Create(texture, {0.5f, 0.5f}, 0.5f), {0, 0, 0});  // 4 x 4 units, smooth
        world.Frame(1 / 60.f);
        // Each texel is 2 units high and the upper one has its centre at y 1, so at 1.95, just
        // under the edge at 2, filtering mixes in nearly half of the row beyond. Repeating upward
        // makes that the green bottom row; clamped, it is blue again.
        const Color top = At({0, 1.95f, 0});
        if (vertically)
            EXPECT_GT(top.g, 0.2f) << Describe(top);
        else
            EXPECT_TRUE(top.g < 0.02f && top.b > 0.98f) << Describe(top);
        world.DestroyImmediate(r.gameObject());
    }
}

TEST_F(SpriteDrawTest, HiddenSpritesAreNotDrawn) {
    auto& disabled = AddSprite(Square(kRed), {-2, 0, 0});
    disabled.SetEnabled(false);
    auto& inactive = AddSprite(Square(kRed), {2, 0, 0});
    inactive.gameObject().SetActive(false);
    auto& noSprite = AddSprite(nullptr, {0, 0, 0});
    (void)noSprite;
    world.Frame(1 / 60.f);
    for (Vector3 p : {Vector3{-2, 0, 0}, Vector3{2, 0, 0}, Vector3{0, 0, 0}}) EXPECT_TRUE(Near(At(p), kSky));
    // The count shows that the three were left out, not drawn somewhere the probes miss.
    EXPECT_EQ(renderer->stats().sprites, 0);
}

TEST_F(SpriteDrawTest, CameraBackgroundAndMoves) {
    AddSprite(Square(kRed), {5, 0, 0});
    camera->backgroundColor = kGreen;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight / 2), kGreen));
    camera->transform().SetPosition({5, 0, -10});
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight / 2), kRed));
}

TEST_F(SpriteDrawTest, ACameraThatClearsNothingDrawsOverTheCamerasBefore) {
    AddSprite(Square(kRed), {0, 0, 0});
    camera->backgroundColor = kGreen;
    auto& o = world.CreateGameObject("Overlay");
    o.transform().SetPosition({3, 0, -10});
    auto& overlay = o.AddComponent<Camera>();
    // The greater depth makes this camera draw after the main one. It looks at x 3, so its middle
    // is empty world and shows its clear colour, not the square.
    overlay.depth = 1;
    overlay.backgroundColor = kSky;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight / 2), kSky)) << "a clearing camera covers the one before";
    overlay.clearFlags = CameraClear::Nothing;
    world.Frame(1 / 60.f);
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth / 2, kHeight / 2), kRed)) << "the main camera's square";
    Vector3 seenByOverlay = overlay.WorldToScreenPoint({0, 0, 0});  // left of centre
    EXPECT_TRUE(Near(renderer->ReadPixel(static_cast<int>(seenByOverlay.x), static_cast<int>(seenByOverlay.y)), kRed))
        << "the overlay's own square";
    EXPECT_TRUE(Near(renderer->ReadPixel(kWidth - 5, 5), kGreen)) << "the main camera's background";
}

TEST_F(SpriteDrawTest, ScreenshotIsTheFrameTheRightWayUp) {
    // Red at the top of the screen, green at the bottom.
    AddSprite(Square(kRed, 40, {0.5f, 0}), {0, 0.5f, 0});
    // Pivots on the bottom and top edges make red fill upward from y 0.5 and green downward from
    // -0.5, so neither covers the other.
    AddSprite(Square(kGreen, 40, {0.5f, 1}), {0, -0.5f, 0});
    world.Frame(1 / 60.f);
    test_support::TempDir dir("shot");
    auto file = dir / "shot.png";
    ASSERT_TRUE(renderer->Screenshot(file));
    auto shot = Texture::FromFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), kWidth);
    EXPECT_EQ(shot->height(), kHeight);
    // Textures count y from the bottom, like the screen.
    EXPECT_TRUE(Near(shot->GetPixel(10, kHeight - 5), kRed));
    EXPECT_TRUE(Near(shot->GetPixel(10, 5), kGreen));
}

// A drawing that hides the view below a height (the ground's fill) is drawn over rows that what
// came before it left alone: a floor that claims more than it covers shows the clear colour there,
// while rows above its claim, a little margin and what lies below it are drawn as always.
TEST_F(SpriteDrawTest, WhatAFloorHidesIsNotDrawnBeneathIt) {
    struct Floor : SpriteRenderer {
        float claimed = 0;
        // Reports a height of the test's choosing, whatever the sprite really covers, so that
        // claim and picture can disagree.
        bool HidesViewBelow(const ViewRect&, float& top) const override {
            top = claimed;
            return true;
        }
    };
    AddSprite(Square(kRed, 6), {0, 0, 0});  // narrower than the view: the camera clears first
    auto& o = world.CreateGameObject("Floor");
    o.transform().SetPosition({0, 0, 0});
    auto& floor = o.AddComponent<Floor>();
    floor.sprite = Square(kGreen, 40, {0.5f, 1});
    floor.sortingOrder = 1;
    // The floor's picture has its top at y 0, so a claim of 0 matches it and red shows right
    // above. With 1.5 the stretch from 0 to 1.5 is claimed but not covered and shows sky, while
    // (0, 2) is above the claim and stays red.
    const struct {
        float claimed;
        Vector3 point;
        Color seen;
    } cases[] = {
        {0, {0, 0.5f, 0}, kRed},    {0, {0, -0.5f, 0}, kGreen},  {0, {0, 0.1f, 0}, kRed},
        {1.5f, {0, 0.5f, 0}, kSky}, {1.5f, {0, 2.0f, 0}, kRed}, {1.5f, {0, -0.5f, 0}, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("floor claims " + std::to_string(c.claimed) + ", seen at " + std::to_string(c.point.y));
        floor.claimed = c.claimed;
        world.Frame(1 / 60.f);
        EXPECT_TRUE(Near(At(c.point), c.seen)) << Describe(At(c.point));
    }
}

}  // namespace

namespace {
// A picture made at run time (as the text's glyph pages are), drawn far smaller than it is: its
// smaller levels, made when it is uploaded, average its black and white squares to grey. Without
// them the GPU would sample one square or another.
TEST_F(SpriteDrawTest, APictureMadeAtRunTimeDrawnSmallIsTheMeanOfItsPixels) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 0;
            px.insert(px.end(), {v, v, v, 255});
        }
    auto picture = engine::Texture::FromPixels(64, 64, px);
    AddSprite(engine::Sprite::Create(picture, {0.5f, 0.5f}, 64.0f / 0.25f), {0, 0, 0});
    world.Frame(1 / 60.f);
    const engine::Color centre = At({0, 0, 0});
    EXPECT_NEAR(centre.r, 0.5f, 0.12f) << Describe(centre);
    EXPECT_NEAR(centre.g, centre.r, 0.02f);
}
}  // namespace
