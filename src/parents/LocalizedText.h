#pragma once
#include <string>

#include "platform/core/Component.h"

// A grown-ups' label in the language chosen for them: when it is created it writes the text of its
// `key` (content/locales/<code>.json) into the text label on its object; without one, the label
// keeps the scene's words.
class LocalizedText : public engine::Component {
public:
    std::string key;

    void Awake() override;
};
