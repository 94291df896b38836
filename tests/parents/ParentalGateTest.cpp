// The parental gate as the menus carry it: its questions and answers (wrong ones that look like the
// right one), the way through after a right answer, nothing at all after a wrong one, the gate
// shutting after wrong answers on game time, and a gate whose content is short of labels.
#include <algorithm>
#include <random>
#include <set>

#include "../menus/MenuWorld.h"
#include "Gate.h"
#include "SidePageRun.h"
#include "parents/GateAnswers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"

namespace parents_test {
namespace {

using namespace gate_test;

// The game's gate on a canvas of its own, as every menu holds it.
const json kGateCanvas = {{"name", "GateCanvas"},
                          {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                          {"children", {{{"template", "Menus/ParentalGate"}}}}};

class Gate : public menu_test::MenuWorld {
protected:
    ParentalGate& Open(const std::string& menu = "MainMenu", json objects = json::array({kGateCanvas})) {
        SetBuild({Menu("MainMenu", objects), Menu("CarSelect", objects), Menu("ParentsPage")});
        ParentalGate::ForgetWrongAnswers();
        MenuWorld::Open(menu);
        ParentalGate* gate = ParentalGate::InScene(world);
        EXPECT_NE(gate, nullptr);
        return *gate;
    }
    static std::string Label(ParentalGate& gate, size_t i) { return gate.answersTexts[i]->text; }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    // A wrong answer, and the next question (or the shut) a frame later.
    void AnswerWrong(ParentalGate& gate) {
        Answer(gate, false)->onClick.Invoke();
        Frames(1);
    }
    bool Shut(ParentalGate& gate) { return gate.showing() && world.Find("LockOut") && !world.Find("Answer0") && !world.Find("Equation"); }
    float TimerLeft() { return world.Find("Left")->GetComponent<RectTransform>()->anchorMax.x; }
};

// Ten thousand questions asked one after another (each after a wrong answer, forgotten at once so
// that the gate never shuts): the factors are one digit, the right number is on exactly one button,
// each button carries exactly one handler of the gate however many wrong answers came before, and
// the wrong numbers look like the right one: as many digits, near it, all different. Nothing in
// the order gives the answer away: it is the smallest or the largest of the four about half the
// time, each a quarter, as if its place were drawn at random.
TEST_F(Gate, TenThousandQuestionsGiveNoAnswerAwayByItsLengthOrItsPlace) {
    ParentalGate& gate = Open();
    gate.GenerateEquationCall("ParentsPage");
    EXPECT_EQ(gate.equation->text, "") << "the question comes a frame later";
    Frames(1);
    constexpr int kQuestions = 10000;
    std::set<int> rightButtons, firstFactors;
    int zeroQuestions = 0, smallest = 0, largest = 0, oddLength = 0;
    for (int question = 0; question < kQuestions; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_TRUE(gate.showing());
        const int a = gate.firstNo(), b = gate.secondNo();
        ASSERT_TRUE(a >= 0 && a <= 9 && b >= 0 && b <= 9);
        ASSERT_EQ(gate.result(), a * b);
        ASSERT_EQ(gate.equation->text, std::to_string(a) + " x " + std::to_string(b) + " =");
        const std::string right = std::to_string(gate.result());
        std::set<int> shown;
        int wrongOfOtherLength = 0;
        for (size_t i = 0; i < gate.answersButtons.size(); ++i) {
            ASSERT_EQ(gate.answersButtons[i]->onClick.listenerCount(), 1u) << "button " << i;
            shown.insert(std::stoi(Label(gate, i)));
            if (static_cast<int>(i) == gate.buttonAnswer()) {
                ASSERT_EQ(Label(gate, i), right);
                continue;
            }
            const int wrong = std::stoi(Label(gate, i));
            ASSERT_NE(wrong, gate.result());
            ASSERT_LE(std::abs(wrong - gate.result()), gate_answers::kNear) << wrong << " is near " << right;
            wrongOfOtherLength += Label(gate, i).size() != right.size();
        }
        ASSERT_EQ(shown.size(), 4u) << "all four different";
        ASSERT_EQ(wrongOfOtherLength, 0) << "every wrong answer as long as the right one";
        oddLength += wrongOfOtherLength == 3;
        smallest += *shown.begin() == gate.result();
        largest += *shown.rbegin() == gate.result();
        rightButtons.insert(gate.buttonAnswer());
        firstFactors.insert(a);
        if (a == 0 || b == 0) ++zeroQuestions;
        Answer(gate, false)->onClick.Invoke();
        for (auto& button : gate.answersButtons) ASSERT_EQ(button->onClick.listenerCount(), 0u) << "a wrong answer counts once";
        ParentalGate::ForgetWrongAnswers();
        Frames(1);
        ASSERT_EQ(Scene(), "MainMenu") << "a wrong answer never opens anything";
    }
    EXPECT_EQ(oddLength, 0) << "the right answer never differs in length from all three wrong ones";
    const double extreme = static_cast<double>(smallest + largest) / kQuestions;
    EXPECT_NEAR(extreme, 0.5, 0.03) << "the smallest or the largest about half the time";
    EXPECT_NEAR(static_cast<double>(smallest) / kQuestions, 0.25, 0.03);
    EXPECT_NEAR(static_cast<double>(largest) / kQuestions, 0.25, 0.03);
    std::printf("[ figures  ] %d questions: the right answer the smallest %.1f%%, the largest %.1f%%, either %.1f%%; "
                "of another length than all three wrong ones %d times\n",
                kQuestions, 100.0 * smallest / kQuestions, 100.0 * largest / kQuestions, 100 * extreme, oddLength);
    EXPECT_EQ(rightButtons.size(), 4u) << "the right answer lands on every button";
    EXPECT_EQ(firstFactors.size(), 10u);
    EXPECT_GT(zeroQuestions, 0) << "a factor 0 gives the right answer 0";
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::LastScene));
    EXPECT_EQ(Log::Count("Wrong Answer"), static_cast<size_t>(kQuestions));
}

// Three wrong answers shut the gate for 30 s, on game time; each further one shuts it for twice as
// long, up to 5 minutes. While it is shut a padlock and a draining timer stand where the question
// was, in this scene and in any other; then a new question comes. A right answer between them
// forgives nothing; ten quiet minutes forgive everything.
TEST_F(Gate, WrongAnswersShutTheGateForLongerAndLongerWithAPadlockAndADrainingTimer) {
    ParentalGate& gate = Open();
    int passed = 0;
    gate.Ask([&] { ++passed; });
    Frames(1);
    AnswerWrong(gate);
    AnswerWrong(gate);
    Answer(gate, true)->onClick.Invoke();  // two wrong answers, then a lucky one
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(ParentalGate::wrongAnswers(), 2) << "the right answer forgives nothing";
    gate.Ask([&] { ++passed; });
    Frames(1);
    EXPECT_FALSE(Shut(gate));
    AnswerWrong(gate);
    ASSERT_TRUE(Shut(gate)) << "the third wrong answer shuts it";
    EXPECT_NEAR(ParentalGate::shutFor(), 30, 0.05);
    EXPECT_NEAR(TimerLeft(), 1, 0.01);
    Seconds(15);
    EXPECT_NEAR(TimerLeft(), 0.5, 0.01) << "the timer drains";
    EXPECT_TRUE(Shut(gate));
    // Closed and asked again, here or in another menu, it is still shut.
    gate.Close();
    world.scenes().LoadScene("CarSelect");
    Frames(1);
    ParentalGate& other = *ParentalGate::InScene(world);
    other.Ask([&] { ++passed; });
    Frames(1);
    ASSERT_TRUE(Shut(other));
    EXPECT_NEAR(ParentalGate::shutFor(), 15, 0.1);
    EXPECT_EQ(other.questionsAsked(), 0);
    Seconds(15.1);
    ASSERT_FALSE(Shut(other)) << "open again after 30 s";
    EXPECT_TRUE(world.Find("Answer0") && world.Find("Equation"));
    EXPECT_EQ(other.questionsAsked(), 1) << "with a new question";

    // Each further wrong answer shuts it at once, twice as long, up to 5 minutes; a right answer
    // between them no longer forgives.
    for (double expected : {60.0, 120.0, 240.0, 300.0, 300.0}) {
        SCOPED_TRACE(expected);
        Answer(other, true)->onClick.Invoke();
        other.Ask([&] { ++passed; });
        Frames(1);
        AnswerWrong(other);
        ASSERT_TRUE(Shut(other));
        EXPECT_NEAR(ParentalGate::shutFor(), expected, 0.05);
        Seconds(expected + 0.1);
        ASSERT_FALSE(Shut(other));
    }
    EXPECT_EQ(passed, 6);
    // Ten quiet minutes forgive: the next wrong answer does not shut it.
    Seconds(600);
    AnswerWrong(other);
    EXPECT_FALSE(Shut(other));
    EXPECT_EQ(ParentalGate::wrongAnswers(), 1);
}

// However the questions end (closed here, unanswered), the gate asks at most twelve in ten
// minutes: the thirteenth waits, padlock and timer shown, until the first is ten minutes old.
TEST_F(Gate, TwelveQuestionsInTenMinutesAtMostHoweverTheyEnd) {
    ParentalGate& gate = Open();
    for (int question = 0; question < 12; ++question) {
        gate.Ask([] {});
        Frames(1);
        ASSERT_FALSE(Shut(gate)) << question;
        gate.Close();
        Seconds(10);
    }
    gate.Ask([] {});
    Frames(1);
    EXPECT_TRUE(Shut(gate));
    EXPECT_EQ(gate.questionsAsked(), 12);
    EXPECT_NEAR(ParentalGate::shutFor(), 600 - 12 * 10, 0.5);
    Seconds(600 - 12 * 10 + 0.2);
    EXPECT_FALSE(Shut(gate));
    EXPECT_EQ(gate.questionsAsked(), 13);
}

// A child tapping anywhere on the screen every half second for ten minutes, and tapping the
// grown-ups' square again whenever the gate has gone (closed, or passed by a lucky tap), meets at
// most twelve questions: the shuts take up the time.
TEST_F(Gate, AChildTappingAtRandomMeetsAtMostTwelveQuestionsInTenMinutes) {
    int most = 0;
    for (unsigned child = 1; child <= 10; ++child) {
        SCOPED_TRACE("child " + std::to_string(child));
        ParentalGate& gate = Open();
        std::mt19937 hand(child);
        std::uniform_real_distribution<float> x(0, static_cast<float>(Screen::width())), y(0, static_cast<float>(Screen::height()));
        int passed = 0;
        for (int tap = 0; tap < 1200; ++tap) {
            if (!gate.showing()) {
                gate.Ask([&] { ++passed; });
                Frames(30);
                continue;
            }
            const Vector2 at{x(hand), y(hand)};
            Frames(1, [at](InputState& s) {
                s.FingerDown(1, at);
                s.FingerUp(1, at);
            });
            Frames(29);
        }
        EXPECT_LE(gate.questionsAsked(), 12) << passed << " passed";
        most = std::max(most, gate.questionsAsked());
        std::printf("[ figures  ] child %u: %d questions in 10 minutes (%d passed by luck), %d wrong answers\n", child,
                    gate.questionsAsked(), passed, static_cast<int>(Log::Count("Wrong Answer")));
        Log::Clear();
    }
    std::printf("[ figures  ] the most questions any of the ten children met: %d\n", most);
}

// A right answer leaves for the page behind the gate; the page returns to the scene that showed it.
TEST_F(Gate, ARightAnswerOpensThePageAndRemembersWhereItWasAsked) {
    ParentalGate& gate = Open("CarSelect");
    SoundManager::instance->StopBackgroundMusic();
    gate.GenerateEquationCall("ParentsPage");
    Frames(1);
    Answer(gate, false)->onClick.Invoke();
    Frames(1);
    Answer(gate, true)->onClick.Invoke();
    EXPECT_TRUE(SoundManager::instance->backgroundMusicPlayer->isPlaying()) << "the menu tune goes on behind the gate";
    Frames(1);
    EXPECT_EQ(Scene(), "ParentsPage") << "a new question after a wrong answer leads to the same page";
    EXPECT_EQ(PlayerPrefs::GetString(prefs::LastScene), "CarSelect");
    EXPECT_EQ(Log::Count("Correct Answer"), 1u);
}

// A wrong and a right button tapped in the same moment: the wrong one counts, nothing opens.
TEST_F(Gate, AWrongAnswerTakesTheRightOneOfItsQuestionAway) {
    ParentalGate& gate = Open();
    int passed = 0;
    gate.Ask([&] { ++passed; });
    Frames(1);
    Button* wrong = Answer(gate, false);
    Button* right = Answer(gate, true);
    wrong->onClick.Invoke();
    right->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(passed, 0);
    EXPECT_TRUE(gate.showing());
    Answer(gate, true)->onClick.Invoke();
    Answer(gate, true)->onClick.Invoke();
    EXPECT_EQ(passed, 1) << "a double tap on the right answer passes once";
    EXPECT_FALSE(gate.showing()) << "what it let through happened here (a link): the menu is back";
}

TEST_F(Gate, TheCloseButtonPutsTheQuestionAwayAndOpensNothing) {
    ParentalGate& gate = Open();
    int passed = 0;
    gate.Ask([&] { ++passed; });
    Frames(1);
    Button* right = Answer(gate, true);
    gate.Close();
    EXPECT_FALSE(gate.showing());
    right->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(passed, 0);
    gate.Ask([&] { ++passed; });  // asked again: a new question that works
    Frames(1);
    Answer(gate, true)->onClick.Invoke();
    EXPECT_EQ(passed, 1);
}

// Content with more answer buttons than labels: the buttons without a label are put away (one of
// them could have carried the right answer unseen) and the gate asks over the others.
TEST_F(Gate, ButtonsWithoutALabelAreHiddenAndTheRestStillAsk) {
    json buttons = json::array(), children = json::array();
    for (int i = 0; i < 4; ++i) {
        buttons.push_back({{"ref", "GateCanvas/Gate/Answer" + std::to_string(i)}});
        json button = {{"name", "Answer" + std::to_string(i)}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}};
        if (i < 2)
            button["children"] = json::array({{{"name", "Label"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}});
        children.push_back(button);
    }
    children.push_back({{"name", "Question"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}});
    const json gateObject = {{"name", "Gate"},
                             {"active", false},
                             {"components",
                              {{{"type", "RectTransform"}},
                               {{"type", "ParentalGate"},
                                {"answersButtons", buttons},
                                {"answersTexts", {{{"ref", "GateCanvas/Gate/Answer0/Label"}}, {{"ref", "GateCanvas/Gate/Answer1/Label"}}}},
                                {"equation", {{"ref", "GateCanvas/Gate/Question"}}}}}},
                             {"children", children}};
    const json canvas = {{"name", "GateCanvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}, {"children", {gateObject}}};
    ParentalGate& gate = Open("MainMenu", json::array({canvas}));
    for (int round = 0; round < 40; ++round) {
        ParentalGate::ForgetWrongAnswers();  // more questions than ten minutes allow
        gate.GenerateEquationCall("ParentsPage");
        Frames(1);
        ASSERT_TRUE(gate.buttonAnswer() == 0 || gate.buttonAnswer() == 1) << gate.buttonAnswer();
    }
    EXPECT_FALSE(world.Find("Answer2")) << "hidden";
    EXPECT_FALSE(world.Find("Answer3"));
    EXPECT_EQ(Log::Count("has 4 answer buttons but 2 labels"), 1u);
    Answer(gate, true)->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Scene(), "ParentsPage");
}

// Through the program with a seed: the same question twice; a run that taps the right answer is on
// the parents page, one that taps a wrong answer is shown a new question; no link opened in any.
TEST(GateRun, ASeedAsksTheSameQuestionAndOnlyTheRightAnswerOpensThePage) {
    auto run = [](json script) {
        MenuRunOptions o;
        o.script = std::move(script);
        return std::make_unique<MenuRun>(o);
    };
    std::unique_ptr<MenuRun> first = run(json::array({Tap(0.5, "ui:ParentsButton")}));
    ASSERT_TRUE(first->RunUntil(1.0));
    ParentalGate* gate = ShownGate(first->world());
    ASSERT_NE(gate, nullptr);
    const json texts = first->Report()["texts"];
    ASSERT_TRUE(texts.contains("Equation") && texts.contains("AnswerText0") && texts.contains("AnswerText3")) << texts.dump();
    EXPECT_EQ(texts["AnswerText" + std::to_string(gate->buttonAnswer())], std::to_string(gate->result()));
    const std::string right = AnswerTarget(*gate, true), wrong = AnswerTarget(*gate, false);
    first.reset();

    std::unique_ptr<MenuRun> again = run(json::array({Tap(0.5, "ui:ParentsButton"), Tap(1.2, right)}));
    ASSERT_TRUE(again->RunUntil(1.0));
    EXPECT_EQ(again->Report()["texts"]["Equation"], texts["Equation"]) << "the same seed, the same question";
    ASSERT_TRUE(again->RunUntil(1.5));
    EXPECT_EQ(again->scene(), "ParentsPage");
    EXPECT_EQ(again->Report()["links"], json::array());
    again.reset();

    std::unique_ptr<MenuRun> wrongRun = run(json::array({Tap(0.5, "ui:ParentsButton"), Tap(1.2, wrong)}));
    ASSERT_TRUE(wrongRun->RunUntil(1.5));
    EXPECT_EQ(wrongRun->scene(), "MainMenu");
    const json after = wrongRun->Report();
    EXPECT_NE(ShownGate(wrongRun->world()), nullptr);
    EXPECT_NE(json::array({after["texts"]["Equation"], after["texts"]["AnswerText0"], after["texts"]["AnswerText1"]}),
              json::array({texts["Equation"], texts["AnswerText0"], texts["AnswerText1"]}))
        << "a new question";
    EXPECT_EQ(after["links"], json::array());
    EXPECT_EQ(after["events"], json::array());
}

}  // namespace
}  // namespace parents_test
