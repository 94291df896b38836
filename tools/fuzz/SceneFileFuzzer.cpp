// libFuzzer target for scene and template files: reading them (platform/content: the JSON, the
// composition of templates, bases and overrides, the builder and its settings) into a world, as
// the game does, on the game's own templates (GameContent.h). Each input is built twice: as a
// scene file and as the template Fuzz/Input, so that it may include itself
// ({"template": "Fuzz/Input"}, {"base": "Fuzz/Input"}).
//
// Beyond crashes, hangs, sanitizer reports and allocations past the limit, a finding is an error
// that is not a content error (the game shows a content error; anything else ends it), or one that
// is not one line starting with the file it is about.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "GameContent.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseGameContent("Fuzz/Input");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json input;
    bool parsed = false;
    fuzz::Refused([&] { input = ContentLoader::ParseJson(text, "Fuzz.json"), parsed = true; }, "Fuzz.json");
    if (!parsed) return 0;
    fuzz::SetInputTemplate(input);
    World world;
    fuzz::Refused([&] { ContentLoader::BuildScene(world, input, "Fuzz.json"); }, "Fuzz.json");
    fuzz::Refused(
        [&] {
            std::shared_ptr<Prefab> prefab = ContentLoader::TemplateFromJson(input, "Fuzz/Input");
            World::Batch batch(world);
            prefab->Build(world, nullptr);
        },
        "templates/Fuzz/Input.json");
    return 0;
}
