#pragma once
#include "platform/core/Component.h"

// On the iOS build's menu rate button: the hub hides it at its second press.
class RateButtonIOS : public engine::Component {
public:
    void HideButton() { gameObject().SetActive(false); }
};
