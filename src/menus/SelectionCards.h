#pragma once
#include "platform/core/Component.h"

class UIManager;

// A truck or world card of a picker's page. Every card is open to the child: when created it hides
// its lock overlay and shows its select button, and the button's click stores the choice through
// the menu hub (the page the scroller shows) and opens the next picker.
class SelectionCard : public engine::Component {
public:
    engine::Ref<engine::GameObject> lockGO;
    engine::Ref<engine::GameObject> selectButton;

    void Awake() override;

protected:
    // Hides the lock, shows the select button and the coin total. Harmless twice.
    void Unlock();
    virtual void Choose(UIManager& hub) = 0;
    UIManager* Hub();

private:
    engine::Ref<UIManager> uiManager_;
};

// A world card: the choice goes to "SelectedTheme", then on to the level grid.
class ThemeSelectionManager : public SelectionCard {
public:
    void ThemeUnlocked() { Unlock(); }

protected:
    void Choose(UIManager& hub) override;
};

// A truck card: the choice goes to "SelectedCar", then on to the world picker.
class CarSelectionManager : public SelectionCard {
public:
    void CarUnlocked() { Unlock(); }

protected:
    void Choose(UIManager& hub) override;
};

// On a card's lock overlay: releases its card when created.
template <class Card, void (Card::*Release)()>
class CardLock : public engine::Component {
public:
    engine::Ref<Card> parent;
    void Awake() override {
        if (Card* card = parent.get()) (card->*Release)();
    }
};
using ThemeLockManager = CardLock<ThemeSelectionManager, &ThemeSelectionManager::ThemeUnlocked>;
using CarLockManager = CardLock<CarSelectionManager, &CarSelectionManager::CarUnlocked>;
