#pragma once
#include <array>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The nine level flags of one theme: element i is 1 once level i + 1 has been passed.
using LevelFlags = std::array<std::int32_t, 9>;

// The progress map: theme name -> level flags, kept in the order in which themes were first added
// (the order the .NET dictionary enumerates and writes them in). Entries are never removed.
class LevelMap {
public:
    using Entry = std::pair<std::string, LevelFlags>;

    const LevelFlags* Find(std::string_view theme) const {
        for (const auto& e : entries_)
            if (e.first == theme) return &e.second;
        return nullptr;
    }
    LevelFlags* Find(std::string_view theme) {
        return const_cast<LevelFlags*>(static_cast<const LevelMap*>(this)->Find(theme));
    }
    // Appends a theme with nine zeros; the theme must not be present yet.
    LevelFlags& Add(std::string theme) { return entries_.emplace_back(std::move(theme), LevelFlags{}).second; }
    LevelFlags& GetOrAdd(std::string_view theme) {
        if (LevelFlags* f = Find(theme)) return *f;
        return Add(std::string(theme));
    }

    // Steps 1 and 2 of UnlockLevel: adds the theme when absent and sets the flag of level index
    // `levelIndex` to 1. Throws std::out_of_range, changing nothing, when the index is not 0 to 8.
    void SetPassed(std::string_view theme, int levelIndex) {
        CheckIndex(levelIndex);
        GetOrAdd(theme)[static_cast<std::size_t>(levelIndex)] = 1;
    }
    // Adds every level `other` has passed (and every theme it has, after those already here): levels
    // only ever go from not passed to passed, so this loses nothing of either map.
    void MergeFrom(const LevelMap& other) {
        for (const auto& [theme, flags] : other.entries()) {
            LevelFlags& mine = GetOrAdd(theme);
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (flags[i] == 1) mine[i] = 1;
        }
    }
    static void CheckIndex(int levelIndex) {
        if (levelIndex < 0 || levelIndex >= 9)
            throw std::out_of_range("level index " + std::to_string(levelIndex) + " is outside 0 to 8");
    }

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool operator==(const LevelMap&) const = default;

private:
    std::vector<Entry> entries_;
};
