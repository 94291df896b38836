/*
 * Moves whole files in and out of strings for the progress tests and builds the maps they compare
 * with. Fixture reads a recorded stream through ReadBytes, while Desert3 and Multi build the
 * matching records through Map, so a test can check either direction against the other.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "progress/LevelMap.h"
#include "support/TempDir.h"

namespace progress_test {

// A file that cannot be opened yields an empty string, not an error.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
inline std::string Fixture(const std::string& name) {
    std::filesystem::path path = std::filesystem::path(BONERALLY_FIXTURES_DIR) / "progress" / name;
    // Names the absent path in the failure; the test still continues, with empty bytes.
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return ReadBytes(path);
}

using test_support::TempDir;

// A map made by adding the themes in the order given.
inline LevelMap Map(std::initializer_list<std::pair<std::string, LevelFlags>> themes) {
    LevelMap map;
    for (const auto& [theme, flags] : themes) map.Add(theme) = flags;
    return map;
}

// The records the fixtures hold (see tests/fixtures/progress/README.md).
inline LevelMap Desert3() { return Map({{"Desert", {0, 0, 0, 1, 0, 0, 0, 0, 0}}}); }
inline LevelMap Multi() {
    return Map({{"Usa", {1, 1, 1, 0, 0, 0, 0, 0, 0}},
                {"Desert", {0, 0, 0, 1, 0, 0, 0, 0, 0}},
                {"Russia", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                {"GreatWall", {1, 1, 1, 1, 1, 1, 1, 1, 1}}});
}

}  // namespace progress_test
