#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A picture as RGBA bytes, top row first (as in the file).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Turns the rows upside down (a picture file starts at the top, the GPU at the bottom).
void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
// Colour × alpha, which keeps soft edges free of dark fringes when drawn.
void PremultiplyAlpha(std::vector<uint8_t>& rgba);

// False with the reason in `error` when the file is missing or not a picture.
bool ReadPicture(const std::filesystem::path& file, Picture& out, std::string& error);
// The size from the file's header, without decoding its pixels.
bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string& error);
// Replaced atomically (AtomicFile.h): false, the old file left as it was, when any step fails.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace engine
