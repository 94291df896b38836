#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ComposedObject.h"

namespace engine {

// Puts descriptions together: follows a template's "base" and the templates placed as instances,
// and applies their overrides, checking that every name in them (object path, component, field)
// exists. Values are only read later, when the objects are built. Throws ContentError naming the
// file, the object path and the field.
namespace composer {

// A template file's content; `path` is its path under templates/ ("MonsterTrucks/MonsterTruck1").
ComposedTemplate ComposeTemplate(const nlohmann::json& content, const std::string& path);

// A scene file's content: its base template's objects with the overrides, then its own objects.
std::vector<ComposedObject> ComposeScene(const nlohmann::json& scene, const std::string& file);

// The composed template at `path` (cached); null when there is no such file.
std::shared_ptr<const ComposedTemplate> LoadTemplate(const std::string& path);

// Where templates are read from: <content root>/templates/<path>.json.
std::string TemplateLabel(const std::string& path);

}  // namespace composer
}  // namespace engine
