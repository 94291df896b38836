#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class DeviceTexture;
class RenderDevice;

struct TextureSettings {
    bool repeat = false;      // wraps around (terrain fill, noise) instead of clamping at the edge
    bool smooth = true;       // bilinear filtering; false keeps hard pixel edges
    bool premultiply = true;  // stores colour × alpha, which keeps soft edges free of dark fringes
};

// A picture the GPU samples. The pixels stay in memory, bottom row first, so the texture can be
// uploaded again to a new device (a phone drops the GL context when the app goes to the background).
//
// Resources::Load<Texture>("trucks/MonsterTruck1_normal") reads <assets>/art/<path>.png.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `rgba` holds width × height pixels with straight alpha, top row first as in a picture file.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               TextureSettings settings = {});
    // Null, with one log line, when the file is missing or unreadable.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file, TextureSettings settings = {});
    // One opaque white pixel: what a coloured rectangle samples.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const TextureSettings& settings() const { return settings_; }
    void SetRepeat(bool repeat);
    void SetSmooth(bool smooth);

    // The stored colour at (x, y), y from the bottom, with alpha as stored (premultiplied unless
    // the settings said otherwise). Black outside the picture.
    Color GetPixel(int x, int y) const;

    // The device's copy, made (again) when the device differs from the last one asked.
    virtual DeviceTexture* Resolve(RenderDevice& device) const;

protected:
    Texture(int width, int height, TextureSettings settings);
    void ForgetDeviceCopy() const;

    int width_;
    int height_;
    TextureSettings settings_;
    std::string name_;

private:
    std::vector<uint8_t> pixels_;  // bottom row first
    mutable std::unique_ptr<DeviceTexture> handle_;
    mutable uint64_t handleDevice_ = 0;
};

}  // namespace engine
