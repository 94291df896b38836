#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Resources.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {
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
    int awakeSawCount = -1;
    std::string awakeSawBuddy;
    std::vector<std::string> calls;

    void Awake() override {
        awakeSawCount = count;
        awakeSawBuddy = buddy ? buddy->name() : "";
    }
    void Press() {
        for (auto& call : onPress) call(std::monostate{});
    }
    void Ping() { calls.push_back("Ping"); }
    void Load(int level) { calls.push_back("Load" + std::to_string(level)); }
    void Switch(bool on_) { calls.push_back(on_ ? "on" : "off"); }
};

struct Partner : Component {
    Ref<Gadget> gadget;
};

class ContentLoaderTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(hub->GetComponent<Gadget>()->calls, (std::vector<std::string>{"Ping", "Load4", "off"}));
    button->onPress[2](true);  // an event's own value reaches an operation bound without an argument
    EXPECT_EQ(hub->GetComponent<Gadget>()->calls.back(), "on");
    world.Destroy(*hub);
    world.Frame(0.02f);
    button->Press();  // nothing to call, nothing breaks
}

TEST_F(ContentLoaderTest, TemplatesKeepTheirLocalPlacementUnderAParent) {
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
    EXPECT_EQ(a->transform().position(), (Vector3{10, 6, 0}));
    EXPECT_EQ(a->GetComponent<Gadget>()->marker->position(), (Vector3{9, 5.5f, 0}));
    EXPECT_EQ(world.FindGameObjectsWithTag("Wheel").size(), 2u);
}

TEST_F(ContentLoaderTest, ReadsFilesAndReportsInvalidJson) {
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
