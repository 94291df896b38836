// Copies of live objects: built again from what content made them of, with the original's live
// state, and references that lead into the original's tree leading into the copy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
// Its references lead into the copied tree, out of it and back to the component itself, so each
// kind can be checked after a copy.
struct Keeper : Component {
    std::vector<Ref<GameObject>> items;
    Ref<GameObject> outside;
    Ref<Keeper> self;
    // Counts the calls of Awake, which tells an object still asleep (0) from one that woke once.
    int woke = 0;
    void Awake() override { ++woke; }
};

class CopyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Registry::Get()
            .Add<Keeper>("Keeper")
            .Field("items", &Keeper::items)
            .Field("outside", &Keeper::outside)
            .Field("self", &Keeper::self);
    }
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // Group is inactive, so its Keeper has not run Awake. Its references are written as full
        // scene paths, which a copy placed elsewhere cannot simply look up again.
        ContentLoader::BuildScene(world, nlohmann::json::parse(R"({"objects": [
          {"name": "Camera"},
          {"name": "Canvas", "children": [
            {"name": "Group", "active": false, "position": [3, 4], "components": [
              {"type": "Keeper", "items": [{"ref": "Canvas/Group/A"}, {"ref": "Canvas/Group/B"}, {"ref": "Canvas/Group/C"}],
               "outside": {"ref": "Camera"}, "self": {"ref": "Canvas/Group"}}],
             "children": [{"name": "A", "tag": "Baloon"}, {"name": "B"}, {"name": "C", "children": [{"name": "Inner"}]}]}]},
          {"name": "Elsewhere"}]})"),
                                  "Scene.json");
        group = world.Find("Canvas")->transform().Find("Group");
    }
    World world;
    Transform* group = nullptr;
};

TEST_F(CopyTest, ACopyTakesTheLiveStateAndPointsIntoItself) {
    // What happened to the original since it was built.
    world.Destroy(group->Find("B")->gameObject());
    // The frame lets the destruction finish before the copy is taken.
    world.RunFrames(1, 0.02f);
    // After this the written path "Canvas/Group/A" names nothing, yet the copy's first item must
    // still reach its renamed child.
    group->Find("A")->gameObject().SetName("A2");
    group->SetLocalPosition({5, 6, 0});

    Transform* elsewhere = &world.Find("Elsewhere")->transform();
    GameObject* copy = world.Instantiate(group->gameObject(), elsewhere);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), elsewhere);
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{5, 6, 0}));
    EXPECT_FALSE(copy->activeSelf());  // a copy of an inactive object is inactive and asleep
    ASSERT_EQ(copy->transform().childCount(), 2u);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().name(), "A2");
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().tag(), "Baloon");
    EXPECT_NE(copy->transform().Find("C/Inner"), nullptr);

    auto* keeper = copy->GetComponent<Keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->woke, 0);
    // A lost target leaves an empty slot instead of shortening the list, so the later items keep
    // their index.
    ASSERT_EQ(keeper->items.size(), 3u);
    EXPECT_EQ(keeper->items[0].get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_TRUE(keeper->items[1].empty()) << "the child the original lost is not in the copy";
    EXPECT_EQ(keeper->items[2].get(), &copy->transform().Find("C")->gameObject());
    EXPECT_EQ(keeper->outside.get(), world.Find("Camera")) << "what lies outside is shared";
    EXPECT_EQ(keeper->self.get(), keeper);

    // The original keeps its own.
    auto* original = group->gameObject().GetComponent<Keeper>();
    EXPECT_EQ(original->items[2].get(), &group->Find("C")->gameObject());

    // Elsewhere is active, so switching the copy on wakes it at once. Only the copy's count may
    // rise.
    copy->SetActive(true);
    EXPECT_EQ(keeper->woke, 1);
    EXPECT_EQ(original->woke, 0);
}

TEST_F(CopyTest, ACopyOfACopyAndOfATemplateInstance) {
    GameObject* first = world.Instantiate(group->gameObject(), nullptr);
    ASSERT_NE(first, nullptr);
    GameObject* second = world.Instantiate(*first, nullptr);
    ASSERT_NE(second, nullptr);
    // This has to be the second copy's own B, neither the first copy's nor the original's.
    EXPECT_EQ(second->GetComponent<Keeper>()->items[1].get(), &second->transform().Find("B")->gameObject());

    auto prefab = ContentLoader::TemplateFromJson(nlohmann::json::parse(R"({"name": "Thing", "components": [
      {"type": "Keeper", "items": [{"ref": "Part"}]}], "children": [{"name": "Part"}]})"), "Test/Thing");
    GameObject* thing = world.Instantiate(*prefab, nullptr);
    GameObject* copy = world.Instantiate(*thing, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Keeper>()->items[0].get(), &copy->transform().Find("Part")->gameObject());
    // Thing woke when it was placed, and the copy wakes by itself. A count carried over from the
    // original would make this 2.
    EXPECT_EQ(copy->GetComponent<Keeper>()->woke, 1);
}

TEST_F(CopyTest, AnObjectMadeInCodeIsNotCopied) {
    GameObject& made = world.CreateGameObject("Made");
    // An object from CreateGameObject has no content to be built from again, so the result is null
    // and a line in the log, not an exception.
    EXPECT_EQ(world.Instantiate(made, nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("'Made' was made in code"));
}
}  // namespace
