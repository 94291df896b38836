#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct ComponentTypeInfo;

// One value set in a file: where it was written (for errors) and where the object paths in it
// resolve. `scope` counts the parents from the object the value sits on up to the root of the
// template that wrote it; kSceneScope means the top-level objects of the scene being built.
// Counting parents keeps the meaning when a template is used as the base of another or placed as
// an instance deeper in a tree.
struct Setting {
    static constexpr int kSceneScope = -1;
    nlohmann::json value;
    std::string file;
    int scope = kSceneScope;
};

struct ComposedComponent {
    const ComponentTypeInfo* info = nullptr;
    std::map<std::string, Setting> settings;  // by field name; applied in this (sorted) order
};

// An object as its files describe it once bases, instances and overrides are put together.
struct ComposedObject {
    std::string name;
    std::map<std::string, Setting> own;  // tag, active, position, rotation, scale, keepOnLoad
    std::vector<ComposedComponent> components;
    std::vector<ComposedObject> children;
};

// A template under content/templates/: one object, or several top-level objects that a scene (or
// another template of several) builds on.
struct ComposedTemplate {
    std::string path;
    bool severalObjects = false;
    std::vector<ComposedObject> roots;
};

}  // namespace engine
