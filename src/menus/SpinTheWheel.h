#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/services/DateTime.h"

namespace engine {
class Animator;
class Button;
class Canvas;
}  // namespace engine

// The daily prize wheel. Once every 12 hours (on the services' clock) the child may spin it: the
// wheel's animation turns it to rest on one of the eight kid cars ("Car1" ... "Car8", one trigger
// each) and then calls LoadCar with that car's name; the won car is shown big, and a kid-car ride
// starts at once in a level of a world drawn at random (never "Usa"). Less than 12 hours after the
// last spin the come-back-later notice and the cover show and the spin button cannot be pressed. A
// spin date later than now (the clock set back, a flight west, a date far ahead in the file) counts
// as now and is stored so: the wheel opens 12 hours later at most. A wheel never spun is ready.
//
// The wheel's object carries the animator; the spin button is the first button on it or beneath
// it (kept off the turning picture). The back key is the scene's menu hub's.
class SpinTheWheel : public engine::Component {
public:
    engine::Ref<engine::GameObject> overlay;             // the cover: no spin now, or the prize shown
    engine::Ref<engine::GameObject> backButton;          // hidden while the wheel turns
    engine::Ref<engine::GameObject> waitTomorrowObject;  // the come-back-later notice

    static engine::DateTime spinDate;  // the last daily spin
    static engine::DateTime today;     // the moment of the latest GetDaysPassed

    void Awake() override;

    void SetSpinDate();
    void Spin();
    // Called by the wheel's animation when it comes to rest on `carName`; starts the prize's show
    // and then the ride.
    void LoadCar(std::string carName);

    static double GetHoursPassed();
    static double GetDaysPassed();

    bool available() const { return available_; }

private:
    void SpinClicked();
    engine::Routine ShowPrizeAndRide(std::string carName);
    void ShowPrize(const std::string& carName);
    void StartRide(const std::string& carName);

    engine::Ref<engine::Button> spinButton_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Canvas> canvas_;
    bool available_ = false;
    bool spun_ = false;
    bool prizeShown_ = false;
};
