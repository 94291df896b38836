#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/services/DateTime.h"

namespace engine {
class Text;
}

// The menu hub, one in every menu scene on the object tagged "UIManager". When a menu comes up it
// switches multi-touch off, asks for 60 frames a second in the first scene, starts the menu tune,
// reads the level progress (in every scene but the first), clears a finished kid-car ride, fixes
// the date of the first start and shows the coin total. It offers one operation per destination,
// handles the back key (one scene back in the build's order; the first scene quits; the grown-ups'
// pages' own managers take it there), and keeps the child's choices and the menu's small counters
// in the preference store.
class UIManager : public engine::Component {
public:
    static engine::DateTime startDate;  // the first start, read (or fixed) by every hub's first frame
    static engine::DateTime today;      // the moment of the latest GetDaysPassed

    engine::Ref<engine::Text> coins;  // the coin label; may be empty
    std::string storePage;            // the store's page of this game, for RateApp; empty: the build's link

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadMainMenu();
    void LoadCarSelect();
    void LoadThemeSelect();
    void LoadLevelSelect();
    // `name` is the level's number as text, "1" to "9"; the scene is the played theme followed by it.
    void LoadLevel(std::string name);
    void LoadDailySpin();
    void LoadParentsPage();
    void LoadMoreApps();
    void BackButtonDailySpinClicked();
    void BackButtonCarSelection();
    void SaveThemeSelection();
    void SaveCarSelection();
    void UpdateCoinCount();
    void RateApp();
    void RateAppIOS();
    void SetStartDate();
    static double GetDaysPassed();
    static double GetHoursPassed();

private:
    // Leaves for a menu scene: the click, the tune on, the load. Once a scene is on its way, further
    // taps in this one do nothing, so a quick double tap never acts twice.
    void GoTo(const std::string& scene);
    bool Leaving() const;
    void OpenSidePage(const std::string& scene);
    void CountMoreAppsVisit();
    void BackKey();
};
