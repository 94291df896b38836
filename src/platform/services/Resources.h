#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

// Resources by path ("MonsterTrucks/MonsterTruck1", "ThemeBackgrounds/Usa"). The layer that owns a
// resource type registers its loader; loaded resources are cached until released as unused.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    template <class T>
    static void SetLoader(Loader<T> loader) {
        ForgetMisses();  // a new loader may find what the old one did not
        Loaders()[typeid(T)] = [loader](const std::string& p) -> std::shared_ptr<void> {
            return std::const_pointer_cast<std::remove_const_t<T>>(loader(p));
        };
    }

    // nullptr when nothing is found at the path, or the path would lead out of the content folder
    // (see IsContentPath); the first such lookup of a path writes one log line.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Drops every cached resource nobody else holds, and then those that only the dropped ones
    // held (a texture of a dropped picture); returns how many went. What is still in use stays.
    static size_t UnloadUnusedAssets();
    // A path that stays inside the content folder: relative, its parts separated by single "/",
    // none of them "." or "..", and no backslash or NUL (names come from content and from stored
    // preferences, which anyone may edit).
    static bool IsContentPath(std::string_view path);
    static size_t cachedCount();
    static void Clear();
    static void ForgetMisses();

private:
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders();
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
};

}  // namespace engine
