#include "platform/render/Renderer.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/BatchedSprites.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/PngFile.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenPass.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderStages.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiPainter.h"

namespace engine {

Renderer::Renderer(World& world, RenderDevice& device)
    : world_(world),
      device_(device),
      frame_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())),
      ping_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())),
      pong_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())) {
    RenderAssets::InstallLoaders();
    device_.MakeCurrent();
    world_.AddSystem(*this);
}

Renderer::~Renderer() { world_.RemoveSystem(*this); }

void Renderer::KeepScreenInStep() {
    int w = 0, h = 0;
    if (device_.SurfaceSize(w, h)) Screen::SetSize(w, h);
}

void Renderer::PollInput() { KeepScreenInStep(); }

void Renderer::Draw() {
    device_.MakeCurrent();
    KeepScreenInStep();
    stats_ = {};
    int drawCallsBefore = device_.stats().drawCalls;
    int w = Screen::width(), h = Screen::height();
    for (auto* t : {frame_.get(), ping_.get(), pong_.get()}) t->Resize(w, h);

    device_.BindTarget(frame_->Target(device_), w, h);
    device_.Clear({0, 0, 0, 1});
    for (Camera* camera : Camera::AllCameras(world_)) DrawCamera(*camera);
    DrawUi();
    Present();

    stats_.drawCalls = device_.stats().drawCalls - drawCallsBefore;
    ++frames_;
}

void Renderer::DrawCamera(Camera& camera) {
    ++stats_.cameras;
    std::vector<ScreenPass*> passes;
    for (ScreenPass* p : camera.gameObject().GetComponents<ScreenPass>())
        if (p->isActiveAndEnabled() && !p->destroyPending()) passes.push_back(p);

    // Without passes the camera draws straight into the screen's picture; with them it starts
    // from its background, or from what the cameras before it drew.
    bool direct = passes.empty();
    RenderTexture& target = direct ? *frame_ : *ping_;
    if (camera.clearFlags == CameraClear::SolidColor) {
        device_.BindTarget(target.Target(device_), target.width(), target.height());
        Color c = camera.backgroundColor;
        device_.Clear({c.r * c.a, c.g * c.a, c.b * c.a, c.a});
    } else if (!direct) {
        Graphics::Blit(*frame_, target);
    }
    DrawSprites(camera, target);
    if (direct) return;

    RenderTexture* source = ping_.get();
    RenderTexture* destination = pong_.get();
    for (ScreenPass* pass : passes) {
        uint64_t before = destination->writeCount();
        try {
            pass->OnRenderImage(*source, *destination);
        } catch (const std::exception& e) {
            Log::Write("Error in OnRenderImage on '" + pass->gameObject().name() + "': " + e.what());
        }
        ++stats_.passes;
        if (destination->writeCount() == before) {
            ++stats_.passesThrough;
            Graphics::Blit(*source, *destination);
        }
        std::swap(source, destination);
    }
    Graphics::Blit(*source, *frame_);
}

void Renderer::DrawSprites(Camera& camera, RenderTexture& target) {
    // Sprites and batched emitters sort together; an item is one or the other.
    struct Item {
        SpriteRenderer* sprite;
        BatchedSprites* batched;
        int sortingOrder;
        float z;
        size_t order;
    };
    std::vector<Item> items;
    Vector2 seenMin, seenMax;
    auto seen = [&](const Bounds& b) {
        camera.VisibleRect(seenMin, seenMax, b.center.z);
        return !(b.max().x < seenMin.x || b.min().x > seenMax.x || b.max().y < seenMin.y || b.min().y > seenMax.y);
    };
    const bool pictures = device_.drawsPictures();
    size_t order = 0;
    for (const auto& c : world_.allComponents()) {
        if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
        if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
            if (!r->sprite || !r->sprite->texture() || !seen(r->bounds())) continue;
            items.push_back({r, nullptr, r->sortingOrder, r->transform().position().z, order++});
        } else if (auto* b = dynamic_cast<BatchedSprites*>(c.get())) {
            size_t quads = b->quadCount();
            if (quads == 0) continue;
            ++stats_.batches;
            stats_.batchedQuads += static_cast<int>(quads);
            // Without pictures an emitter costs its count only: no corners, no culling.
            if (!pictures || !seen(b->bounds())) continue;
            items.push_back({nullptr, b, b->sortingOrder, b->transform().position().z, order++});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;  // far first
        return a.order < b.order;
    });

    DeviceProgram* program = BuiltinShaders::Sprite()->Program(device_);
    if (!program) return;
    device_.BindTarget(target.Target(device_), target.width(), target.height());
    QuadBatch batch;
    batch.Begin(device_, program, {ShaderValue::OfMatrix(kMatrixUniform, camera.viewProjectionMatrix())});
    for (const Item& item : items) {
        if (item.batched) {
            batchCorners_.clear();
            item.batched->AppendQuads(batchCorners_);
            const Texture* texture = item.batched->texture();
            batch.SetBlend(item.batched->blend);
            batch.Add(texture ? *texture : *Texture::White(), batchCorners_.data(), batchCorners_.size() / 4);
            batch.SetBlend(BlendMode::Premultiplied);
            continue;
        }
        SpriteRenderer& r = *item.sprite;
        const Texture& texture = *r.sprite->texture();
        r.ForEachQuad([&](const Vector3 corners[4], float u0, float v0, float u1, float v1) {
            const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            Vertex quad[4];
            for (int i = 0; i < 4; ++i) {
                quad[i].x = corners[i].x, quad[i].y = corners[i].y, quad[i].z = corners[i].z;
                quad[i].u = uv[i][0], quad[i].v = uv[i][1];
                PremultipliedBytes(r.color, quad[i]);
            }
            batch.Add(texture, quad);
        });
        ++stats_.sprites;
    }
    batch.End();
    target.MarkWritten();
}

void Renderer::DrawUi() {
    device_.BindTarget(frame_->Target(device_), frame_->width(), frame_->height());
    stats_.uiElements = UiPainter::DrawWorld(world_, device_, frame_->width(), frame_->height(), &uiShown_);
}

void Renderer::Present() {
    int w = 0, h = 0;
    if (!device_.SurfaceSize(w, h)) return;  // offscreen: the picture is the result
    DeviceProgram* program = BuiltinShaders::Copy()->Program(device_);
    if (!program) return;
    device_.BindTarget(nullptr, w, h);
    std::vector<ShaderValue> values{ShaderValue::OfMatrix(kMatrixUniform, Matrix4::Identity())};
    QuadBatch batch;
    batch.Begin(device_, program, std::move(values), BlendMode::Opaque);
    Vertex quad[4];
    const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i][0], corners[i][1], 0, corners[i][2], corners[i][3], 255, 255, 255, 255};
    batch.Add(*frame_, quad);
    batch.End();
    device_.Swap();
}

bool Renderer::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const {
    if (frames_ == 0 || !device_.drawsPictures()) return false;
    return frame_->ReadPixels(x, y, width, height, rgba);
}

Color Renderer::ReadPixel(int x, int y) const {
    std::vector<uint8_t> p;
    if (!ReadPixels(x, y, 1, 1, p)) return {0, 0, 0, 0};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::Screenshot(const std::filesystem::path& file) {
    Picture picture;
    picture.width = frame_->width();
    picture.height = frame_->height();
    std::vector<uint8_t> rows;
    if (!ReadPixels(0, 0, picture.width, picture.height, rows)) {
        Log::Write("No screenshot written to " + file.string() + ": " +
                   (frames_ == 0 ? "no frame was drawn" : "this run draws no pictures (" + std::string(device_.name()) + " device)"));
        return false;
    }
    // GL rows come bottom first; a picture file starts at the top. The screen shows no alpha.
    size_t row = static_cast<size_t>(picture.width) * 4;
    picture.rgba.resize(rows.size());
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(rows.data() + row * (picture.height - 1 - y), row, picture.rgba.data() + row * y);
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    std::string error;
    if (!WritePng(file, picture, error)) {
        Log::Write("No screenshot written: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
