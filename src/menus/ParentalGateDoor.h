#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace menus {

// The one door between a child's screen and what is for grown-ups only: links out of the game
// (store pages, the maker's other games) and the parents' pages. It shows the scene's parental
// gate, and `open` runs only after a right answer; a wrong answer asks again and opens nothing.
// In a scene without a gate nothing asked for here is ever opened (one log line names `what`).
void OpenThroughParentalGate(const std::string& what, const std::function<void()>& open);

// The back key closes a gate that is showing, before it does anything else: true when it did.
bool CloseParentalGate();

}  // namespace menus

// A grown-ups' button on a child's screen (the parents page, more apps, rate the game): its
// button's click, bound in the scene to Request, clicks and goes through the parental gate and,
// once the gate is passed, calls what the scene binds to onPassed.
class GatedAction : public engine::Component {
public:
    engine::UiEvent<> onPassed;
    void Request();
};
