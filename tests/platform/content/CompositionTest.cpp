// Templates that build on others, instances with overrides, scenes on a base of several objects,
// and the errors of overrides that name nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Resources.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {
// The component the test templates carry. It holds a number, a text and an object reference, so a
// test can override one field and see that the others keep the base's values.
struct Part : Component {
    int count = 0;
    std::string label;
    Ref<GameObject> buddy;
};
// Refers to a component instead of an object. Content still names only the object: {"ref": "Arm"}
// ends up as the Part found on Arm.
struct Holder : Component {
    Ref<Part> part;
};

// A part with an arm that holds a hand, and a spare part beside it.
const char* kBase = R"({"name": "Thing", "components": [{"type": "Part", "label": "thing"}],
  "children": [
    {"name": "Arm", "position": [1, 0], "components": [{"type": "Part", "count": 1, "label": "arm", "buddy": {"ref": "Arm/Hand"}}],
     "children": [{"name": "Hand", "position": [0, -1]}]},
    {"name": "Spare"}]})";

// Gives each test a temporary content root holding templates/Parts/Base.json, and a world of its
// own. Templates are written as files while scenes are passed as text under the name Test.json, so
// an error shows which of the two the fault was written in.
class CompositionTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The names given here are the ones the JSON
    // uses; the error cases rely on Gizmo and cuont not being among them.
    static void SetUpTestSuite() {
        Registry::Get().Add<Part>("Part").Field("count", &Part::count).Field("label", &Part::label).Field("buddy", &Part::buddy);
        Registry::Get().Add<Holder>("Holder").Field("part", &Holder::part);
    }
    void SetUp() override {
        Log::SetEcho(false);
        // The content root is static state of the loader, so the old one has to be read before the
        // next line replaces it. TearDown puts it back.
        saved_ = ContentLoader::contentRoot();
        ContentLoader::SetContentRoot(dir_.path());
        ContentLoader::InstallResourceLoaders();
        Resources::Clear();
        Template("Parts/Base", kBase);
    }
    void TearDown() override {
        Resources::Clear();
        ContentLoader::SetContentRoot(saved_);
    }
    // The path is given as content writes it, without folder or extension: "Parts/Base" becomes
    // templates/Parts/Base.json under the temporary directory.
    void Template(const std::string& path, const std::string& text) { dir_.Write("templates/" + path + ".json", text); }
    void Scene(const std::string& text) { ContentLoader::BuildScene(world, json::parse(text), "Test.json"); }
    // Splits the path at its first slash: the world finds the root object and that root's
    // transform finds the rest. "Derived/Arm/Hand" looks up Derived, then "Arm/Hand" below it. The
    // path has to name an existing object.
    GameObject& Object(const std::string& path) {
        auto slash = path.find('/');
        GameObject* root = world.Find(path.substr(0, slash));
        EXPECT_NE(root, nullptr) << path;
        if (slash == std::string::npos) return *root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    Part& PartOf(const std::string& path) { return *Object(path).GetComponent<Part>(); }

    test_support::TempDir dir_{"content"};
    std::filesystem::path saved_;
    World world;
};
}  // namespace

TEST_F(CompositionTest, ATemplateOnABaseChangesFieldsMovesAddsAndRemoves) {
    // Override keys are paths from the template's root, with "." for the root itself. "position"
    // replaces the base's value, while "move" is added to it.
    Template("Parts/Derived", R"({"base": "Parts/Base", "name": "Derived", "overrides": {
        ".": {"removeChildren": ["Spare"], "Part": {"label": "derived"}},
        "Arm": {"position": [2, 3], "Part": {"count": 5},
                "addComponents": [{"type": "Holder", "part": {"ref": "Arm"}}],
                "addChildren": [{"name": "Finger", "components": [{"type": "Part", "buddy": {"ref": "Arm/Hand"}}]}]},
        "Arm/Hand": {"move": [0.5, 0.25]}}})");
    // And one more on top of that, as a truck file is to its base.
    Template("Parts/Again", R"({"base": "Parts/Derived", "name": "Again", "overrides": {"Arm/Finger": {"Part": {"count": 9}}}})");
    Scene(R"({"objects": [{"template": "Parts/Derived"}, {"template": "Parts/Again", "position": [100, 0]}]})");

    EXPECT_EQ(PartOf("Derived").label, "derived");
    Part& arm = PartOf("Derived/Arm");
    EXPECT_EQ(arm.count, 5);
    EXPECT_EQ(arm.label, "arm");  // what the override leaves alone stays as the base has it
    // The base wrote this reference as "Arm/Hand", without the root's name, so renaming the root
    // from Thing to Derived does not break it.
    EXPECT_EQ(arm.buddy.get(), &Object("Derived/Arm/Hand"));
    EXPECT_EQ(Object("Derived/Arm").transform().localPosition(), (Vector3{2, 3, 0}));
    // The base has the hand at (0, -1); the move of (0.5, 0.25) makes it (0.5, -0.75).
    EXPECT_EQ(Object("Derived/Arm/Hand").transform().localPosition(), (Vector3{0.5f, -0.75f, 0}));
    EXPECT_EQ(Object("Derived/Arm").GetComponent<Holder>()->part.get(), &arm);
    // The finger was added below Arm, yet its reference still reads from the template's root, not
    // from the finger or the arm.
    EXPECT_EQ(PartOf("Derived/Arm/Finger").buddy.get(), &Object("Derived/Arm/Hand"));
    EXPECT_EQ(Object("Derived").transform().Find("Spare"), nullptr);

    // The references of each copy stay within it.
    EXPECT_EQ(PartOf("Again/Arm/Finger").count, 9);
    EXPECT_EQ(PartOf("Again/Arm/Finger").buddy.get(), &Object("Again/Arm/Hand"));
    // The world position adds up along the chain: x is 100 + 2 + 0.5 and y is 0 + 3 - 0.75.
    EXPECT_EQ(Object("Again/Arm/Hand").transform().position(), (Vector3{102.5f, 2.25f, 0}));
    EXPECT_EQ(world.objects().size(), 8u);  // in each: the part, its arm, hand and finger; the spare went
}

// Override keys still start at the instance, as in "Arm", but references written in the scene's
// overrides start at the scene: "Hub" and "Right/Arm" lie outside the instance. The template's own
// references keep resolving inside each instance.
TEST_F(CompositionTest, AnInstanceInASceneTakesOverridesWhosePathsAreTheScenes) {
    // Left's flag refers to Right/Arm, which comes later in the list, so references can only be
    // resolved once the later objects exist too.
    Scene(R"({"objects": [
        {"name": "Hub", "components": [{"type": "Part", "label": "hub"}]},
        {"template": "Parts/Base", "name": "Left", "position": [-5, 0], "overrides": {
            "Arm": {"Part": {"buddy": {"ref": "Hub"}}, "addChildren": [{"name": "Flag", "components": [{"type": "Holder", "part": {"ref": "Right/Arm"}}]}]},
            "Spare": {"active": false}}},
        {"template": "Parts/Base", "name": "Right", "position": [5, 0]}]})");
    EXPECT_EQ(PartOf("Left/Arm").buddy.get(), &Object("Hub"));
    EXPECT_EQ(Object("Left/Arm/Flag").GetComponent<Holder>()->part.get(), &PartOf("Right/Arm"));
    EXPECT_EQ(PartOf("Right/Arm").buddy.get(), &Object("Right/Arm/Hand"));
    EXPECT_FALSE(Object("Left").transform().Find("Spare")->gameObject().activeSelf());
    EXPECT_TRUE(Object("Right/Spare").activeSelf());
}

// A template with an "objects" list brings in several roots, so override keys begin with a root's
// name: "C/Arm", where an instance of Parts/Base alone would say "Arm".
TEST_F(CompositionTest, ASceneBuildsOnATemplateOfSeveralObjects) {
    Template("Levels/Pair", R"({"objects": [
        {"name": "A", "components": [{"type": "Part", "buddy": {"ref": "B/Inner"}}]},
        {"name": "B", "children": [{"name": "Inner"}]},
        {"template": "Parts/Base", "name": "C"}]})");
    Template("Levels/Themed", R"({"base": "Levels/Pair", "overrides": {"A": {"Part": {"label": "themed"}}}})");
    // The base's objects become roots of the scene, beside those the scene lists itself. That is
    // why D can refer to plain "A".
    Scene(R"({"base": "Levels/Themed", "overrides": {"A": {"Part": {"count": 2}}, "C/Arm": {"Part": {"buddy": {"ref": "B"}}}},
              "objects": [{"name": "D", "components": [{"type": "Holder", "part": {"ref": "A"}}]}]})");
    EXPECT_EQ(PartOf("A").count, 2);
    // Three layers meet in one Part: count comes from the scene, label from Themed and buddy from
    // Pair. Each layer changes only the fields it names.
    EXPECT_EQ(PartOf("A").label, "themed");
    EXPECT_EQ(PartOf("A").buddy.get(), &Object("B/Inner"));
    EXPECT_EQ(PartOf("C/Arm").buddy.get(), &Object("B"));
    EXPECT_EQ(Object("D").GetComponent<Holder>()->part.get(), &PartOf("A"));
}

TEST_F(CompositionTest, EveryOverrideThatNamesNothingIsAnErrorNamingFileObjectAndField) {
    struct Case {
        const char* overrides;  // of Parts/Bad over Parts/Base
        const char* mustSay;
    };
    // Holder is registered but not on Arm, so its message differs from that of Gizmo, which is no
    // known type. The index in Part[n] counts from 0, so Part[1] asks for a second Part where Arm
    // has one. Of the two malformed keys "Part[" sorts first, as nlohmann objects keep their keys
    // ordered, and it is the one named.
    const Case cases[] = {
        {R"({"Leg": {"Part": {"count": 1}}})", "templates/Parts/Bad.json: object 'Bad/Leg', field 'overrides': no such object"},
        {R"({"Arm/Hand/Nail": {"active": false}})", "templates/Parts/Bad.json: object 'Bad/Arm/Hand/Nail', field 'overrides': no such object"},
        {R"({"Arm": {"Holder": {"part": null}}})", "templates/Parts/Bad.json: object 'Bad/Arm', component Holder: the object has no such component"},
        {R"({"Arm": {"Part[1]": {"count": 1}}})", "templates/Parts/Bad.json: object 'Bad/Arm', component Part[1]: the object has no such component"},
        {R"({"Arm": {"Part[": {"count": 1}, "Part[]": {}}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'Part[': expected a component as Type or Type[n]"},
        {R"({"Arm": {"Gizmo": {"count": 1}}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'Gizmo': unknown component type Gizmo"},
        {R"({"Arm": {"Part": {"cuont": 1}}})", "templates/Parts/Bad.json: object 'Bad/Arm', component Part, field 'cuont': unknown setting"},
        {R"({"Arm": {"colour": "red"}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'colour': unknown setting"},
        {R"({"Arm": {"removeChildren": ["Foot"]}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'removeChildren': the object has no child 'Foot'"},
        {R"({"Arm": {"addComponents": [{"type": "Gizmo"}]}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'addComponents': unknown component type Gizmo"},
        {R"({"Arm": {"addChildren": [{"name": "Toe", "components": [{"type": "Part", "cuont": 1}]}]}})",
         "templates/Parts/Bad.json: object 'Bad/Arm/Toe', component Part, field 'cuont': unknown setting"},
        // Values are checked when built, and still name the file that wrote them.
        {R"({"Arm": {"Part": {"count": "five"}}})", "templates/Parts/Bad.json: object 'Bad/Arm', component Part, field 'count': expected a whole number"},
        {R"({"Arm": {"Part": {"buddy": {"ref": "Arm/Foot"}}}})", "templates/Parts/Bad.json: object 'Bad/Arm', component Part, field 'buddy': reference 'Arm/Foot' does not resolve"},
        {R"({"Arm": {"move": [1]}})", "templates/Parts/Bad.json: object 'Bad/Arm', field 'move'"},
        {R"(["Arm"])", "templates/Parts/Bad.json: object 'Bad', field 'overrides': expected an object"},
    };
    for (const auto& c : cases) {
        // Every round writes the same Parts/Bad file, so what was loaded in the round before has
        // to go first.
        Resources::Clear();
        Template("Parts/Bad", std::string(R"({"base": "Parts/Base", "name": "Bad", "overrides": )") + c.overrides + "}");
        try {
            // "Before" is valid and stands ahead of the faulty instance, so an empty world
            // afterwards shows that a failed scene leaves nothing behind.
            Scene(R"({"objects": [{"name": "Before"}, {"template": "Parts/Bad"}]})");
            ADD_FAILURE() << "no error for " << c.overrides;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
        }
        EXPECT_TRUE(world.objects().empty()) << c.overrides;
    }
}

TEST_F(CompositionTest, WrongUsesOfBasesAndInstancesAreErrorsToo) {
    // The two templates name each other as base. The message spells the chain from the template
    // that was asked for to the one that repeats: Loop/A, Loop/B, Loop/A.
    Template("Loop/A", R"({"base": "Loop/B"})");
    Template("Loop/B", R"({"base": "Loop/A"})");
    Template("Levels/Pair", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    struct Case {
        const char* scene;
        const char* mustSay;
    };
    // Here each case is a whole scene. Even an empty "overrides" is refused on a plain object, and
    // so is an empty override for a missing object such as Leg. The circle's text begins at the
    // field, leaving open which file is named.
    const Case cases[] = {
        {R"({"objects": [{"template": "Parts/Base", "name": "T", "overrides": {"Leg": {}}}]})", "Test.json: object 'T/Leg', field 'overrides': no such object"},
        {R"({"objects": [{"template": "Parts/Base", "name": "T", "overrides": {"Arm": {"Part": {"label": 3}}}}]})",
         "Test.json: object 'T/Arm', component Part, field 'label': expected a text"},
        {R"({"objects": [{"template": "Parts/Base", "name": "T", "components": [{"type": "Part"}]}]})",
         "Test.json: object 'T', field 'components': an instance of a template takes no components or children of its own"},
        {R"({"objects": [{"name": "T", "overrides": {}}]})", "Test.json: object 'T', field 'overrides': only an instance of a template takes overrides"},
        {R"({"objects": [{"name": "T", "base": "Parts/Base"}]})", "Test.json: object 'T', field 'base': an instance names its template with \"template\""},
        {R"({"objects": [{"template": "Parts/Nope", "name": "T"}]})", "Test.json: object 'T', field 'template': no template Parts/Nope"},
        {R"({"objects": [{"template": "Loop/A", "name": "T"}]})", "field 'base': templates include each other in a circle: Loop/A -> Loop/B -> Loop/A"},
        {R"({"objects": [{"template": "Levels/Pair", "name": "T"}]})", "Test.json: object 'T', field 'template': Levels/Pair holds several objects"},
        {R"({"base": "Levels/Pair", "overrides": {"C": {"active": false}}})", "Test.json: object 'C', field 'overrides': no such object"},
        {R"({"objects": [], "overrides": {"A": {}}})", "Test.json: field 'overrides': only a scene with a \"base\" takes overrides"},
    };
    for (const auto& c : cases) {
        Resources::Clear();
        try {
            Scene(c.scene);
            ADD_FAILURE() << "no error for " << c.scene;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustSay), std::string::npos) << e.what();
        }
        EXPECT_TRUE(world.objects().empty()) << c.scene;
    }
}
