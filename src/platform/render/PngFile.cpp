/*
 * Moves pictures between files and plain RGBA bytes: stb_image decodes, stb_image_write encodes,
 * and two in-place helpers turn the bytes into what a GPU upload takes. Reading neither flips nor
 * premultiplies, so a caller that needs bottom-row-first, premultiplied pixels runs FlipRows and
 * PremultiplyAlpha on the result itself. Failures come back as false with a short reason in
 * `error`.
 */
#include "platform/render/PngFile.h"

#include <cstring>
#include <system_error>

#include "platform/services/AtomicFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Swaps rows from the outer edges inwards through one spare row; with an odd height the middle row
// stays put. `rgba` must hold at least width * height * 4 bytes.
void FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * y;
        uint8_t* b = rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// The added 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Applying it
// twice would darken soft pixels again.
void PremultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

bool ReadPicture(const std::filesystem::path& file, Picture& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which the byte
    // count below relies on.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string& error) {
    int channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "empty picture";
        return false;
    }
    // Made whole in memory, then written as every file of the game is: a disk that fills up, or a
    // device in the file's place, is a failure said, never a picture cut short.
    std::string bytes;
    // stb may hand over the PNG in several chunks, so each is appended.
    auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size)); };
    if (!stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
        error = "cannot make the picture for " + file.string();
        return false;
    }
    return WriteFileAtomically(file, bytes, &error);
}

}  // namespace engine
