/*
 * Takes the set-up out of small level tests: the constructor resets shared services and prepares
 * content, Build turns JSON into objects, and Frames steps them.
 */
#pragma once
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/ServiceState.h"

// A world with physics, the game's component types and content, for scenes written inline.
struct LevelWorld {
    engine::World world;
    // Declared after the world it refers to, so it is destroyed first.
    engine::PhysicsWorld physics{world};
    static constexpr float kFrame = 1.0f / 60.0f;

    LevelWorld() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::ResetServices();
        engine::Screen::SetSize(1280, 720);
        PrepareGameContent();
        world.AddSystem(physics);
    }
    // Services outlive the world, so they are reset again for the next test.
    ~LevelWorld() { engine::ResetServices(); }
    void Build(const char* sceneJson) {
        engine::ContentLoader::BuildScene(world, nlohmann::json::parse(sceneJson), "Test.json");
    }
    void Frames(int n) { world.RunFrames(n, kFrame); }
};
