#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/LevelMap.h"

// A writer of the [MS-NRBF] stream for the progress record `UserData`, record for record and byte for
// byte what the .NET runtime's BinaryFormatter writes for the same record (the fixtures show it):
// the class `UserData` of "Assembly-CSharp", its Dictionary<string, int[]> with the default string
// comparer, one KeyValuePair per theme in map order, then each theme's Int32 array.
namespace nrbf {

// Writes one whole stream. Throws std::invalid_argument when a theme name is not UTF-8 and
// std::length_error past nrbf::kMaxStreamBytes: it never writes what the reader would refuse.
std::string WriteUserData(const LevelMap& levels);

// The bookkeeping the runtime's dictionary writes for a map filled by adding `count` keys one at a
// time: "Version" counts the additions, "HashSize" is the size of its bucket table (0 while empty,
// then 3, growing to the next prime of the runtime's table at least twice the count when full).
std::int32_t DictionaryVersion(std::size_t count);
std::int32_t DictionaryHashSize(std::size_t count);

}  // namespace nrbf
