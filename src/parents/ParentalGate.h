#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

// The parental gate: a panel that asks a one-digit multiplication ("7 x 4 =") and offers answer
// buttons, one of them right. A right answer lets the grown-up through; a wrong one brings a new
// question on the next frame, with the same way through. The wrong answers look like the right one
// (GateAnswers), and guessing is slow: after three wrong answers the gate shuts for 30 s, and each
// further wrong answer shuts it again for twice as long, up to 5 minutes; a padlock and a draining
// timer show it, and a new question comes when it opens. The count lasts for the run of the
// program, in every scene, until ten quiet minutes (no wrong answer since the gate last opened)
// forgive it; a right answer on the way does not, so a child who guesses right once cannot come
// straight back for three more free guesses. And however its questions end (a lucky right answer,
// the close button), the gate asks at most 12 in any ten minutes: every question is a guess.
//
// Each question gives every answer button exactly one click handler of the gate (those the scene
// binds stay). After any answer the gate's handlers are taken off at once, so a second tap in the
// same moment counts for nothing, and a wrong answer never opens anything.
class ParentalGate : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> answersButtons;
    std::vector<engine::Ref<engine::Text>> answersTexts;  // element i labels button i
    engine::Ref<engine::Text> equation;
    engine::Ref<engine::GameObject> lockOut;     // the padlock and the timer, shown while the gate is shut
    engine::Ref<engine::RectTransform> timer;    // its fill: full width when the gate shuts, none when it opens

    static constexpr int kWrongBeforeShut = 3;
    static constexpr double kFirstShut = 30, kLongestShut = 300;  // seconds
    static constexpr double kForgiven = 600;  // quiet seconds after which wrong answers are forgotten
    static constexpr int kQuestionsPerWindow = 12;
    static constexpr double kQuestionWindow = 600;  // seconds

    // The gate of the scene, shown or not; nullptr when the scene has none.
    static ParentalGate* InScene(const engine::World& world);

    void Awake() override;
    void Update() override;

    // Shows the gate and asks, from the next frame, a question whose right answer opens the scene
    // `sceneName` (Answered).
    void GenerateEquationCall(std::string sceneName);
    // Shows the gate and asks a question whose right answer runs `passed`. A question asked while
    // another waits for its first frame replaces it.
    void Ask(std::function<void()> passed);
    // Leaves through the gate: "LastScene" := the scene showing, the menu tune on, `sceneName` loaded.
    void Answered(std::string sceneName);
    // The gate's close button: a click, and the gate goes away with nothing opened.
    void Close();
    bool showing() const;
    // The gate is shut after wrong answers, for this many more seconds (0 when it is open).
    static double shutFor();
    static int wrongAnswers();  // counted towards a shut
    // Forgets every answer and question: a new game starts with an open gate.
    static void ForgetWrongAnswers();
    int questionsAsked() const { return questionsAsked_; }  // by this gate, for tests

    // The current question, for tests.
    int firstNo() const { return firstNo_; }
    int secondNo() const { return secondNo_; }
    int result() const { return result_; }
    int buttonAnswer() const { return buttonAnswer_; }  // index into answersButtons

private:
    engine::Routine GenerateEquation();
    void RightAnswer();
    void WrongAnswer();
    void ForgetHandlers();
    void ShowLockOut(bool shown);

    int firstNo_ = 0;
    int secondNo_ = 0;
    int result_ = 0;
    int buttonAnswer_ = 0;
    int choicesNo_ = 0;
    std::vector<size_t> usable_;  // buttons that have a label: the ones a question uses
    std::function<void()> passed_;
    engine::RoutineHandle asking_;
    bool lockedOut_ = false;
    int questionsAsked_ = 0;
};
