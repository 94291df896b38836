// Every template and every scene the game ships builds without a content error, so a content edit
// (a pedal moved, a truck retuned) that breaks a file is caught here and not by a child.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/SceneCatalog.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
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
