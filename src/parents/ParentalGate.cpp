#include "parents/ParentalGate.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "audio/SoundManager.h"
#include "parents/GateAnswers.h"
#include "parents/SidePage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();

// The answers given to any gate of this run of the program, on real time (the gate shuts however
// the game's clock is scaled).
struct GateCount {
    int wrong = 0;
    double lastWrong = kNever;
    double wrongShutUntil = kNever;  // after the latest wrong answer
    std::deque<double> asked;        // when the questions of the last window were asked
    double shutFrom = kNever, shutUntil = kNever;  // the shut under way, for its timer
};
GateCount count;

double Now() { return Time::unscaledTime(); }

// Ten quiet minutes, counted from the last wrong answer or the end of the last shut, forgive the
// wrong answers.
void ForgiveAfterQuiet() {
    if (count.wrong > 0 && Now() - std::max(count.lastWrong, count.wrongShutUntil) >= ParentalGate::kForgiven) {
        count.wrong = 0;
        count.lastWrong = count.wrongShutUntil = kNever;
    }
}

// Until when the gate is shut: after wrong answers, or while as many questions as a window allows
// have been asked in the last one (then until the oldest of them is out of it).
double ShutUntil() {
    while (!count.asked.empty() && count.asked.front() <= Now() - ParentalGate::kQuestionWindow) count.asked.pop_front();
    double until = count.wrongShutUntil;
    if (static_cast<int>(count.asked.size()) >= ParentalGate::kQuestionsPerWindow)
        until = std::max(until, count.asked.front() + ParentalGate::kQuestionWindow);
    if (until > Now() && until != count.shutUntil) {
        count.shutFrom = Now();
        count.shutUntil = until;
    }
    return until;
}
}  // namespace

double ParentalGate::shutFor() { return std::max(0.0, ShutUntil() - Now()); }
int ParentalGate::wrongAnswers() { return count.wrong; }
void ParentalGate::ForgetWrongAnswers() { count = {}; }

ParentalGate* ParentalGate::InScene(const World& world) {
    // Takes the first gate that is not being destroyed, neither itself nor its object, so callers
    // do not get one about to vanish.
    for (const auto& c : world.allComponents())
        if (auto* gate = dynamic_cast<ParentalGate*>(c.get()); gate && !c->destroyPending() && !c->gameObject().destroyPending())
            return gate;
    return nullptr;
}

void ParentalGate::Awake() {
    // A button without its label could carry the right answer unseen: only labelled buttons are
    // used, and the others are put away.
    if (answersTexts.size() < answersButtons.size())
        Log::Write("ParentalGate on '" + gameObject().name() + "' has " + std::to_string(answersButtons.size()) +
                   " answer buttons but " + std::to_string(answersTexts.size()) + " labels; the buttons without one are hidden");
    for (size_t i = 0; i < answersButtons.size(); ++i) {
        Button* button = answersButtons[i].get();
        if (!button) continue;
        if (i < answersTexts.size() && answersTexts[i].get()) usable_.push_back(i);
        else button->gameObject().SetActive(false);
    }
    if (usable_.empty()) Log::Write("ParentalGate on '" + gameObject().name() + "' has no labelled answer button; it cannot be passed");
    if (!equation.get()) Log::Write("ParentalGate on '" + gameObject().name() + "' has no equation label");
    if (GameObject* padlock = lockOut.get()) padlock->SetActive(false);
}

void ParentalGate::Update() {
    if (!lockedOut_) return;
    const double left = shutFor();
    const double length = count.shutUntil - count.shutFrom;
    if (RectTransform* fill = timer.get()) fill->anchorMax.x = length > 0 ? static_cast<float>(std::clamp(left / length, 0.0, 1.0)) : 0;
    if (left > 0) return;
    // Open again: a new question.
    ShowLockOut(false);
    if (asking_) StopRoutine(asking_);
    asking_ = StartRoutine(GenerateEquation());
}

void ParentalGate::ShowLockOut(bool shown) {
    lockedOut_ = shown;
    if (GameObject* padlock = lockOut.get()) padlock->SetActive(shown);
    for (size_t i : usable_)
        if (Button* button = answersButtons[i].get()) button->gameObject().SetActive(!shown);
    if (Text* question = equation.get()) question->gameObject().SetActive(!shown);
    if (shown) {
        if (asking_) StopRoutine(asking_);
        asking_ = {};
        ForgetHandlers();
        Update();  // the timer full
    }
}

bool ParentalGate::showing() const { return gameObject().activeInHierarchy(); }

void ParentalGate::GenerateEquationCall(std::string sceneName) {
    // The callback holds a Ref and looks the gate up when it runs, so it does nothing if the gate
    // is gone by then.
    Ask([self = ref<ParentalGate>(), sceneName] {
        if (ParentalGate* gate = self.get()) gate->Answered(sceneName);
    });
}

void ParentalGate::Ask(std::function<void()> passed) {
    passed_ = std::move(passed);
    gameObject().SetActive(true);  // wakes the gate the first time
    ForgiveAfterQuiet();
    if (shutFor() > 0) {
        ShowLockOut(true);  // still shut since the last wrong answers, in this scene or another
        return;
    }
    ShowLockOut(false);
    if (asking_) StopRoutine(asking_);
    asking_ = StartRoutine(GenerateEquation());
}

Routine ParentalGate::GenerateEquation() {
    co_await NextFrame{};
    if (shutFor() > 0) {  // asked again before the question came, and no question is free now
        ShowLockOut(true);
        co_return;
    }
    ++questionsAsked_;
    count.asked.push_back(Now());
    firstNo_ = Random::Range(0, 10);
    secondNo_ = Random::Range(0, 10);
    result_ = firstNo_ * secondNo_;
    if (Text* question = equation.get()) question->text = std::to_string(firstNo_) + " x " + std::to_string(secondNo_) + " =";
    const int right = Random::Range(0, static_cast<int>(usable_.size()));
    buttonAnswer_ = usable_.empty() ? -1 : static_cast<int>(usable_[static_cast<size_t>(right)]);
    const std::vector<int> wrong = gate_answers::WrongAnswers(result_, static_cast<int>(usable_.size()) - 1);
    size_t nextWrong = 0;
    auto self = ref<ParentalGate>();
    for (size_t u = 0; u < usable_.size(); ++u) {
        const size_t i = usable_[u];
        Button* button = answersButtons[i].get();
        Text* label = answersTexts[i].get();
        if (!button || !label) continue;  // gone since the gate woke
        button->onClick.RemoveAllListeners();
        if (static_cast<int>(u) == right) {
            label->text = std::to_string(result_);
            button->onClick.AddListener([self] {
                if (ParentalGate* gate = self.get()) gate->RightAnswer();
            });
        } else {
            choicesNo_ = nextWrong < wrong.size() ? wrong[nextWrong++] : result_ + 1 + static_cast<int>(nextWrong++);
            label->text = std::to_string(choicesNo_);
            button->onClick.AddListener([self] {
                if (ParentalGate* gate = self.get()) gate->WrongAnswer();
            });
        }
    }
    asking_ = {};
}

void ParentalGate::ForgetHandlers() {
    for (size_t i : usable_)
        if (Button* button = answersButtons[i].get()) button->onClick.RemoveAllListeners();
}

void ParentalGate::RightAnswer() {
    if (world().scenes().loadPending()) return;
    Log::Write("Correct Answer");
    parents::PlayButtonSound();
    ForgetHandlers();
    ForgiveAfterQuiet();  // a right answer itself forgives nothing: a lucky guess buys no fresh guesses
    auto passed = std::move(passed_);
    passed_ = {};
    if (passed) passed();
    // A link opened: the grown-up is back on the menu it came from. A page opening ends the gate
    // with its scene, so the gate stays shown until then.
    if (!world().scenes().loadPending()) gameObject().SetActive(false);
}

void ParentalGate::WrongAnswer() {
    if (world().scenes().loadPending()) return;
    Log::Write("Wrong Answer");
    parents::PlayButtonSound();
    ForgetHandlers();
    ForgiveAfterQuiet();
    count.lastWrong = Now();
    if (++count.wrong >= kWrongBeforeShut) {
        const int further = std::min(count.wrong - kWrongBeforeShut, 16);
        count.wrongShutUntil = Now() + std::min(kFirstShut * std::ldexp(1.0, further), kLongestShut);
    }
    if (shutFor() > 0) {
        ShowLockOut(true);
        return;
    }
    if (asking_) StopRoutine(asking_);
    asking_ = StartRoutine(GenerateEquation());
}

void ParentalGate::Answered(std::string sceneName) {
    SceneManager& scenes = world().scenes();
    // Stored before the load, while the active scene is still the one to return to.
    PlayerPrefs::SetString(prefs::LastScene, scenes.activeSceneName());
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayBackgroundMusic();
    scenes.LoadScene(sceneName);
}

void ParentalGate::Close() {
    if (!showing()) return;
    parents::PlayButtonSound();
    if (asking_) StopRoutine(asking_);
    asking_ = {};
    ForgetHandlers();
    passed_ = {};
    lockedOut_ = false;  // the shut goes on without it; asked again, the gate shows what is left
    gameObject().SetActive(false);
}
