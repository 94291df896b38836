/*
 * Fills the label once, in Awake, so a later language::Use does not change words already written;
 * the key must be set before then.
 */
#include "parents/LocalizedText.h"

#include "parents/Language.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using namespace engine;

void LocalizedText::Awake() {
    auto* label = GetComponent<Text>();
    if (!label) {
        Log::Write("LocalizedText on '" + gameObject().name() + "' has no Text to write into");
        return;
    }
    if (const std::string* words = language::Text(key)) label->text = *words;
}
