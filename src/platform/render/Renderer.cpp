#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/BatchedSprites.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/NullDevice.h"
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
namespace {

// The camera's live passes in the order they were added to it; the world's few passes are walked
// rather than the camera's components cast one by one.
std::vector<ScreenPass*> ActivePasses(const World& world, const Camera& camera) {
    std::vector<ScreenPass*> passes;
    for (ScreenPass* p : world.ComponentsOfType<ScreenPass>())
        if (&p->gameObject() == &camera.gameObject() && p->isActiveAndEnabled() && !p->destroyPending()) passes.push_back(p);
    return passes;
}

// Runs one pass; one that throws is logged and the picture goes on as it was.
void RunPass(ScreenPass& pass, RenderTexture& source, RenderTexture& destination, FrameStats& stats) {
    uint64_t before = destination.writeCount();
    try {
        pass.OnRenderImage(source, destination);
    } catch (const std::exception& e) {
        Log::Write("Error in OnRenderImage on '" + pass.gameObject().name() + "': " + e.what());
    }
    ++stats.passes;
    if (destination.writeCount() == before) ++stats.passesThrough;
}

bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.destroyPending(); }

}  // namespace

Renderer::Renderer(World& world, RenderDevice& device)
    : world_(world),
      device_(device),
      frame_(std::make_unique<RenderTexture>(Screen::width(), Screen::height(), true)),
      surface_(RenderTexture::DeviceSurface()),
      scene_(std::make_unique<RenderTexture>(Screen::width(), Screen::height(), true)),
      stepA_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())),
      stepB_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())),
      rulesSource_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())),
      rulesDestination_(std::make_unique<RenderTexture>(Screen::width(), Screen::height())) {
    RenderAssets::InstallLoaders();
    device_.MakeCurrent();
    world_.AddSystem(*this);
}

Renderer::~Renderer() {
    world_.RemoveSystem(*this);
    rulesDevice_.reset();
    device_.MakeCurrent();
}

void Renderer::KeepScreenInStep() {
    int w = 0, h = 0;
    if (device_.SurfaceSize(w, h)) Screen::SetSize(w, h);
}

void Renderer::PollInput() { KeepScreenInStep(); }

void Renderer::Draw() {
    device_.MakeCurrent();
    KeepScreenInStep();
    const bool pictures = device_.drawsPictures() && (drawEveryFrame_ || drawNext_);
    drawNext_ = false;
    ++frames_;
    if (pictures) {
        DrawPictures(true);
    } else {
        DrawRules();
    }
}

void Renderer::DrawRules() {
    stats_ = {};
    RenderDevice* rules = &device_;
    if (device_.drawsPictures()) {
        if (!rulesDevice_) rulesDevice_ = std::make_unique<NullDevice>();
        rules = rulesDevice_.get();
    }
    rules->MakeCurrent();
    for (Camera* camera : Camera::AllCameras(world_)) {
        ++stats_.cameras;
        std::vector<ScreenPass*> passes = ActivePasses(world_, *camera);
        if (passes.empty()) continue;
        rulesSource_->Resize(Screen::width(), Screen::height());
        rulesDestination_->Resize(Screen::width(), Screen::height());
        RenderTexture* source = rulesSource_.get();
        RenderTexture* destination = rulesDestination_.get();
        for (ScreenPass* pass : passes) {
            uint64_t before = destination->writeCount();
            RunPass(*pass, *source, *destination, stats_);
            if (destination->writeCount() != before) std::swap(source, destination);
        }
    }
    device_.MakeCurrent();
    for (BatchedSprites* b : world_.ComponentsOfType<BatchedSprites>()) {
        if (!Live(*b)) continue;
        if (size_t quads = b->quadCount()) {
            ++stats_.batches;
            stats_.batchedQuads += static_cast<int>(quads);
        }
    }
}

void Renderer::DrawPictures(bool show) {
    stats_ = {};
    stats_.drawn = true;
    pictureFrame_ = frames_;
    int drawCallsBefore = device_.stats().drawCalls;
    int w = Screen::width(), h = Screen::height();
    for (auto* t : {frame_.get(), surface_.get(), scene_.get(), stepA_.get(), stepB_.get()}) t->Resize(w, h);

    std::vector<Camera*> cameras = Camera::AllCameras(world_);
    // A window is drawn into straight, unless a later camera with passes must read what the ones
    // before it drew, or the picture is wanted: then the screen's picture is kept apart and copied.
    int sw = 0, sh = 0;
    bool straight = show && device_.SurfaceSize(sw, sh) && sw == w && sh == h && device_.SurfaceTarget();
    for (size_t i = 1; i < cameras.size() && straight; ++i)
        straight = cameras[i]->clearFlags != CameraClear::Nothing || ActivePasses(world_, *cameras[i]).empty();
    screen_ = straight ? surface_.get() : frame_.get();
    pictureInFrame_ = !straight;

    // A first camera that starts from its own colour covers the whole picture.
    if (cameras.empty() || cameras.front()->clearFlags == CameraClear::Nothing) {
        device_.BindTarget(screen_->Target(device_), w, h);
        device_.Clear({0, 0, 0, 1});
        ++stats_.clears;
    }
    for (Camera* camera : cameras) DrawCamera(*camera);
    DrawUi();
    if (show) Present();
    stats_.drawCalls = device_.stats().drawCalls - drawCallsBefore;
}

void Renderer::RunPasses(const std::vector<ScreenPass*>& passes, PassChain& chain) {
    for (ScreenPass* pass : passes) {
        RenderTexture* source = &chain.latest();
        RenderTexture* destination = stepA_.get();
        for (RenderTexture* t : {stepA_.get(), stepB_.get(), scene_.get()})
            if (t != source && t != &chain.base()) {
                destination = t;
                break;
            }
        RunPass(*pass, *source, *destination, stats_);
    }
}

void Renderer::DrawCamera(Camera& camera) {
    ++stats_.cameras;
    std::vector<ScreenPass*> passes = ActivePasses(world_, camera);
    const bool clear = camera.clearFlags == CameraClear::SolidColor;
    // Without passes the camera draws straight into the screen's picture.
    if (passes.empty()) {
        DrawSprites(camera, *screen_, clear);
        return;
    }
    // Passes that lay overlays over the picture (as they did last frame) run first: their overlays
    // need nothing of the picture, the camera then draws into the screen's picture and the
    // overlays are laid over it, all in one unbroken run of drawing into that picture.
    auto overlaid = std::find(overlayCameras_.begin(), overlayCameras_.end(), camera.serial());
    if (overlaid != overlayCameras_.end()) {
        const int passesBefore = stats_.passes, throughBefore = stats_.passesThrough;
        PassChain chain(device_, passes_, *screen_, *scene_, true);
        RunPasses(passes, chain);
        if (!chain.spoiled() && chain.PrepareOverlays()) {
            // A veil of one colour over a camera that covers the whole picture is drawn as the
            // camera draws, instead of over the whole picture after it.
            Color veil;
            const bool fold = clear && chain.UniformVeil(veil);
            if (DrawSprites(camera, *screen_, clear, fold ? &veil : nullptr) && fold) chain.VeilDrawn();
            stats_.passDraws += chain.Finish(*screen_);
            return;
        }
        // Not overlays this time: the passes run again, after the camera, as below.
        stats_.passes = passesBefore, stats_.passesThrough = throughBefore;
        overlayCameras_.erase(overlaid);
    }
    // Else the camera draws into a picture of its own, which its passes draw into the screen's.
    if (!clear) Graphics::Blit(*screen_, *scene_);  // it draws over what the cameras before it drew
    DrawSprites(camera, *scene_, clear);
    PassChain chain(device_, passes_, *scene_, *stepB_);
    RunPasses(passes, chain);
    stats_.passDraws += chain.Finish(*screen_);
    if (chain.overlaid()) overlayCameras_.push_back(camera.serial());
}

bool Renderer::DrawSprites(Camera& camera, RenderTexture& target, bool clear, const Color* veil) {
    // Sprites and batched emitters sort together; an item is one or the other.
    struct Item {
        SpriteRenderer* sprite;
        BatchedSprites* batched;
        int sortingOrder;
        float z;
        uint64_t order;
    };
    std::vector<Item> items;
    auto view = [&](float z) {
        ViewRect v;
        camera.VisibleRect(v.min, v.max, z);
        return v;
    };
    auto seen = [&](const Bounds& b) {
        Vector3 lo = b.min(), hi = b.max();
        return view(b.center.z).Overlaps({lo.x, lo.y}, {hi.x, hi.y});
    };
    for (SpriteRenderer* r : world_.ComponentsOfType<SpriteRenderer>()) {
        if (!Live(*r) || !r->sprite || !r->sprite->texture() || !seen(r->bounds())) continue;
        items.push_back({r, nullptr, r->sortingOrder, r->transform().position().z, r->serial()});
    }
    for (BatchedSprites* b : world_.ComponentsOfType<BatchedSprites>()) {
        if (!Live(*b)) continue;
        size_t quads = b->quadCount();
        if (quads == 0) continue;
        ++stats_.batches;
        stats_.batchedQuads += static_cast<int>(quads);
        if (!seen(b->bounds())) continue;
        items.push_back({nullptr, b, b->sortingOrder, b->transform().position().z, b->serial()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;  // far first
        return a.order < b.order;
    });

    // Opaque upright pictures drawn first (a backdrop's tiles) that together span the view leave
    // nothing of the clear colour to see: the clear is not needed.
    if (clear) {
        std::vector<std::pair<float, float>> spans;  // across the view, 0..1, of pictures that fill its height
        for (const Item& item : items) {
            Vector2 lo, hi;
            if (!item.sprite || !item.sprite->OpaqueRect(lo, hi)) break;
            ViewRect v = view(item.z);
            float w = v.max.x - v.min.x, h = v.max.y - v.min.y;
            if (w <= 0 || h <= 0) break;
            if ((lo.y - v.min.y) / h <= 0 && (hi.y - v.min.y) / h >= 1) spans.push_back({(lo.x - v.min.x) / w, (hi.x - v.min.x) / w});
        }
        std::sort(spans.begin(), spans.end());
        float reached = 0;
        for (auto [from, to] : spans)
            if (from <= reached) reached = std::max(reached, to);
        clear = reached < 1;
    }

    // What is drawn before an opaque drawing that hides the view below a height (the ground's
    // fill under the backdrop) leaves the rows it hides alone; a margin of two rows keeps every
    // pixel the hiding drawing may not quite reach.
    size_t hiderAt = items.size();
    int hiddenRows = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        float top = 0;
        const ViewRect v = view(items[i].z);
        if (!items[i].sprite || v.max.y <= v.min.y || !items[i].sprite->HidesViewBelow(v, top)) continue;
        hiderAt = i;
        hiddenRows = std::max(0, static_cast<int>(std::floor((top - v.min.y) / (v.max.y - v.min.y) * static_cast<float>(target.height()))) - 2);
        break;
    }

    const bool veiled = veil && BuiltinShaders::Sprite(true)->Program(device_) && BuiltinShaders::Copy(true)->Program(device_);
    device_.BindTarget(target.Target(device_), target.width(), target.height());
    if (clear) {
        const Color c = camera.backgroundColor;
        const Color p{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        device_.Clear(veiled ? Over(*veil, p) : p);
        ++stats_.clears;
    }
    target.MarkWritten();
    DeviceProgram* program = BuiltinShaders::Sprite(veiled)->Program(device_);
    if (!program) return false;
    // Opaque quads of untinted pictures (the backdrop, the ground's fill) need no colour: the
    // picture alone, one product and one interpolated colour less for every pixel they cover.
    DeviceProgram* untinted = BuiltinShaders::Copy(veiled)->Program(device_);
    if (!untinted) untinted = program;
    QuadBatch batch;
    std::vector<ShaderValue> values{ShaderValue::OfMatrix(kMatrixUniform, camera.viewProjectionMatrix())};
    if (veiled) values.push_back(BuiltinShaders::VeilValue(*veil, BlendMode::Premultiplied));
    batch.Begin(device_, program, std::move(values));
    batch.SetShadedProgram(BuiltinShaders::Shaded()->Program(device_), veiled ? *veil : Color{0, 0, 0, 0});
    // Quads added next are drawn by this program, blended so (and veiled for that blending).
    auto drawWith = [&](DeviceProgram* by, BlendMode blend) {
        batch.SetProgram(by);
        batch.SetBlend(blend);
        if (veiled) batch.SetValue(BuiltinShaders::VeilValue(*veil, blend));
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        batch.KeepRowsBelow(i < hiderAt ? hiddenRows : 0);
        if (item.batched) {
            batchCorners_.clear();
            item.batched->AppendQuads(batchCorners_);
            const Texture* texture = item.batched->texture();
            drawWith(program, item.batched->blend);
            batch.Add(texture ? *texture : *Texture::White(), batchCorners_.data(), batchCorners_.size() / 4);
            continue;
        }
        SpriteRenderer& r = *item.sprite;
        quads_.clear();
        const ViewRect seenHere = view(item.z);
        r.AppendQuads(quads_, seenHere);
        if (quads_.empty()) continue;
        const Texture& texture = *r.sprite->texture();
        if (float units = seenHere.max.y - seenHere.min.y; units > 0)
            texture.DrawnAt(r.TexelsPerUnit() * units / static_cast<float>(target.height()), true);
        // A level taken now brings its own cells: the quads are cut along them from this frame on.
        if (const unsigned cells = texture.coverageSerial(); device_.drawsPictures() && texture.Resolve(device_) && cells != texture.coverageSerial()) {
            quads_.clear();
            r.AppendQuads(quads_, seenHere);
            if (quads_.empty()) continue;
        }
        if (!quads_.opaque.empty()) {
            const bool white = std::all_of(quads_.opaque.begin(), quads_.opaque.end(), [](const Vertex& v) {
                return v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
            });
            drawWith(white ? untinted : program, BlendMode::Opaque);
            batch.Add(texture, quads_.opaque.data(), quads_.opaque.size() / 4);
        }
        if (!quads_.blended.empty()) {
            drawWith(program, BlendMode::Premultiplied);
            batch.Add(texture, quads_.blended.data(), quads_.blended.size() / 4);
        }
        ++stats_.sprites;
    }
    batch.End();
    return veiled;
}

void Renderer::DrawUi() {
    device_.BindTarget(screen_->Target(device_), screen_->width(), screen_->height());
    stats_.uiElements = UiPainter::DrawWorld(world_, device_, screen_->width(), screen_->height(), &uiShown_);
}

void Renderer::Present() {
    int w = 0, h = 0;
    if (!device_.SurfaceSize(w, h)) {  // offscreen: the picture is the result, its work sent on
        device_.Swap();
        return;
    }
    if (screen_ == surface_.get()) {
        device_.Swap();
        return;
    }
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

bool Renderer::EnsurePicture() {
    if (frames_ == 0 || !device_.drawsPictures()) return false;
    if (pictureFrame_ != frames_ || !pictureInFrame_) {
        // The newest frame was not drawn, or went straight to the window: drawn again, kept.
        device_.MakeCurrent();
        DrawPictures(false);
    }
    return true;
}

bool Renderer::ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (!EnsurePicture()) return false;
    return frame_->ReadPixels(x, y, width, height, rgba);
}

Color Renderer::ReadPixel(int x, int y) {
    std::vector<uint8_t> p;
    if (!ReadPixels(x, y, 1, 1, p)) return {0, 0, 0, 0};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer::Screenshot(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        else Log::Write("No screenshot written to " + file.string() + ": " + why);
        return false;
    };
    Picture picture;
    std::vector<uint8_t> rows;
    if (!EnsurePicture() || !frame_->ReadPixels(0, 0, frame_->width(), frame_->height(), rows))
        return fail(frames_ == 0 ? "no frame was drawn" : "this run draws no pictures (" + std::string(device_.name()) + " device)");
    picture.width = frame_->width();
    picture.height = frame_->height();
    // GL rows come bottom first; a picture file starts at the top. The screen shows no alpha.
    FlipRows(rows, picture.width, picture.height);
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    picture.rgba = std::move(rows);
    std::string why;
    if (!WritePng(file, picture, why)) return fail(why);
    return true;
}

}  // namespace engine
