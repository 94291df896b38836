#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace menus {

// The one door between a child's screen and what is for grown-ups only: links out of the game
// (store pages, the maker's other games) and the parents' pages. The parental gate goes here: it
// will ask its question and call `open` only after a right answer. Until the gate exists nothing
// asked for here is opened, so no tap of a child's ever leads out of the game; each request is
// logged with `what` was asked for.
void OpenThroughParentalGate(const std::string& what, const std::function<void()>& open);

}  // namespace menus

// A grown-ups' button on a child's screen (the parents page, more apps, rate the game): its
// button's click, bound in the scene to Request, clicks and goes through the parental gate and,
// once the gate is passed, calls what the scene binds to onPassed.
class GatedAction : public engine::Component {
public:
    engine::UiEvent<> onPassed;
    void Request();
};
