#pragma once
#include "platform/core/Component.h"

// Shows the child's coin total (the stored "CoinCount") in the text label on its object.
class UICoinText : public engine::Component {
public:
    void Awake() override { UpdateCoinCount(); }
    void UpdateCoinCount();
};
