#pragma once
#include <string>

#include "platform/core/Component.h"

// A button that opens another of the maker's games in the app store: the store's page for `id`.
// On a child's screen it asks the parental gate first (askParentalGate, the default); a page that
// is behind the gate already turns that off. A banner of a game in another platform's store can
// show only on that platform (onlyOnItsPlatform): elsewhere it takes its page out of the paged
// scroller it is on.
class NewGameButton : public engine::Component {
public:
    std::string id;                                   // the game's store identifier
    std::string storeLink = "market://details?id=";  // the store's page of a game is this and its id
    bool askParentalGate = true;
    bool onlyOnItsPlatform = false;

    void Awake() override;
    void Start() override;
    void Open();

    // The game is in the store of the platform the game runs on: the iOS store's on iOS, the
    // Android store's everywhere else (the build's own store links are Android's there).
    bool InThisPlatformsStore() const;
};
