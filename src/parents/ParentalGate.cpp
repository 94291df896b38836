/*
 * Asks a multiplication and runs a stored callback once it is answered rightly. Ask stores the
 * callback, shows the panel and starts the GenerateEquation routine, which on the next frame
 * writes the labels and binds one handler to each usable button. A press leads to RightAnswer,
 * which runs the callback, or to WrongAnswer, which starts the routine again with the callback
 * kept. asking_ holds the routine still waiting for its frame, so that a newer question or Close
 * can stop it.
 */
#include "parents/ParentalGate.h"

#include "audio/SoundManager.h"
#include "parents/SidePage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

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
    // usable_ keeps indices into answersButtons, not positions in a packed list: with a label
    // missing on button 1 of three it holds 0 and 2.
    for (size_t i = 0; i < answersButtons.size(); ++i) {
        Button* button = answersButtons[i].get();
        if (!button) continue;
        if (i < answersTexts.size() && answersTexts[i].get()) usable_.push_back(i);
        else button->gameObject().SetActive(false);
    }
    if (usable_.empty()) Log::Write("ParentalGate on '" + gameObject().name() + "' has no labelled answer button; it cannot be passed");
    if (!equation.get()) Log::Write("ParentalGate on '" + gameObject().name() + "' has no equation label");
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
    // Without this stop, two routines would each write a question on the next frame.
    if (asking_) StopRoutine(asking_);
    asking_ = StartRoutine(GenerateEquation());
}

Routine ParentalGate::GenerateEquation() {
    co_await NextFrame{};
    firstNo_ = Random::Range(0, 10);
    secondNo_ = Random::Range(0, 10);
    result_ = firstNo_ * secondNo_;
    if (Text* question = equation.get()) question->text = std::to_string(firstNo_) + " x " + std::to_string(secondNo_) + " =";
    // `right` is a position in usable_, and buttonAnswer_ the button it stands for: with usable_
    // holding 0 and 2, a `right` of 1 gives button 2. With no usable button the draw goes unused
    // and buttonAnswer_ is -1.
    const int right = Random::Range(0, static_cast<int>(usable_.size()));
    buttonAnswer_ = usable_.empty() ? -1 : static_cast<int>(usable_[static_cast<size_t>(right)]);
    auto self = ref<ParentalGate>();
    for (size_t u = 0; u < usable_.size(); ++u) {
        const size_t i = usable_[u];
        Button* button = answersButtons[i].get();
        Text* label = answersTexts[i].get();
        if (!button || !label) continue;  // gone since the gate woke
        // Ask can replace a question nobody answered, so old handlers may still be here; a button
        // that was right before would otherwise keep its RightAnswer.
        button->onClick.RemoveAllListeners();
        if (static_cast<int>(u) == right) {
            label->text = std::to_string(result_);
            button->onClick.AddListener([self] {
                if (ParentalGate* gate = self.get()) gate->RightAnswer();
            });
        } else {
            choicesNo_ = Random::Range(10, 100);
            // Keeps a wrong button from showing the right number: for 7 x 4 a drawn 28 becomes 27.
            // Products below 10 cannot be drawn, as the draw starts at 10.
            if (choicesNo_ == result_) --choicesNo_;
            label->text = std::to_string(choicesNo_);
            button->onClick.AddListener([self] {
                if (ParentalGate* gate = self.get()) gate->WrongAnswer();
            });
        }
    }
    // The question is up, so there is no routine left for Ask, WrongAnswer or Close to stop.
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
    // Taken out before it runs, so the callback runs once and may store a new one. A moved-from
    // std::function has an unspecified value, hence the explicit reset.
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
    if (asking_) StopRoutine(asking_);
    // passed_ is left alone, so the next question still leads to the same place.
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
    // Stops a question still waiting for its frame, which would otherwise bind handlers to a gate
    // already closed.
    if (asking_) StopRoutine(asking_);
    asking_ = {};
    ForgetHandlers();
    passed_ = {};
    gameObject().SetActive(false);
}
