/*
 * Looks resources up by type and path together: first in the cache, then among the remembered
 * misses, and only then through the loader registered for the type. A success is kept as a
 * type-erased shared pointer; a failure is remembered, so the loader is not asked again for that
 * pair until the misses are forgotten. The cache's own reference is the baseline by which unused
 * entries are recognised.
 */
#include "platform/services/Resources.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {
// The type is part of the key, so one path can hold a separate resource for each type it is loaded
// as.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}
// Paths already found missing: said once, not at every lookup (a template used many times).
std::set<std::pair<std::type_index, std::string>>& Misses() {
    static std::set<std::pair<std::type_index, std::string>> misses;
    return misses;
}
}  // namespace

void Resources::ForgetMisses() { Misses().clear(); }

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Resources::Loaders() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    return loaders;
}

bool Resources::IsContentPath(std::string_view path) {
    // The explicit length 2 keeps the NUL in the search set; taken as a plain C string the literal
    // would end at it.
    if (path.empty() || path.size() > 1024 || path.front() == '/' || path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return false;
    // For "a/b" the parts are "a" (start 0, end 1) and "b" (start 2, end 3), then start 4 ends the
    // loop. The <= matters for "a/": start 2 equals the size, giving an empty last part that is
    // refused.
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    if (Misses().contains(key)) return nullptr;
    if (!IsContentPath(path)) {
        Log::Write("Resource path '" + path + "' would lead out of the content folder: not loaded");
        Misses().insert(key);
        return nullptr;
    }
    auto loader = Loaders().find(type);
    std::shared_ptr<void> loaded = loader != Loaders().end() ? loader->second(path) : nullptr;
    // A type without a loader ends here too, exactly like a loader that found nothing.
    if (!loaded) {
        Log::Write("Resource not found: " + path);
        Misses().insert(key);
        return nullptr;
    }
    Cache()[key] = loaded;
    return loaded;
}

size_t Resources::UnloadUnusedAssets() {
    // A released resource may have been the last holder of another (a picture of its texture),
    // so release again until a round frees nothing.
    size_t released = 0;
    for (;;) {
        std::vector<std::shared_ptr<void>> unused;
        std::erase_if(Cache(), [&](auto& entry) {
            // A count of 1 means the cache is the sole holder. If a picture alone holds a texture,
            // round one frees the picture, round two the texture, and round three finds nothing
            // and returns 2.
            if (entry.second.use_count() != 1) return false;
            unused.push_back(std::move(entry.second));
            return true;
        });
        if (unused.empty()) return released;
        released += unused.size();
        unused.clear();  // freed here, after the cache is consistent again
    }
}

size_t Resources::cachedCount() { return Cache().size(); }
void Resources::Clear() {
    Cache().clear();
    Misses().clear();
}

}  // namespace engine
