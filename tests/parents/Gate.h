#pragma once
// Answering the scene's parental gate from a test: the gate knows which of its buttons is right.
#include <gtest/gtest.h>

#include <string>

#include "parents/ParentalGate.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace gate_test {

// The gate of the scene when it shows, else nullptr.
inline ParentalGate* ShownGate(const engine::World& world) {
    ParentalGate* gate = ParentalGate::InScene(world);
    return gate && gate->showing() ? gate : nullptr;
}

inline engine::Button* AnswerButton(ParentalGate& gate, int index) {
    return index >= 0 && index < static_cast<int>(gate.answersButtons.size()) ? gate.answersButtons[static_cast<size_t>(index)].get()
                                                                              : nullptr;
}

// Its right button, or the first wrong one.
inline engine::Button* Answer(ParentalGate& gate, bool right) {
    const int index = right ? gate.buttonAnswer() : (gate.buttonAnswer() == 0 ? 1 : 0);
    return AnswerButton(gate, index);
}

// The script's name of an answer button: "ui:Answer2".
inline std::string AnswerTarget(ParentalGate& gate, bool right) {
    return "ui:Answer" + std::to_string(right ? gate.buttonAnswer() : (gate.buttonAnswer() == 0 ? 1 : 0));
}

}  // namespace gate_test
