#include "GameContent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/content/Codec.h"
#include "platform/content/Composer.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/services/Resources.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace fuzz {
namespace {

struct StandIn : Component {
    std::vector<std::string> texts;  // what its text settings said, as a component keeps them
};

// A setting read by the kind of value it holds.
void ReadSetting(StandIn& c, const json& j, const LoadContext& ctx) {
    if (j.is_null()) return;
    if (j.is_boolean()) {
        // The decoded value is dropped; the call matters for the checks the codec makes.
        Codec<bool>::Decode(j, ctx);
    } else if (j.is_number()) {
        Codec<float>::Decode(j, ctx);
    } else if (j.is_string()) {
        const std::string text = Codec<std::string>::Decode(j, ctx);
        if (text.starts_with("#")) Codec<Color>::Decode(j, ctx);
        c.texts.push_back(text);
    } else if (j.is_object() && j.contains("ref")) {
        // Tested ahead of plain objects, so keys beside "ref" are not walked here.
        DecodeReferencedObject(j, ctx);
    } else if (j.is_array() && !j.empty() && std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); })) {
        // all_of is true for an empty array, so the emptiness test is what sends [] on to the next
        // branch, where it reads nothing.
        DecodeNumbers(j, ctx, 1, limits::kLongestList);  // a position, a size, a colour
    } else if (j.is_array()) {
        if (j.size() > limits::kLongestList) ctx.Fail("list too long");
        for (const json& e : j) ReadSetting(c, e, ctx);
    } else if (j.is_object()) {
        // Each key gets its own copy of the context, so siblings don't pile up in the path: {"a":
        // {"b": 1}} under field x reads b as x.a.b.
        for (const auto& [key, value] : j.items()) {
            LoadContext inner = ctx;
            inner.field += "." + key;
            ReadSetting(c, value, inner);
        }
    }
}

// The component types and settings the game's scenes and templates name: in components lists, and
// as overrides of a component ("CarControllerNew": {...}, "WheelJoint2D[1]": {...}).
void CollectTypes(const json& j, std::map<std::string, std::set<std::string>>& types) {
    // Keys of an override that set the object itself; without this list they would be registered
    // as component types.
    static const std::set<std::string> kObjectSettings = {"tag",         "active",      "position",       "rotation", "scale",
                                                         "move",        "addChildren", "removeChildren", "name",     "addComponents"};
    if (j.is_array()) {
        for (const json& e : j) CollectTypes(e, types);
        return;
    }
    if (!j.is_object()) return;
    // The "type" key is inserted too, so a component with no other setting still gets an entry.
    for (const char* list : {"components", "addComponents"})
        if (j.contains(list) && j[list].is_array())
            for (const json& c : j[list])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    for (const auto& [key, value] : c.items()) types[c["type"].get<std::string>()].insert(key);
    // The index is cut off: in "WheelJoint2D[1]" the bracket is at 12, leaving "WheelJoint2D".
    // With no bracket, find gives npos and substr keeps the whole key.
    if (j.contains("overrides") && j["overrides"].is_object())
        for (const auto& [path, change] : j["overrides"].items())
            if (change.is_object())
                for (const auto& [key, fields] : change.items())
                    if (!kObjectSettings.contains(key) && fields.is_object())
                        for (const auto& [field, value] : fields.items()) types[key.substr(0, key.find('['))].insert(field);
    for (const auto& [key, value] : j.items()) CollectTypes(value, types);
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Bad JSON comes back as a discarded value instead of an exception, and CollectTypes passes
    // over it.
    return json::parse(text.str(), nullptr, false);
}

json& InputTemplate() {
    static json input;
    return input;
}

}  // namespace

void SetInputTemplate(const json& description) {
    InputTemplate() = description;
    Resources::Clear();  // the input's template is new each time
    Log::Clear();
}

void UseGameContent(const std::string& inputPath) {
    // Only the first call takes effect, so its inputPath holds for the whole process.
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetEcho(false);
    const fs::path content = fs::path(BONERALLY_SOURCE_DIR) / "content";
    ContentLoader::SetContentRoot(content);
    std::map<std::string, std::set<std::string>> types;
    for (const char* folder : {"scenes", "templates", "levels"})
        for (const auto& entry : fs::recursive_directory_iterator(content / folder))
            if (entry.path().extension() == ".json") CollectTypes(ReadJson(entry.path()), types);
    for (const auto& [name, fields] : types) {
        auto type = Registry::Get().Add<StandIn>(name);
        for (const std::string& field : fields)
            if (field != "type" && field != "enabled") type.Custom(field, ReadSetting);
    }
    ContentLoader::InstallResourceLoaders();
    // Set after InstallResourceLoaders, so nothing that call installs can replace it.
    Resources::SetLoader<const ComposedTemplate>([inputPath](const std::string& path) -> std::shared_ptr<const ComposedTemplate> {
        // Answered before the map is consulted, so the input's template never enters it and is
        // composed from the current description.
        if (!inputPath.empty() && path == inputPath)
            return std::make_shared<ComposedTemplate>(composer::ComposeTemplate(InputTemplate(), path));
        // Outlives Resources::Clear, which spares composing the game's templates again for each
        // input.
        static std::map<std::string, std::shared_ptr<const ComposedTemplate>> game;
        if (auto it = game.find(path); it != game.end()) return it->second;
        const fs::path file = ContentLoader::contentRoot() / "templates" / (path + ".json");
        std::error_code ec;
        if (!Resources::IsContentPath(path) || !fs::exists(file, ec)) return nullptr;
        // The right side runs first, so a composition that throws leaves no null entry behind.
        return game[path] = std::make_shared<ComposedTemplate>(composer::ComposeTemplate(ContentLoader::ReadJsonFile(file), path));
    });
}

void CheckRefusal(std::string_view message, std::string_view file) {
    static const bool show = std::getenv("BONERALLY_FUZZ_SHOW") != nullptr;
    // A string_view need not end in a null, hence the explicit length.
    if (show) std::fprintf(stderr, "refused: %.*s\n", static_cast<int>(message.size()), message.data());
    if (message.find('\n') != std::string_view::npos) __builtin_trap();
    if (!message.starts_with(file) && !message.starts_with("templates/")) __builtin_trap();
}

}  // namespace fuzz
