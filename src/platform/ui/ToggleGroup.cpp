/*
 * Holds each toggle once, by reference, and turns the others off when one goes on.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

void ToggleGroup::Add(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
        toggles_.push_back(toggle.ref<Toggle>());
}

void ToggleGroup::SwitchedOn(const Toggle& on) {
    // Entries that resolve to null are skipped, not removed.
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* t = ref.get(); t && t != &on && t->isOn()) t->SetIsOnWithoutNotify(false);
}

}  // namespace engine
