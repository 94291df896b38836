#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderDevice.h"

namespace engine {
namespace {
// The loaders are there for anyone who includes a texture, with or without a renderer.
const bool gLoadersInstalled = (RenderAssets::InstallLoaders(), true);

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

void Premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}
}  // namespace

Texture::Texture(int width, int height, TextureSettings settings)
    : width_(width), height_(height), settings_(settings) {
    (void)gLoadersInstalled;
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, TextureSettings settings) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Write("Texture::FromPixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");
        return nullptr;
    }
    FlipRows(rgba, width, height);
    if (settings.premultiply) Premultiply(rgba);
    std::shared_ptr<Texture> t(new Texture(width, height, settings));
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file, TextureSettings settings) {
    Picture picture;
    std::string error;
    if (!ReadPicture(file, picture, error)) {
        Log::Write("Cannot read picture " + file.string() + ": " + error);
        return nullptr;
    }
    auto t = FromPixels(picture.width, picture.height, std::move(picture.rgba), settings);
    if (t) t->SetName(file.stem().string());
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = FromPixels(1, 1, {255, 255, 255, 255});
        t->SetName("White");
        return t;
    }();
    return white;
}

void Texture::SetRepeat(bool repeat) {
    if (settings_.repeat == repeat) return;
    settings_.repeat = repeat;
    ForgetDeviceCopy();
}

void Texture::SetSmooth(bool smooth) {
    if (settings_.smooth == smooth) return;
    settings_.smooth = smooth;
    ForgetDeviceCopy();
}

void Texture::ForgetDeviceCopy() const {
    handle_.reset();
    handleDevice_ = 0;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

DeviceTexture* Texture::Resolve(RenderDevice& device) const {
    if (handle_ && handleDevice_ == device.serial()) return handle_.get();
    TextureUpload upload;
    upload.width = width_;
    upload.height = height_;
    upload.rgba = pixels_.data();
    upload.repeat = settings_.repeat;
    upload.smooth = settings_.smooth;
    handle_ = device.CreateTexture(upload);
    handleDevice_ = handle_ ? device.serial() : 0;
    return handle_.get();
}

}  // namespace engine
