#include "menus/SpinTheWheel.h"

#include <array>
#include <optional>

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "platform/services/UsageEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progress/PreferenceKeys.h"
#include "progress/UsageEventNames.h"

using namespace engine;

DateTime SpinTheWheel::spinDate;
DateTime SpinTheWheel::today;

namespace {
constexpr double kHoursBetweenSpins = 12.0;
constexpr int kKidCars = 8;
constexpr int kLevelsPerWorld = 9;
constexpr float kRestBeforePrize = 1.0f;  // seconds from the wheel's stop to the prize
constexpr float kPrizeShown = 2.5f;       // seconds the prize is shown before the ride
// The worlds of a ride: every one but "Usa", which the child drives anyway.
constexpr std::array<const char*, 5> kRideWorlds = {"Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"};
// Read for a wheel that was never spun: long enough ago for any first visit.
const DateTime kNeverSpun{2008, 1, 1, 1, 1, 1};

SoundManager* Sound() { return SoundManager::instance.get(); }

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

// "Car3" gives 3; a name that does not end in a digit gives 1.
int CarNumber(const std::string& carName) {
    const char last = carName.empty() ? '\0' : carName.back();
    return last >= '0' && last <= '9' ? last - '0' : 1;
}

// The last spin's date; nothing when the wheel was never spun.
std::optional<DateTime> StoredSpinDate() {
    if (!PlayerPrefs::HasKey(prefs::SpinWheelDate)) return std::nullopt;
    const std::string text = PlayerPrefs::GetString(prefs::SpinWheelDate);
    if (auto date = DateTime::Parse(text)) return *date;
    // The game writes only dates it reads back; a damaged store reads as empty, as every stored
    // file does, so the child is not locked out of the wheel for good.
    Log::Write("SpinWheelDate '" + Log::Excerpt(text) + "' is no date; the wheel counts as never spun");
    return std::nullopt;
}
}  // namespace

void SpinTheWheel::Awake() {
    if (auto* animator = GetComponent<Animator>()) animator_ = animator->ref<Animator>();
    else Log::Write("SpinTheWheel on '" + gameObject().name() + "' has no Animator; a spin goes straight to its prize");
    if (auto* canvas = GetComponentInParent<Canvas>()) canvas_ = canvas->ref<Canvas>();
    if (auto* button = GetComponentInChildren<Button>()) spinButton_ = button->ref<Button>();
    else Log::Write("SpinTheWheel on '" + gameObject().name() + "' has no spin button");

    // A wheel never spun is ready whatever the clock says, even before the default date (a device
    // whose clock was reset).
    const std::optional<DateTime> stored = StoredSpinDate();
    spinDate = stored.value_or(kNeverSpun);
    const DateTime now = DateTime::Now();
    if (stored && *stored > now) {
        // The clock went back since the spin (set back, a flight west, or a date far ahead in the
        // file): the spin counts as made now, and is stored so, so the wheel opens 12 hours from
        // now at most instead of staying shut until that date.
        Log::Write("SpinWheelDate " + stored->ToString() + " is later than now; the 12 hours count from now");
        spinDate = now;
        PlayerPrefs::SetString(prefs::SpinWheelDate, spinDate.ToString());
    }
    available_ = !stored || GetHoursPassed() >= kHoursBetweenSpins;
    if (available_) {
        Log::Write("SPIIIIIIN");
        if (Button* button = spinButton_.get()) button->onClick.AddListener([self = ref<SpinTheWheel>()] {
                if (SpinTheWheel* wheel = self.get()) wheel->SpinClicked();
            });
    } else {
        Show(waitTomorrowObject, true);
        Show(overlay, true);
        if (Button* button = spinButton_.get()) button->SetInteractable(false);
    }
}

void SpinTheWheel::SpinClicked() {
    // One spin a visit: the button stops being pressable at the first press, and a second tap in
    // the same moment finds the wheel spun already.
    if (spun_ || world().scenes().loadPending()) return;
    spun_ = true;
    if (Button* button = spinButton_.get()) button->SetInteractable(false);
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    UsageEvents::Report(usage::SpinWheel, "daily");
    SetSpinDate();
    Spin();
}

void SpinTheWheel::SetSpinDate() {
    spinDate = DateTime::Now();
    PlayerPrefs::SetString(prefs::SpinWheelDate, spinDate.ToString());
}

void SpinTheWheel::Spin() {
    Show(backButton, false);
    if (SoundManager* sound = Sound()) sound->PlaySpinWheelSound();
    const std::string car = "Car" + std::to_string(Random::Range(1, kKidCars + 1));
    if (Animator* animator = animator_.get()) animator->SetTrigger(car);
    else LoadCar(car);
}

void SpinTheWheel::LoadCar(std::string carName) {
    if (prizeShown_) return;  // the animation ends once a spin
    prizeShown_ = true;
    StartRoutine(ShowPrizeAndRide(std::move(carName)));
}

Routine SpinTheWheel::ShowPrizeAndRide(std::string carName) {
    co_await Seconds{kRestBeforePrize};
    ShowPrize(carName);
    co_await Seconds{kPrizeShown};
    StartRide(carName);
}

void SpinTheWheel::ShowPrize(const std::string& carName) {
    Show(overlay, true);
    const std::string path = "KidCarsUI/Kid" + carName;
    auto picture = Resources::Load<Prefab>(path);
    Canvas* canvas = canvas_.get();
    if (!picture || !canvas) Log::Write("No picture " + path + " of the won car to show; the ride starts all the same");
    else world().Instantiate(*picture, &canvas->transform());
    if (SoundManager* sound = Sound()) sound->PlayCarEnlargeSound();
}

void SpinTheWheel::StartRide(const std::string& carName) {
    SceneManager& scenes = world().scenes();
    if (scenes.loadPending()) return;  // the child is leaving already
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 1);
    PlayerPrefs::SetInt(prefs::KidCarSelectedSpin, CarNumber(carName));
    PlayerPrefs::SetString(prefs::KidCarSelected, carName);
    const std::string theme = kRideWorlds[static_cast<size_t>(Random::Range(0, static_cast<int>(kRideWorlds.size())))];
    const std::string level = theme + std::to_string(Random::Range(1, kLevelsPerWorld + 1));
    if (scenes.BuildIndexOf(level) < 0) {
        // A level not built yet: the child stays with the prize and can go back.
        Log::Write("No level scene " + level + " in the build; the ride stays on the prize wheel");
        Show(backButton, true);
        return;
    }
    if (SoundManager* sound = Sound()) sound->StopBackgroundMusic();
    Input::multiTouchEnabled = true;
    scenes.LoadScene(level);
}

double SpinTheWheel::GetHoursPassed() { return (DateTime::Now() - spinDate).TotalHours(); }

double SpinTheWheel::GetDaysPassed() {
    today = DateTime::Now();
    return (today - spinDate).TotalDays();
}
