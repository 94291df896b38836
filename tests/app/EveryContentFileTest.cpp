// Every template and every scene the game ships builds without a content error, so a content edit
// (a pedal moved, a truck retuned) that breaks a file is caught here and not by a child.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/Game.h"
#include "app/SceneCatalog.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Sprite.h"
#include "platform/services/Resources.h"
#include "platform/services/ServiceState.h"

using namespace engine;

TEST(EveryContentFileTest, EveryTemplateAndSceneBuilds) {
    Log::SetEcho(false);
    ResetServices();
    Screen::SetSize(1280, 720);
    PrepareGameContent();
    const auto root = ContentLoader::contentRoot() / "templates";
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        World world;
        PhysicsWorld physics(world);
        try {
            // A scene on the template as its base builds a template of one object or of several.
            ContentLoader::BuildScene(world, nlohmann::json{{"base", path}}, path);
            EXPECT_FALSE(world.objects().empty()) << path;
            ++templates;
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(templates, 17);

    SceneCatalog catalog = ReadSceneCatalog(ContentLoader::contentRoot());
    for (const SceneEntry& scene : catalog.scenes) {
        World world;
        PhysicsWorld physics(world);
        world.scenes().SetBuildScenes(catalog.scenes);
        try {
            world.scenes().LoadSceneNow(scene.name);
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_FALSE(world.objects().empty()) << scene.name;
    }
    ResetServices();
}

namespace {
// Every picture a content file names: "sprite", "wheelSprite", "carSprites" and the like, at any depth.
void CollectPictures(const nlohmann::json& j, const std::string& key, std::set<std::string>& names) {
    const bool named = key.size() >= 6 && (key.ends_with("prite") || key.ends_with("prites"));
    if (j.is_string() && named) names.insert(j.get<std::string>());
    if (j.is_array())
        for (const auto& item : j) CollectPictures(item, key, names);
    if (j.is_object())
        for (const auto& [k, v] : j.items()) CollectPictures(v, k, names);
}
}  // namespace

// A picture a file names but the build does not have is one log line and an empty square where a
// child expects a coin or a truck: every name must resolve.
TEST(EveryContentFileTest, EveryPictureNamedIsInTheBuild) {
    Log::SetEcho(false);
    PrepareGameContent();
    std::map<std::string, std::string> named;  // picture, the first file naming it
    for (const char* folder : {"templates", "scenes", "levels", "animations"}) {
        const auto root = ContentLoader::contentRoot() / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".json") continue;
            std::set<std::string> names;
            CollectPictures(ContentLoader::ReadJsonFile(entry.path()), "", names);
            for (const auto& name : names) named.emplace(name, std::filesystem::relative(entry.path(), ContentLoader::contentRoot()).string());
        }
    }
    EXPECT_GT(named.size(), 100u);
    for (const auto& [picture, file] : named) {
        if (!picture.empty()) {
            EXPECT_NE(Resources::Load<Sprite>(picture), nullptr) << file << " names the picture '" << picture << "'";
        }
    }
}
