/*
 * Turns JSON under the content root into live objects or reusable prefabs. A file passes through a
 * path check, a size-limited read and a depth-limited parse, then is composed and handed to the
 * builder. Scenes go straight into the world, while templates become prefabs that keep their
 * composed description and build from it on demand. Template lookups go through Resources, so the
 * loaders must be installed before the first one. The content root is the one piece of state
 * shared here.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <iterator>

#include "platform/content/Composer.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/World.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {

// Made on first use, so it is ready however early another static asks for it. The default is
// relative, so it depends on the working directory.
std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

class TemplatePrefab : public Prefab {
public:
    explicit TemplatePrefab(std::shared_ptr<const ComposedTemplate> composed) : composed_(std::move(composed)) {}
    const std::string& path() const override { return composed_->path; }
    GameObject* Build(World& world, Transform* parent) const override {
        World::Batch batch(world);
        // The description is passed twice, as the roots to build and as the owner the builder
        // keeps, so built objects can outlive this prefab. Taking the front relies on
        // OneObjectPrefab having turned away templates of several objects.
        return ObjectBuilder(world, composed_).Build(composed_->roots, parent).front();
    }

private:
    std::shared_ptr<const ComposedTemplate> composed_;
};

std::shared_ptr<Prefab> OneObjectPrefab(std::shared_ptr<const ComposedTemplate> composed) {
    if (composed->severalObjects)
        throw ContentError(composer::TemplateLabel(composed->path) +
                           ": holds several objects: a scene builds on it with \"base\", it cannot be placed as one object");
    return std::make_shared<TemplatePrefab>(std::move(composed));
}

std::filesystem::path TemplateFile(const std::string& path) { return ContentLoader::ContentFile("templates", path, ".json"); }

}  // namespace

void ContentLoader::SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& ContentLoader::contentRoot() { return Root(); }

std::filesystem::path ContentLoader::ContentFile(std::string_view folder, const std::string& path, std::string_view extension) {
    if (!Resources::IsContentPath(path)) return {};
    std::filesystem::path file = Root() / folder / (path + std::string(extension));
    return InsideFolder(Root(), file) ? file : std::filesystem::path();
}

bool ContentLoader::InsideFolder(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path top = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;  // a circle of links, or a part that cannot be looked at
    const auto [inTop, inFile] = std::mismatch(top.begin(), top.end(), resolved.begin(), resolved.end());
    // Compares whole path parts, not characters: with root /a/content, /a/content/x.json uses up
    // every part of the root and passes, while /a/content2/x.json stops at "content" and fails.
    return inTop == top.end() || (std::next(inTop) == top.end() && inTop->empty());  // "top/" ends in an empty part
}

nlohmann::json ContentLoader::ReadJsonFile(const std::filesystem::path& file) {
    // Asks for one byte past the limit so that an oversized file shows: 16777216 bytes pass, and a
    // 16777217th gives it away without reading the rest.
    FileContents contents = ReadFileContents(file, limits::kLargestFile + 1);
    if (contents.state == FileContents::State::Missing) throw ContentError(file.string() + ": no such file");
    if (contents.state == FileContents::State::Unreadable) throw ContentError(file.string() + ": " + contents.error);
    if (contents.bytes.size() > limits::kLargestFile)
        throw ContentError(file.string() + ": larger than " + std::to_string(limits::kLargestFile >> 20) + " MB, too large for a content file");
    return ParseJson(contents.bytes, file.string());
}

nlohmann::json ContentLoader::ParseJson(std::string_view text, const std::string& label) {
    // The parser itself needs no stack for nesting, but copying and printing a value do.
    bool tooDeep = false;
    // Returning false only makes the parser drop values and carry on, so the flag has to take the
    // refusal out to the check after parsing.
    auto refuseDeep = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > limits::kJsonNesting) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, refuseDeep);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past a double
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
    if (tooDeep)
        throw ContentError(label + ": lists and objects nest more than " + std::to_string(limits::kJsonNesting) + " deep");
    return j;
}

void ContentLoader::BuildScene(World& world, const std::filesystem::path& file) {
    BuildScene(world, ReadJsonFile(file), file.filename().string());
}

void ContentLoader::BuildScene(World& world, const nlohmann::json& scene, const std::string& label) {
    // Composed before the batch opens, so a faulty description throws before any object is made.
    // Shared ownership keeps the descriptions alive for the built objects after this function
    // returns.
    auto roots = std::make_shared<const std::vector<ComposedObject>>(composer::ComposeScene(scene, label));
    World::Batch batch(world);
    ObjectBuilder(world, roots).Build(*roots, nullptr);
}

std::shared_ptr<Prefab> ContentLoader::TemplateFromJson(const nlohmann::json& object, std::string path) {
    // Composes anew on each call and does not register the result under its path.
    return OneObjectPrefab(std::make_shared<ComposedTemplate>(composer::ComposeTemplate(object, path)));
}

std::shared_ptr<Prefab> ContentLoader::LoadTemplate(const std::string& path) { return Resources::Load<Prefab>(path); }

void ContentLoader::InstallResourceLoaders() {
    Resources::SetLoader<const ComposedTemplate>([](const std::string& path) -> std::shared_ptr<const ComposedTemplate> {
        auto file = TemplateFile(path);
        std::error_code ec;
        // With an error code, a path that cannot be examined counts as absent instead of throwing
        // a filesystem error.
        if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
        return std::make_shared<ComposedTemplate>(composer::ComposeTemplate(ReadJsonFile(file), path));
    });
    Resources::SetLoader<Prefab>([](const std::string& path) -> std::shared_ptr<Prefab> {
        // Only a file that is there: a missing one is logged once, by this lookup.
        auto file = TemplateFile(path);
        std::error_code ec;
        if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
        // Goes through the composed-template cache, so a template used both as a base and as a
        // prefab shares one description.
        auto composed = composer::LoadTemplate(path);
        return composed ? OneObjectPrefab(std::move(composed)) : nullptr;
    });
}

}  // namespace engine
