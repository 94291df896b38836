/*
 * Checks how JSON scenes and templates become live objects: settings and references filled in
 * before Awake, bindings that call operations, faults reported by file, object and field, and
 * placement kept under a parent. Two small components, registered once for the suite, record what
 * they were given and when. Scenes go through ContentLoader::BuildScene, mostly as parsed JSON
 * with a made-up file name, while templates become prefabs through TemplateFromJson and are placed
 * with World::Instantiate. The resource loaders and the screen size outlast a test's own world, so
 * the tests that change them set them again at their end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/Composer.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/services/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {
// Takes settings of several kinds and records what happened to it: what Awake found already set,
// and which operations ran in what order.
struct Gadget : Component {
    int count = 0;
    float speed = 1.5f;
    bool on = false;
    std::string label;
    Vector3 offset;
    std::vector<int> levels;
    Ref<GameObject> buddy;
    Ref<Transform> marker;
    std::vector<std::function<void(const OperationArgument&)>> onPress;
    // The scene sets count to 3, so -1 here means Awake never ran and 0 that it ran before the
    // settings were in.
    int awakeSawCount = -1;
    std::string awakeSawBuddy;
    std::vector<std::string> calls;

    void Awake() override {
        awakeSawCount = count;
        awakeSawBuddy = buddy ? buddy->name() : "";
    }
    // Fires without a value of its own: monostate stands for no argument, so what an operation
    // receives depends on its binding.
    void Press() {
        for (auto& call : onPress) call(std::monostate{});
    }
    void Ping() { calls.push_back("Ping"); }
    void Load(int level) { calls.push_back("Load" + std::to_string(level)); }
    void Switch(bool on_) { calls.push_back(on_ ? "on" : "off"); }
};

// Its reference resolves to a component, which can fail even when the named object exists.
struct Partner : Component {
    Ref<Gadget> gadget;
};

class ContentLoaderTest : public ::testing::Test {
protected:
    // The names are those the JSON uses. Field reads a value by the member's type, Custom hands
    // the raw JSON to the given function, and Operation names a method that bindings may call.
    // onPress goes through Custom so that ReadBindings gets the load context as well.
    static void SetUpTestSuite() {
        Registry::Get()
            .Add<Gadget>("Gadget")
            .Field("count", &Gadget::count)
            .Field("speed", &Gadget::speed)
            .Field("on", &Gadget::on)
            .Field("label", &Gadget::label)
            .Field("offset", &Gadget::offset)
            .Field("levels", &Gadget::levels)
            .Field("buddy", &Gadget::buddy)
            .Field("marker", &Gadget::marker)
            .Custom("onPress", [](Gadget& g, const json& j, const LoadContext& ctx) { g.onPress = ReadBindings(j, ctx); })
            .Operation("Ping", &Gadget::Ping)
            .Operation("Load", &Gadget::Load)
            .Operation("Switch", &Gadget::Switch);
        Registry::Get().Add<Partner>("Partner").Field("gadget", &Partner::gadget);
    }
    void SetUp() override { Log::SetEcho(false); }
    World world;
};
}  // namespace

TEST_F(ContentLoaderTest, BuildsObjectsSettingsAndReferencesBeforeAnyAwake) {
    // Truck refers to Other, which is listed after it, and Other's Partner refers back to Truck.
    // No order of building would satisfy both, so the objects have to exist before references are
    // resolved.
    json scene = json::parse(R"({"objects": [
      {"name": "Truck", "tag": "Player", "position": [1, 2], "rotation": 15, "components": [
        {"type": "Gadget", "count": 3, "speed": 2, "on": true, "label": "hi", "offset": [1, 2, 3],
         "levels": [1, 0, 1], "buddy": {"ref": "Other"}, "marker": {"ref": "Truck/Centre"}}],
       "children": [{"name": "Centre", "position": [0.5, -0.25]}]},
      {"name": "Other", "active": false, "components": [{"type": "Partner", "gadget": {"ref": "Truck"}}]}
    ]})");
    ContentLoader::BuildScene(world, scene, "Inline.json");
    GameObject* truck = world.FindWithTag("Player");
    ASSERT_NE(truck, nullptr);
    auto* g = truck->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->awakeSawCount, 3);
    EXPECT_EQ(g->awakeSawBuddy, "Other");
    EXPECT_FLOAT_EQ(g->speed, 2);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(g->levels, (std::vector<int>{1, 0, 1}));
    // The path "Truck/Centre" starts at the scene's root, and a position of two numbers leaves z
    // at 0.
    EXPECT_EQ(g->marker->localPosition(), (Vector3{0.5f, -0.25f, 0}));
    EXPECT_FLOAT_EQ(truck->transform().localRotation(), 15);
    GameObject* other = g->buddy.get();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(other->GetComponent<Partner>()->gadget.get(), g);
}

TEST_F(ContentLoaderTest, EveryContentErrorNamesFileObjectAndFieldAndBuildsNothing) {
    struct Case {
        const char* scene;
        const char* mustSay;
    };
    // Reference "Z" names nothing, while the Partner's "A" exists but carries no Gadget, so the
    // two get different messages. Bindings are checked while building, not when called: an unknown
    // operation stops the scene, and so does an argument for Ping, which takes none.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'A', field 'components': unknown component type Nope"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "cuont": 1}]}]})", "component Gadget, field 'cuont': unknown setting"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": "three"}]}]})", "field 'count': expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "offset": [1]}]}]})", "field 'offset'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gadget", "buddy": {"ref": "Z"}}]}]}]})",
         "object 'A/B', component Gadget, field 'buddy': reference 'Z' does not resolve"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Partner", "gadget": {"ref": "A"}}]}]})", "has no component"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A', field 'colour': unknown setting"},
        {R"({"objects": [{"name": "A", "template": "Does/Not/Exist"}]})", "no template Does/Not/Exist"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onPress": [{"target": "A", "component": "Gadget", "operation": "Fly"}]}]}]})",
         "Gadget has no operation Fly"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "onPress": [{"target": "A", "component": "Gadget", "operation": "Ping", "argument": 1}]}]}]})",
         "takes no argument"},
        {R"({"things": []})", "a scene needs a list \"objects\""},
    };
    for (const auto& c : cases) {
        try {
            ContentLoader::BuildScene(world, json::parse(c.scene), "Bad.json");
            ADD_FAILURE() << "no error for " << c.scene;
        } catch (const ContentError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this says that
            // the message begins with the file name.
            EXPECT_EQ(message.rfind("Bad.json", 0), 0u) << message;
            EXPECT_NE(message.find(c.mustSay), std::string::npos) << message;
        }
        EXPECT_TRUE(world.objects().empty()) << c.scene;
    }
}

TEST_F(ContentLoaderTest, BindingsCallOperationsWithTheirArgumentsAndStopWhenTheTargetIsGone) {
    json scene = json::parse(R"({"objects": [
      {"name": "Button", "components": [{"type": "Gadget", "onPress": [
        {"target": "Hub", "component": "Gadget", "operation": "Ping"},
        {"target": "Hub", "component": "Gadget", "operation": "Load", "argument": 4},
        {"target": "Hub", "component": "Gadget", "operation": "Switch"}]}]},
      {"name": "Hub", "components": [{"type": "Gadget"}]}
    ]})");
    ContentLoader::BuildScene(world, scene, "Bindings.json");
    auto* button = world.Find("Button")->GetComponent<Gadget>();
    GameObject* hub = world.Find("Hub");
    button->Press();
    // Bindings run in list order. Load gets 4 from its binding; Switch is given an argument by
    // neither the binding nor the event and is called with false, hence "off".
    EXPECT_EQ(hub->GetComponent<Gadget>()->calls, (std::vector<std::string>{"Ping", "Load4", "off"}));
    button->onPress[2](true);  // an event's own value reaches an operation bound without an argument
    EXPECT_EQ(hub->GetComponent<Gadget>()->calls.back(), "on");
    world.Destroy(*hub);
    // The frame lets the destroyed object go before the next press. hub must not be used from here
    // on.
    world.Frame(0.02f);
    button->Press();  // nothing to call, nothing breaks
}

TEST_F(ContentLoaderTest, TemplatesKeepTheirLocalPlacementUnderAParent) {
    // In a template, references start below its root: "Wheel", where a scene would say
    // "Truck/Wheel".
    auto prefab = ContentLoader::TemplateFromJson(json::parse(R"(
      {"name": "Truck", "position": [0, 1], "components": [{"type": "Gadget", "marker": {"ref": "Wheel"}}],
       "children": [{"name": "Wheel", "tag": "Wheel", "position": [-1, -0.5]}]})"),
                                                  "Trucks/Test");
    auto& start = world.CreateGameObject("Start");
    start.transform().SetPosition({10, 5, 0});
    GameObject* a = world.Instantiate(*prefab, &start.transform());
    GameObject* b = world.Instantiate(*prefab, &start.transform());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Start at (10, 5) plus the template's (0, 1) gives (10, 6); the wheel's (-1, -0.5) on top of
    // that gives (9, 5.5).
    EXPECT_EQ(a->transform().position(), (Vector3{10, 6, 0}));
    EXPECT_EQ(a->GetComponent<Gadget>()->marker->position(), (Vector3{9, 5.5f, 0}));
    EXPECT_EQ(world.FindGameObjectsWithTag("Wheel").size(), 2u);
}

TEST_F(ContentLoaderTest, ReadsFilesAndReportsInvalidJson) {
    // A file that cannot be read and one that cannot be parsed both have to surface as
    // ContentError, so callers need only one kind of handler.
    EXPECT_THROW(ContentLoader::ReadJsonFile("/nonexistent/scene.json"), ContentError);
    test_support::TempDir dir("content");
    auto path = dir.Write("bad.json", "{\"objects\": [ oops ]}");
    try {
        ContentLoader::BuildScene(world, path);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
    }
}

TEST_F(ContentLoaderTest, AnInstanceUnderAParentKeepsItsLocalPositionRotationAndScale) {
    json icon = json::parse(R"({"name": "Icon", "position": [1, 2], "rotation": 30, "scale": [2, 2, 1],
                               "children": [{"name": "Shine", "position": [0.5, 0], "rotation": -10, "scale": [0.5, 0.5, 1]}]})");
    auto prefab = ContentLoader::TemplateFromJson(icon, "Coins/Test");
    // Both loaders hold this test's locals by reference, so they have to be replaced before the
    // test returns. That is done right after the scene is built, and Clear then drops what they
    // loaded.
    Resources::SetLoader<Prefab>([&](const std::string& path) { return path == "Coins/Test" ? prefab : nullptr; });
    // Scenes place instances through the composed form of a template.
    auto composed = std::make_shared<ComposedTemplate>(composer::ComposeTemplate(icon, "Coins/Test"));
    Resources::SetLoader<const ComposedTemplate>(
        [&](const std::string& path) { return path == "Coins/Test" ? composed : nullptr; });
    auto& parent = world.CreateGameObject("Canvas");
    parent.transform().SetPosition({10, 5, 0});
    parent.transform().SetRotation(90);
    parent.transform().SetLocalScale({0.5f, 0.5f, 1});
    // The instance from code, the same placed at a world point, and one a scene nests in a parent.
    GameObject* fromCode = world.Instantiate(*prefab, &parent.transform());
    GameObject* placed = world.Instantiate(*prefab, Vector3{0, 0, 0}, &parent.transform());
    // The braces spell {"objects": [{"name": "Panel", "children": [{"template": "Coins/Test"}]}]}.
    // The instance gives no name, so it keeps Icon from the template.
    ContentLoader::BuildScene(world, json{{"objects", json::array({{{"name", "Panel"}, {"children", json::array({{{"template", "Coins/Test"}}})}}})}},
                              "Scene.json");
    Resources::SetLoader<Prefab>([](const std::string&) { return nullptr; });
    Resources::SetLoader<const ComposedTemplate>([](const std::string&) { return nullptr; });
    Resources::Clear();
    GameObject* nested = &world.Find("Panel")->transform().Find("Icon")->gameObject();
    // Rotation and scale have to be the template's own values in all three ways of placing it.
    // Position is checked separately below, since one of them was given a world point.
    for (GameObject* o : {fromCode, placed, nested}) {
        SCOPED_TRACE(o->transform().parent()->gameObject().name());
        Transform& t = o->transform();
        EXPECT_FLOAT_EQ(t.localRotation(), 30);
        EXPECT_EQ(t.localScale(), (Vector3{2, 2, 1}));
        Transform* shine = t.Find("Shine");
        ASSERT_NE(shine, nullptr);
        EXPECT_EQ(shine->localPosition(), (Vector3{0.5f, 0, 0}));
        EXPECT_FLOAT_EQ(shine->localRotation(), -10);
        EXPECT_EQ(shine->localScale(), (Vector3{0.5f, 0.5f, 1}));
    }
    EXPECT_EQ(fromCode->transform().localPosition(), (Vector3{1, 2, 0}));
    Vector3 world1 = fromCode->transform().position();  // through the parent's turn and scale
    // The local (1, 2) is halved to (0.5, 1), turned by 90 degrees to (-1, 0.5) and moved by (10,
    // 5), which gives (9, 5.5).
    EXPECT_NEAR(world1.x, 9, 1e-4);
    EXPECT_NEAR(world1.y, 5.5f, 1e-4);
    // The parent's 90 plus the template's 30. In the same way the scale below is 0.5 times 2.
    EXPECT_NEAR(fromCode->transform().rotation(), 120, 1e-3);
    EXPECT_NEAR(fromCode->transform().lossyScale().x, 1, 1e-6);
    // The world point takes the place of the template's position: under this parent it works out
    // as the local (-10, 20) instead of (1, 2).
    EXPECT_NEAR(placed->transform().position().x, 0, 1e-4);
    EXPECT_EQ(nested->transform().localPosition(), (Vector3{1, 2, 0}));
}

TEST_F(ContentLoaderTest, AUiIconUnderTheCanvasIsPlacedWhereItsTemplateSays) {
    Registry::Get().Add<Canvas>("Canvas").Field("referenceResolution", &Canvas::referenceResolution);
    Registry::Get()
        .Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    Screen::SetSize(2560, 1440);  // twice the canvas' reference size
    auto prefab = ContentLoader::TemplateFromJson(json::parse(R"({"name": "Coin1UI", "scale": [1.5, 1.5, 1], "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -50], "sizeDelta": [40, 40]}]})"),
                                                  "Coins/Coin1UI");
    auto& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject* icon = world.Instantiate(*prefab, &canvas.transform());
    auto* rt = icon->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition, (Vector2{-100, -50}));
    EXPECT_EQ(icon->transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
    Rect r = rt->ScreenRect();
    // Both anchors are (1, 1), the corner at (2560, 1440). The offset (-100, -50) is in canvas
    // units and doubles on this screen, so the centre lands at (2360, 1340); the icon's own scale
    // does not shift it.
    EXPECT_NEAR(r.center().x, 2560 - 200, 1e-2);
    EXPECT_NEAR(r.center().y, 1440 - 100, 1e-2);
    // 40 units, times the icon's scale of 1.5, times the canvas factor of 2, make 120 pixels.
    EXPECT_NEAR(r.width, 40 * 1.5f * 2, 1e-2);
    // The screen size is static and would otherwise carry over into later tests.
    Screen::SetSize(1280, 720);
}
