// The parental gate as the menus carry it: its questions and answers, the way through after a right
// answer, nothing at all after a wrong one, and a gate whose content is short of labels.
#include <set>

#include "../menus/MenuWorld.h"
#include "Gate.h"
#include "SidePageRun.h"
#include "platform/audio/AudioSource.h"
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
        MenuWorld::Open(menu);
        ParentalGate* gate = ParentalGate::InScene(world);
        EXPECT_NE(gate, nullptr);
        return *gate;
    }
    static std::string Label(ParentalGate& gate, size_t i) { return gate.answersTexts[i]->text; }
};

// Questions asked one after another (each after a wrong answer): the factors are one digit, the
// right number is on exactly one button, every wrong one is a two-digit number (or 9) that is
// never the right one, and each button carries exactly one handler of the gate, however many wrong
// answers came before.
TEST_F(Gate, EveryQuestionHasOneRightButtonAndNoHandlersPileUp) {
    ParentalGate& gate = Open();
    gate.GenerateEquationCall("ParentsPage");
    EXPECT_EQ(gate.equation->text, "") << "the question comes a frame later";
    Frames(1);
    std::set<int> rightButtons, firstFactors;
    int zeroQuestions = 0, collisionsPossible = 0;
    for (int question = 0; question < 1500; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_TRUE(gate.showing());
        const int a = gate.firstNo(), b = gate.secondNo();
        ASSERT_TRUE(a >= 0 && a <= 9 && b >= 0 && b <= 9);
        ASSERT_EQ(gate.result(), a * b);
        ASSERT_EQ(gate.equation->text, std::to_string(a) + " x " + std::to_string(b) + " =");
        for (size_t i = 0; i < gate.answersButtons.size(); ++i) {
            ASSERT_EQ(gate.answersButtons[i]->onClick.listenerCount(), 1u) << "button " << i;
            if (static_cast<int>(i) == gate.buttonAnswer()) {
                ASSERT_EQ(Label(gate, i), std::to_string(gate.result()));
                continue;
            }
            const int wrong = std::stoi(Label(gate, i));
            ASSERT_NE(wrong, gate.result()) << "a drawn wrong answer equal to the right one is lowered by one";
            ASSERT_TRUE(wrong >= 9 && wrong <= 99) << wrong;
        }
        rightButtons.insert(gate.buttonAnswer());
        firstFactors.insert(a);
        if (a == 0 || b == 0) ++zeroQuestions;
        if (gate.result() >= 10) ++collisionsPossible;
        Answer(gate, false)->onClick.Invoke();
        for (auto& button : gate.answersButtons) ASSERT_EQ(button->onClick.listenerCount(), 0u) << "a wrong answer counts once";
        Frames(1);
        ASSERT_EQ(Scene(), "MainMenu") << "a wrong answer never opens anything";
    }
    EXPECT_EQ(rightButtons.size(), 4u) << "the right answer lands on every button";
    EXPECT_EQ(firstFactors.size(), 10u);
    EXPECT_GT(zeroQuestions, 0) << "a factor 0 gives the right answer 0";
    EXPECT_GT(collisionsPossible, 500);
    EXPECT_FALSE(PlayerPrefs::HasKey(prefs::LastScene));
    EXPECT_EQ(Log::Count("Wrong Answer"), 1500u);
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
