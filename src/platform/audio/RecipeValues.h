#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reading the values of a recipe line. Each throws ValueError with a message meant for
// the person writing the recipe; the parser adds the file and line.
struct ValueError {
    std::string message;
};

float ReadNumber(std::string_view key, std::string_view value, float min, float max);
int ReadCount(std::string_view key, std::string_view value, int min, int max);
// "C4+E4+G4" or "440": one frequency per note.
std::vector<float> ReadChord(std::string_view key, std::string_view value);
// "rate:depth" and similar pairs.
std::pair<float, float> ReadPair(std::string_view key, std::string_view value, float maxFirst, float maxSecond);
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace engine
