#pragma once
#include <string>

#include "platform/core/Component.h"

// A button that opens another of the maker's games in the app store: the store's page for `id`.
// On a child's screen it asks the parental gate first (askParentalGate, the default); a page that
// is behind the gate already turns that off.
class NewGameButton : public engine::Component {
public:
    std::string id;                                   // the game's store identifier
    std::string storeLink = "market://details?id=";  // the store's page of a game is this and its id
    bool askParentalGate = true;

    void Awake() override;
    void Open();
};
