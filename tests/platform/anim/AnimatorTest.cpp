/*
 * Checks the Animator by building small JSON scenes, running the world in fixed 1/60 s frames and
 * reading back state names, transforms, colours and recorded event calls. Most tests go through
 * the fixture: Build turns a controller text into an object with an Animator and a Recorder,
 * Seconds moves time on, and calls() shows what the events did. The tests cover states and
 * triggers, tracks and eases, events, pausing, pictures, UI graphics, reactivation and content
 * errors. The world is new for each test, but the log, the time scale, the registry and the
 * resources are shared by the whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using nlohmann::json;

namespace {
// The frame length for Seconds. Several tolerances below are smaller than the change in one such
// frame, so a longer frame would need new limits.
constexpr float kFrame = 1.0f / 60.0f;

// What the animation events called, in order.
struct Recorder : Component {
    // Each entry is the operation's name, followed by a space and the argument if it takes one, as
    // in "LoadCar Car3". Tests compare the whole list, so both order and repeats count.
    std::vector<std::string> calls;
    void LoadCar(std::string car) { calls.push_back("LoadCar " + car); }
    void Ping() { calls.push_back("Ping"); }
};

// googletest makes a new fixture for each test, so world and thing start afresh, while the types
// are registered once for the whole suite.
class AnimatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterAnimComponents();
        // Events name their component and operation as text, so the Recorder has to be registered
        // with both operations before a controller can bind to them.
        Registry::Get().Add<Recorder>("Recorder").Operation("LoadCar", &Recorder::LoadCar).Operation("Ping", &Recorder::Ping);
        // The engine types these scenes use (the program registers them with all their settings).
        Registry::Get().Add<SpriteRenderer>("SpriteRenderer");
        Registry::Get().Add<RectTransform>("RectTransform");
        // Only color is registered as a field here, because it is the one Image setting these
        // scenes write in their content.
        Registry::Get().Add<Image>("Image").Field("color", &Image::color);
    }
    void SetUp() override {
        Log::SetEcho(false);
        // The log is shared between tests. Clearing it lets Log::Count in a test count that test's
        // lines alone.
        Log::Clear();
    }

    // One object "Thing" with a child "Thing/Part", an Animator with this controller inline and
    // a Recorder; `extra` adds components to the object.
    Animator& Build(const std::string& controller, json extra = json::array(), const std::string& settings = "{}",
                    const std::string& name = "Thing") {
        // The settings come first and the type and controller are written over them, so `settings`
        // can add such fields as updateMode but cannot replace the controller.
        json animator = json::parse(settings);
        animator["type"] = "Animator";
        animator["controller"] = json::parse(controller);
        json components = json::array({{{"type", "Recorder"}}, animator});
        // The extra components follow the Animator in the list, so its tracks have to find
        // graphics that stand after it in the content.
        for (auto& c : extra) components.push_back(c);
        json scene = {{"objects", json::array({{{"name", name},
                                                 {"components", components},
                                                 {"children", json::array({{{"name", "Part"}}})}}})}};
        // Throws ContentError on bad content, and then thing keeps its earlier value. "Test.json"
        // is just the name that error messages carry; the scene comes from memory.
        ContentLoader::BuildScene(world, scene, "Test.json");
        // A second Build in the same test moves thing, and with it calls(), to the newer object.
        // Keep the returned reference to go on using the older animator.
        thing = world.Find(name);
        return *thing->GetComponent<Animator>();
    }
    // Needs a Build first, since thing is null until then. It returns the recorder's own list, so
    // calls().clear() really empties it.
    std::vector<std::string>& calls() { return thing->GetComponent<Recorder>()->calls; }
    // Rounds to the nearest whole frame: 0.1 s is 6 frames and 0.25 s is 15. Adding 0.5 before the
    // cast keeps a quotient just below a whole number from losing a frame.
    void Seconds(float s) { world.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    World world;
    GameObject* thing = nullptr;
};

// The coin counter's bone picture: idle, a bounce on "StartAnim" (again from the start when
// already bouncing), and an open state held while the bool "Open" is on.
const char* kBounce = R"({
  "bools": {"Open": false}, "triggers": ["StartAnim"],
  "anyState": [{"to": "Bounce", "trigger": "StartAnim"}],
  "states": [
    {"name": "Idle", "transitions": [{"to": "Opened", "bools": {"Open": true}}]},
    {"name": "Bounce", "tracks": [{"property": "scale", "keys": [[0, 1], [0.2, 1.5], [0.4, 1]]}],
     "transitions": [{"to": "Idle", "atEnd": true}]},
    {"name": "Opened", "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}],
     "transitions": [{"to": "Idle", "bools": {"Open": false}}]}
  ]})";
}  // namespace

TEST_F(AnimatorTest, TriggersAndBoolsMoveBetweenStates) {
    Animator& a = Build(kBounce);
    Seconds(0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetTrigger("StartAnim");
    Seconds(0.1f);
    EXPECT_EQ(a.currentState(), "Bounce");
    // Half way from 1 to 1.5 after 0.1 of 0.2 s. One frame changes the scale by about 0.042, more
    // than the tolerance, so the frame that takes the trigger must already move the clip on.
    EXPECT_NEAR(thing->transform().localScale().x, 1.25f, 0.03f);
    a.SetTrigger("StartAnim");  // bounces again from the start
    Seconds(kFrame);
    // Without a restart the time would be near 0.117 s, since the clip had already run for 0.1 s.
    EXPECT_LT(a.stateTime(), 0.05f);
    // Longer than the 0.4 s clip, so the atEnd transition leads back to Idle. Idle has no tracks,
    // and the scale of 1 checked below is what Bounce's last key left.
    Seconds(0.5f);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(thing->transform().localScale().x, 1);

    a.SetBool("Open", true);
    EXPECT_TRUE(a.GetBool("Open"));
    Seconds(0.5f);
    EXPECT_EQ(a.currentState(), "Opened");
    // The clip turns 90 degrees a second, so half a second gives 45. The limit of 2 allows for one
    // frame of 1.5 degrees.
    EXPECT_NEAR(thing->transform().localRotation(), 45, 2);
    a.SetBool("Open", false);
    Seconds(kFrame);
    EXPECT_EQ(a.currentState(), "Idle");

    // A trigger taken back before the animator runs does nothing; Play starts a state outright.
    a.SetTrigger("StartAnim");
    // Triggers wait for the animator's next frame, which is why one can still be withdrawn here.
    a.ResetTrigger("StartAnim");
    Seconds(0.1f);
    EXPECT_EQ(a.currentState(), "Idle");
    a.Play("Bounce");
    // No frame has run since Play, so the change of state is immediate and the clip's time starts
    // at exactly 0.
    EXPECT_EQ(a.currentState(), "Bounce");
    EXPECT_EQ(a.stateTime(), 0);
    // Names the controller does not have are one log line each, and change nothing.
    a.SetTrigger("Jump");
    a.SetTrigger("Jump");
    a.Play("Nowhere");
    // Asked for twice above but logged once: a repeated bad name must not fill the log.
    EXPECT_EQ(Log::Count("has no trigger Jump"), 1u);
    EXPECT_EQ(Log::Count("has no state Nowhere"), 1u);
    EXPECT_EQ(a.currentState(), "Bounce");
}

TEST_F(AnimatorTest, TracksKeyTheObjectAndItsPartsWithTheirEases) {
    Build(R"({"states": [{"name": "Show", "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [4, 2]]]},
        {"path": "Part", "property": "position", "ease": "Step", "keys": [[0, [1, 1, 5]], [1, [3, 3, 5]]]},
        {"path": "Part", "property": "scale", "ease": "Smooth", "keys": [[0, 0], [1, 2]]},
        {"property": "color", "keys": [[0, "#ff0000"], [1, "#0000ff"]]},
        {"path": "Part", "property": "rotation", "keys": [[0, 0], {"time": 1, "value": 100, "ease": "OutQuad"}]}]}]})",
                        json::array({{{"type", "SpriteRenderer"}}}));
    // Gives z a value of its own before the first frame, so that a position key with two numbers
    // can be seen to leave it alone.
    thing->transform().SetLocalPosition({0, 0, 7});
    Seconds(0.25f);
    Transform* part = thing->transform().Find("Part");
    EXPECT_NEAR(thing->transform().localPosition().x, 1, 0.02f);
    EXPECT_NEAR(thing->transform().localPosition().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(thing->transform().localPosition().z, 7);  // two values keep z
    EXPECT_EQ(part->localPosition(), (Vector3{1, 1, 5}));      // a step holds until the next key
    // Smooth is t * t * (3 - 2t): at t = 0.25 that is 0.0625 * 2.5 = 0.156, and with the last key
    // of 2 it gives 0.3125.
    EXPECT_NEAR(part->localScale().x, 2 * (0.25f * 0.25f * (3 - 0.5f)), 0.02f);
    // OutQuad is t * (2 - t): 0.25 * 1.75 = 0.4375, so 43.75 degrees. The ease is written on the
    // second key and shapes the stretch that leads up to it.
    EXPECT_NEAR(part->localRotation(), 100 * 0.25f * 1.75f, 1);
    Color c = thing->GetComponent<SpriteRenderer>()->color;
    // A quarter of the way from red to blue, each channel blended on its own: red falls to 0.75
    // and blue rises to 0.25.
    EXPECT_NEAR(c.r, 0.75f, 0.02f);
    EXPECT_NEAR(c.b, 0.25f, 0.02f);
    Seconds(2);
    EXPECT_EQ(part->localPosition(), (Vector3{3, 3, 5}));
    // An ended clip holds its pose without writing it again: code may move the object on.
    thing->transform().SetLocalPosition({9, 9, 0});
    Seconds(0.1f);
    EXPECT_EQ(thing->transform().localPosition(), (Vector3{9, 9, 0}));
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeEvenWhenAFrameJumpsPastThem) {
    const char* wheel = R"({"triggers": ["Car3"], "anyState": [{"to": "Car3", "trigger": "Car3"}], "states": [
        {"name": "Idle"},
        {"name": "Car3", "tracks": [{"property": "rotation", "ease": "OutQuad", "keys": [[0, 0], [3, 1215]]}],
         "events": [{"time": 1.5, "operation": "Ping", "component": "Recorder"},
                    {"time": 3, "target": ".", "component": "Recorder", "operation": "LoadCar", "argument": "Car3"}]},
        {"name": "Loop", "loop": true, "length": 1, "events": [{"time": 0.25, "component": "Recorder", "operation": "Ping"}]}]})";
    Animator& a = Build(wheel);
    a.SetTrigger("Car3");
    Seconds(1.4f);
    // The clip stands at 1.4 s, just short of the event at 1.5. The waits that follow bring it to
    // 1.6, 2.9 and 3.1 s, so each event is checked shortly before and after its time.
    EXPECT_TRUE(calls().empty());
    Seconds(0.2f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping"}));
    Seconds(1.3f);
    EXPECT_EQ(calls().size(), 1u);
    Seconds(0.2f);  // the wheel comes to rest on its car and says which
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping", "LoadCar Car3"}));
    // 1215 degrees is three full turns and 135 more. The rotation is kept as the whole sum, not
    // wrapped into one turn, and lands on the last key although the frames ran past 3 s.
    EXPECT_NEAR(thing->transform().localRotation(), 1215, 1e-3f);
    // The clip has ended and stays in its state; its last event must not fire again while it rests
    // there.
    Seconds(2);
    EXPECT_EQ(calls().size(), 2u);

    // One long step from the start passes both events: each fires once, in order.
    calls().clear();
    a.Play("Car3");
    // Step moves this animator by itself, without a world frame, so 10 s can pass in a single
    // step.
    a.Step(10);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping", "LoadCar Car3"}));
    // A looping clip fires its event once in every round a step runs through.
    calls().clear();
    a.Play("Loop");
    a.Step(3.5f);
    // From 0 to 3.5 s the event comes at 0.25, 1.25, 2.25 and 3.25, which makes four calls.
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
    const char* open = R"({"states": [{"name": "Open", "tracks": [{"property": "scale", "keys": [[0, 0], [0.5, 1]]}]}]})";
    // Both objects live in the same world and differ only in updateMode. The returned references
    // are used because thing will point at the second one.
    Animator& game = Build(open, json::array(), "{}", "Game");
    Animator& panel = Build(open, json::array(), R"({"updateMode": "UnscaledTime"})", "PausePanel");
    Time::SetTimeScale(0);
    Seconds(0.25f);
    // The first key is applied even though no game time passes, so the object shows scale 0 and
    // not its usual 1.
    EXPECT_FLOAT_EQ(game.transform().localScale().x, 0);
    // 0.25 s of real frames is half of the 0.5 s clip.
    EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 0.05f);
    // The time scale is global; left at 0 it would freeze the tests that run after this one.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, SpriteKeysSwapPicturesOfSpritesAndImages) {
    Resources::Clear();
    // Makes a sprite for whatever path is asked and names it after that path, so the test needs no
    // picture files and can tell by name which key is showing.
    Resources::SetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        auto s = Sprite::Create(Texture::White());
        s->SetName(path);
        return s;
    });
    const char* swap = R"({"states": [{"name": "Blink", "loop": true, "length": 1, "tracks": [
        {"property": "sprite", "keys": [[0, "bones/Open"], [0.5, "bones/Shut"]]},
        {"path": "Part", "property": "sprite", "keys": [[0, "ui/A"], [0.5, "ui/B"]]}]}]})";
    // Written out in full because the child needs components of its own, and Build makes a bare
    // "Part".
    json scene = {{"objects", json::array({{{"name", "Thing"},
                                             {"components", json::array({{{"type", "SpriteRenderer"}}, {{"type", "Animator"}, {"controller", json::parse(swap)}}})},
                                             {"children", json::array({{{"name", "Part"}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}}})}}})}};
    ContentLoader::BuildScene(world, scene, "Test.json");
    GameObject* o = world.Find("Thing");
    auto* image = o->transform().Find("Part")->gameObject().GetComponent<Image>();
    auto* renderer = o->GetComponent<SpriteRenderer>();
    Seconds(0.25f);
    EXPECT_EQ(renderer->sprite->name(), "bones/Open");
    // An Image holds the path of its picture as text, whereas a SpriteRenderer holds the loaded
    // sprite, so the same kind of key has to write two different things.
    EXPECT_EQ(image->sprite, "ui/A");
    Seconds(0.5f);
    EXPECT_EQ(renderer->sprite->name(), "bones/Shut");
    EXPECT_EQ(image->sprite, "ui/B");
    Seconds(0.5f);
    // 1.25 s in all, which in a loop of 1 s is 0.25 again, back on the first picture.
    EXPECT_EQ(renderer->sprite->name(), "bones/Open");
    Resources::Clear();
}

TEST_F(AnimatorTest, UiPositionsAreAnchoredPositionsAndAlphaFadesEveryGraphic) {
    Build(R"({"states": [{"name": "In", "tracks": [
        {"property": "position", "keys": [[0, [0, -300]], [1, [0, 0]]]},
        {"property": "alpha", "keys": [[0, 0], [1, 1]]}]}]})",
          json::array({{{"type", "RectTransform"}}, {{"type", "Image"}, {"color", "#ff000080"}}}));
    Seconds(0.5f);
    auto* rt = thing->GetComponent<RectTransform>();
    // With a RectTransform the position key drives anchoredPosition: half way from -300 to 0.
    EXPECT_NEAR(rt->anchoredPosition.y, -150, 3);
    Color c = thing->GetComponent<Image>()->color;
    // The key sets the alpha outright. Multiplied with the content's own 0x80 it would come to
    // about 0.25.
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(c.r, 1);  // a fade keeps the colour
}

TEST_F(AnimatorTest, BecomingActiveStartsAfreshOrWhereAPlayAskedWhileHidden) {
    Animator& a = Build(kBounce);
    a.SetBool("Open", true);
    Seconds(0.5f);
    ASSERT_EQ(a.currentState(), "Opened");
    thing->SetActive(false);
    thing->SetActive(true);
    // No frame runs between the activation and these checks: the return to the first state and the
    // reset of the bools to the controller's defaults happen inside SetActive.
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FALSE(a.GetBool("Open"));
    thing->SetActive(false);
    a.Play("Bounce");
    // A scale no key contains, so the 1 read after activation can only come from the clip's first
    // key.
    thing->transform().SetLocalScale({5, 5, 1});
    thing->SetActive(true);
    EXPECT_EQ(a.currentState(), "Bounce");
    EXPECT_FLOAT_EQ(thing->transform().localScale().x, 1);  // posed at once, at the clip's start
}

TEST_F(AnimatorTest, ContentErrorsNameFileObjectFieldAndThePlaceInTheAnimation) {
    // Each pair is a controller with one mistake and the words its error must contain. The object
    // has only the child "Part", and the Recorder sits on the parent, which is what makes the
    // missing object and the missing target fail.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"states": [{"name": "Open", "tracks": [{"path": "Title", "property": "scale", "keys": [[0, 1]]}]}]})",
         "no object 'Title' under 'Thing'"},
        {R"({"states": [{"name": "Open", "tracks": [{"path": "Part", "property": "alpha", "keys": [[0, 1]]}]}]})",
         "'Part' has no SpriteRenderer or UI graphic"},
        {R"({"states": [{"name": "Open", "transitions": [{"to": "Idle", "atEnd": true}]}]})", "no state 'Idle'"},
        {R"({"states": [{"name": "Open", "transitions": [{"to": "Open", "trigger": "Go"}]}]})", "no trigger 'Go'"},
        {R"({"states": [{"name": "Open", "events": [{"time": 1, "component": "Recorder", "operation": "Fly"}]}]})",
         "Recorder has no operation Fly"},
        {R"({"states": [{"name": "Open", "events": [{"time": 1, "target": "Part", "component": "Recorder", "operation": "Ping"}]}]})",
         "binding target 'Part' has no Recorder (state 'Open', event 0)"},
        {R"({"states": [{"name": "Open", "tracks": [{"property": "scale", "keys": [[1, 1], [0, 2]]}]}]})",
         "keys must come in order"},
        {R"({"states": [{"name": "Open", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]})", "unknown value 'size'"},
    };
    for (const auto& [controller, expected] : bad) {
        SCOPED_TRACE(controller);
        try {
            Build(controller);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // The quote after controller is left open on purpose, so the message may go on to name
            // a place inside the field.
            EXPECT_NE(what.find("Test.json: object 'Thing', component Animator, field 'controller"), std::string::npos) << what;
            EXPECT_NE(what.find(expected), std::string::npos) << what;
        }
        // This also lets the next case reuse the same world and the same object name.
        EXPECT_EQ(world.Find("Thing"), nullptr);  // nothing of a broken file is built
    }
}

TEST_F(AnimatorTest, ControllersAreReadFromTheAnimationsFolder) {
    ContentLoader::SetContentRoot(BONERALLY_CONTENT_DIR);
    Resources::Clear();
    json scene = json::parse(R"({"objects": [{"name": "Bone", "components": [
        {"type": "RectTransform"}, {"type": "Image"}, {"type": "Animator", "controller": "UI/Bounce"}]},
        {"name": "Other", "components": [{"type": "Animator", "controller": "UI/NoSuchThing"}]}]})");
    // The first object is good and the second names a controller that does not exist, so the error
    // has to point at "Other" and not at the file as a whole.
    try {
        ContentLoader::BuildScene(world, scene, "Test.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("object 'Other', component Animator, field 'controller': no animator controller UI/NoSuchThing"),
                  std::string::npos)
            << e.what();
    }
    // With the bad object removed the same scene builds in the same world.
    scene["objects"].erase(1);
    ContentLoader::BuildScene(world, scene, "Test.json");
    auto* a = world.Find("Bone")->GetComponent<Animator>();
    ASSERT_NE(a->controller(), nullptr);
    // Relies on the real UI/Bounce content: it must keep a trigger StartAnim that leads to a state
    // Bounce lasting more than 0.1 s.
    a->SetTrigger("StartAnim");
    Seconds(0.1f);
    EXPECT_EQ(a->currentState(), "Bounce");
    Resources::Clear();
}
