/*
 * Runs a World frame by frame and checks which hooks components hear, in what order, and when
 * objects, scenes and handles come and go. Probe components write "id.Hook" into the one list
 * gCalls, so a test can compare the order across components as well as within one. The fixture
 * empties that list before each test, and many tests empty it again once their setup has run, so
 * that the comparison covers just the frames in question. Small extra components act from inside
 * their own hooks, to check changes made while a frame is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
// One list for all components, because separate lists would lose the order between them. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> gCalls;

// Two probes whose hooks must be told apart need different ids, since the id is the only part of
// an entry that names the component.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string name = "") : id(std::move(name)) {}
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

// Creates another object from its Update, once.
struct Spawner : Component {
    bool done = false;
    // The spawn entry is written before the child is made, so the log shows that the child's Awake
    // and OnEnable run inside AddComponent. Without the flag, each later frame would add another
    // child.
    void Update() override {
        if (done) return;
        done = true;
        gCalls.push_back("spawn");
        gameObject().world().CreateGameObject("child").AddComponent<Probe>("c");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    World world;
    // Tests that compare a whole frame's calls rely on this length. At 1/60 some frames would have
    // no FixedUpdate and the expected lists would not hold.
    static constexpr float kFrame = 1.0f / 50.0f;  // exactly one fixed step per frame
};

// Searching backwards from position 0 can match only at the very start, so this is a "starts with"
// test. Prefixes carry the dot: "p.Update" picks up neither "p.LateUpdate" nor "update.Update".
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& c : gCalls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}
}  // namespace

TEST_F(LifecycleTest, SceneWakesWholeBeforeAnyFirstFrameAndStartsBeforeUpdates) {
    world.scenes().SetBuildScenes({{"One", [](World& w) {
                                        w.CreateGameObject("a").AddComponent<Probe>("a");
                                        w.CreateGameObject("b").AddComponent<Probe>("b");
                                    }}});
    world.scenes().LoadSceneNow("One");
    // Awake and OnEnable come as a pair for each component, and both pairs are done before the
    // first frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gCalls.clear();
    world.Frame(kFrame);
    // Each phase goes through both components before the next phase begins, so b has started
    // before a gets its first FixedUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedMidFrameStartsNextFrame) {
    world.CreateGameObject("s").AddComponent<Spawner>();
    world.Frame(kFrame);
    // The child is made during Update, yet the LateUpdate of that same frame already passes it by:
    // no frame hook comes before Start.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"spawn", "c.Awake", "c.OnEnable"}));
    gCalls.clear();
    world.Frame(kFrame);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivatedAndDisablesOnDeactivate) {
    auto& o = world.CreateGameObject("o");
    // Switched off before the component is added; otherwise AddComponent would wake the probe at
    // once and the empty check below would fail.
    o.SetActive(false);
    o.AddComponent<Probe>("p");
    world.Frame(kFrame);
    EXPECT_TRUE(gCalls.empty());
    o.SetActive(true);
    world.Frame(kFrame);
    o.SetActive(false);
    // OnDisable is logged by SetActive itself, as no frame runs after it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
                                                "p.LateUpdate", "p.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadEmpty) {
    auto& parent = world.CreateGameObject("parent");
    auto& child = world.CreateGameObject("child", &parent.transform());
    auto& probe = child.AddComponent<Probe>("p");
    // One handle each to an object, a component and a transform. The last two belong to the child,
    // which is never destroyed by name and has to go with its parent.
    Ref<GameObject> parentRef = parent.ref();
    Ref<Probe> probeRef = probe.ref<Probe>();
    Ref<Transform> childTransform = child.transformRef();
    // Lets the probe start first, so that the later list holds only what the destruction causes.
    world.Frame(kFrame);
    gCalls.clear();

    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(probeRef);
    world.Frame(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(probeRef.get(), nullptr);
    // Destroyed in the frame's first half: no more updates, then disabled and destroyed at its end.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

// Everything destroyed in one frame goes at its end together: the other children keep their order,
// each destroyed object and component hears OnDestroy once, and a component destroyed together
// with its object is not destroyed twice.
TEST_F(LifecycleTest, ManyDestroysInOneFrameLeaveTheRestInOrder) {
    auto& parent = world.CreateGameObject("parent");
    std::vector<GameObject*> children;
    for (int i = 0; i < 10; ++i) {
        children.push_back(&world.CreateGameObject(std::string("c").append(std::to_string(i)), &parent.transform()));
        children.back()->AddComponent<Probe>(std::string("c").append(std::to_string(i)));
        children.back()->AddComponent<Probe>(std::string("extra").append(std::to_string(i)));
    }
    world.Frame(kFrame);
    gCalls.clear();
    for (int i = 0; i < 10; i += 2) world.Destroy(*children[static_cast<size_t>(i)]);
    // Index 1 is the "extra" probe, because GetComponents is expected to return them in the order
    // they were added.
    world.Destroy(*children[3]->GetComponents<Probe>()[1]);  // a component only
    world.Destroy(*children[4]->GetComponents<Probe>()[1]);  // of an object destroyed too
    // After this frame the even entries of children point to destroyed objects and must not be
    // used; the odd ones remain valid.
    world.Frame(kFrame);
    std::vector<std::string> left;
    for (Transform* t : parent.transform().children()) left.push_back(t->gameObject().name());
    EXPECT_EQ(left, (std::vector<std::string>{"c1", "c3", "c5", "c7", "c9"}));
    EXPECT_EQ(Only("extra3."), (std::vector<std::string>{"extra3.OnDisable", "extra3.OnDestroy"}));
    // Two entries are one OnDisable and one OnDestroy. Destroying the component twice, for itself
    // and with its object, would give more.
    EXPECT_EQ(Only("extra4.").size(), 2u);
    EXPECT_EQ(children[3]->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(world.objects().size(), 6u);
    // Five children with two probes each make 10, less extra3 leaves 9, so transforms are not part
    // of this count. The 6 objects are the parent and those five children.
    EXPECT_EQ(world.allComponents().size(), 9u);
    for (const auto& o : world.objects()) EXPECT_TRUE(o->transform().parent() == nullptr || o->transform().parent() == &parent.transform());
}

TEST_F(LifecycleTest, SceneLoadHappensAtEndOfFrameAndKeepsSurvivors) {
    world.scenes().SetBuildScenes({{"A", [](World& w) { w.CreateGameObject("inA").AddComponent<Probe>("a"); }},
                                   {"B", [](World& w) { w.CreateGameObject("inB").AddComponent<Probe>("b"); }}});
    world.scenes().LoadSceneNow("A");
    auto& keeper = world.CreateGameObject("keeper");
    keeper.AddComponent<Probe>("k");
    world.DontDestroyOnLoad(keeper);
    world.Frame(kFrame);
    gCalls.clear();

    // The index is the place in the list given to SetBuildScenes, so 1 is "B". The call only
    // accepts the request; the switch comes at the end of the next frame.
    EXPECT_TRUE(world.scenes().LoadScene(1));
    EXPECT_EQ(world.scenes().activeSceneName(), "A");  // not yet
    world.Frame(kFrame);
    EXPECT_EQ(world.scenes().activeSceneName(), "B");
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.Find("inA"), nullptr);
    EXPECT_NE(world.Find("inB"), nullptr);
    // The frame first logs the usual hooks of a and k, so only the last four entries are compared.
    // They show the old scene taken down before the new one wakes, with no OnDisable for the
    // keeper.
    auto tail = std::vector<std::string>(gCalls.end() - 4, gCalls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));

    // An unknown name and an index past the two scenes are refused through the return value.
    EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(world.scenes().LoadScene(7));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
    world.CreateGameObject("p").AddComponent<Probe>("p");
    Time::SetTimeScale(0);
    world.RunFrames(10, kFrame);
    EXPECT_TRUE(Only("p.FixedUpdate").empty());
    EXPECT_EQ(Only("p.Update").size(), 10u);
    EXPECT_EQ(Time::time(), 0.0);
    // The scale is set through a static call and not on this world, so it has to be put back
    // before the second run.
    Time::SetTimeScale(1);
    world.RunFrames(10, kFrame);
    // The log still covers both runs. Exactly 10 means the ten stopped frames left no time behind
    // to be caught up later.
    EXPECT_EQ(Only("p.FixedUpdate").size(), 10u);
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTime) {
    world.CreateGameObject("p").AddComponent<Probe>("p");
    world.RunFrames(60, 1.0f / 60.0f);  // one second
    // Steps of 1/50 s against frames of 1/60 s give five steps in six frames, so what is left over
    // must carry from frame to frame. Losing the last step to rounding would give 49.
    EXPECT_EQ(Only("p.FixedUpdate").size(), 50u);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    auto& p = world.CreateGameObject("o").AddComponent<Probe>("p");
    p.SetEnabled(false);
    world.RunFrames(2, kFrame);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    gCalls.clear();
    p.SetEnabled(true);
    world.Frame(kFrame);
    // Only the first two entries matter here, as the frame's other hooks follow them. Awake does
    // not come again, but Start does come now because the component was off in both earlier
    // frames.
    EXPECT_EQ(gCalls[0], "p.OnEnable");
    EXPECT_EQ(gCalls[1], "p.Start");
}

TEST_F(LifecycleTest, LookupsByTagTypeUpwardAndDownward) {
    auto& root = world.CreateGameObject("root");
    auto& mid = world.CreateGameObject("mid", &root.transform());
    auto& leaf = world.CreateGameObject("leaf", &mid.transform());
    leaf.SetTag("Player");
    auto& probe = mid.AddComponent<Probe>("m");
    EXPECT_EQ(world.FindWithTag("Player"), &leaf);
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &probe);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &probe);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), &probe);
    // The path is relative to the transform it is called on, so it does not name the root.
    EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
    leaf.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);  // inactive objects are not found by tag
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    // The probe sits on mid, which is now inactive; passing true makes the search include inactive
    // objects.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &probe);
}

// The frame loop passes by a component once it is seen to lack a hook, but never one that has it:
// each keeps getting exactly its own hooks, in order, every frame, also after being switched off
// and on again.
struct LateOnly : Component {
    void LateUpdate() override { gCalls.push_back("late.LateUpdate"); }
};
struct UpdateOnly : Component {
    void Update() override { gCalls.push_back("update.Update"); }
};

TEST_F(LifecycleTest, EachComponentGetsItsOwnFrameHooksEveryFrame) {
    auto& o = world.CreateGameObject("o");
    o.AddComponent<LateOnly>();
    auto& probe = o.AddComponent<Probe>("p");
    o.AddComponent<UpdateOnly>();
    // Within a phase the order is the order of adding: LateOnly, Probe, UpdateOnly. So p comes
    // before update in Update, but after late in LateUpdate.
    const std::vector<std::string> frame{"p.FixedUpdate", "p.Update", "update.Update", "late.LateUpdate", "p.LateUpdate"};
    // Its calls are not compared, because they also hold p.Start.
    world.Frame(kFrame);  // the first frame starts them all
    for (int round = 0; round < 3; ++round) {
        gCalls.clear();
        world.Frame(kFrame);
        EXPECT_EQ(gCalls, frame) << round;
    }
    o.SetActive(false);
    // The probe is now off in two ways, through its object and by itself, while the other two are
    // off only through the object.
    probe.SetEnabled(false);
    world.Frame(kFrame);
    o.SetActive(true);
    probe.SetEnabled(true);
    gCalls.clear();
    world.Frame(kFrame);
    // Exactly one entry each: coming back must neither lose a hook nor list the component twice.
    EXPECT_EQ(Only("update."), (std::vector<std::string>{"update.Update"}));
    EXPECT_EQ(Only("late."), (std::vector<std::string>{"late.LateUpdate"}));
    EXPECT_EQ(Only("p.Update"), (std::vector<std::string>{"p.Update"}));
}

// A component takes its frame hooks from its Start on, yet in the order the components joined the
// world, however late it starts; one that takes its own object away in its Start is gone from them.
struct LeavesInStart : Component {
    // Removes the component while the world is still going through the starts. Nothing of this
    // object may be touched after the call.
    void Start() override { world().DestroyImmediate(gameObject()); }
    void Update() override { gCalls.push_back("leaver.Update"); }
};

TEST_F(LifecycleTest, LateStartersTakeTheirHooksInJoiningOrder) {
    world.CreateGameObject("a").AddComponent<Probe>("a");
    auto& hidden = world.CreateGameObject("b");
    hidden.SetActive(false);
    // Joins the world here, between a and c, though it stays silent until its object is switched
    // on.
    hidden.AddComponent<Probe>("b");
    world.CreateGameObject("c").AddComponent<Probe>("c");
    world.CreateGameObject("leaver").AddComponent<LeavesInStart>();
    world.Frame(kFrame);
    EXPECT_EQ(Only("b."), std::vector<std::string>{});
    hidden.SetActive(true);
    world.Frame(kFrame);  // b starts
    gCalls.clear();
    world.Frame(kFrame);
    // b started a frame after c but still runs before it, and no leaver.Update appears.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update",
                                                "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}
