#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "level/LevelWorld.h"
#include "platform/physics/Collider2D.h"

// The level tests' world (physics, the game's component types and templates), for zones built from
// JSON written in the test. Their contacts are given by hand (a zone's contact callbacks called
// with a collider of the kind the test needs), or come from the physics where the test says so.
struct ZoneWorld : LevelWorld {
    void Build(const nlohmann::json& objects) {
        engine::ContentLoader::BuildScene(world, nlohmann::json{{"objects", objects}}, "ZoneTest.json");
    }
    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* o = world.Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Object(name).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + name);
        return *c;
    }
    engine::Collider2D& ColliderOf(const std::string& name) { return Get<engine::Collider2D>(name); }
};

// An object far from every zone with a trigger box (a coin sensor) or a wheel: a circle on a body
// of its own with the truck's gravity scale and no drag.
inline nlohmann::json Sensor(const std::string& name, const std::string& tag) {
    return {{"name", name}, {"tag", tag}, {"position", {-500, 50}},
            {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}}}}};
}
inline nlohmann::json Wheel(const std::string& name, nlohmann::json position = {-500, 80}) {
    return {{"name", name}, {"tag", "Wheel"}, {"position", position},
            {"components", {{{"type", "Rigidbody2D"}, {"gravityScale", 1.75}, {"drag", 0}},
                            {{"type", "CircleCollider2D"}, {"radius", 0.6}}}}};
}
