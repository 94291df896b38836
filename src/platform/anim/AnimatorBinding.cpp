// Binding a controller's tracks and events to the objects of one animator's tree.
#include "platform/anim/Animator.h"

#include "platform/content/ContentError.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// These words appear in binding errors, to tell apart tracks that share a state.
const char* PropertyName(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::Position: return "position";
        case AnimatedProperty::Rotation: return "rotation";
        case AnimatedProperty::Scale: return "scale";
        case AnimatedProperty::Color: return "color";
        case AnimatedProperty::Alpha: return "alpha";
        case AnimatedProperty::Sprite: return "sprite";
    }
    return "?";
}
}  // namespace

// Everything is bound into a local list first and stored at the end, so an error on the way leaves
// the earlier controller and its bindings in force. A null controller is accepted and leaves the
// animator with nothing to play.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller, const LoadContext* ctx) {
    LoadContext fallback;
    fallback.file = controller && !controller->label.empty() ? controller->label : "animator controller";
    const LoadContext& where = ctx ? *ctx : fallback;
    // Said with the file the controller came from, when it is not the file being loaded.
    std::string source = ctx && controller && !controller->label.empty() ? controller->label + ", " : "";
    auto fail = [&](const std::string& at, const std::string& what) { where.Fail(source + at + ": " + what); };
    GameObject& self = gameObject();
    // Paths are read from this object: "" or "." is itself, "Bone/Shine" a descendant, and
    // "/Canvas/Panel" an object of the file being loaded (only while it loads).
    auto find = [&](const std::string& path) -> GameObject* {
        if (path.empty() || path == ".") return &self;
        // Without a resolver, a path starting with "/" finds nothing and is reported like any
        // other missing object.
        if (path.front() == '/') return ctx && ctx->resolve ? ctx->resolve(path.substr(1)) : nullptr;
        Transform* t = self.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };

    std::vector<BoundState> bound;
    if (controller) {
        for (const AnimatorState& s : controller->states) {
            BoundState b;
            for (size_t i = 0; i < s.clip.tracks.size(); ++i) {
                const AnimationTrack& track = s.clip.tracks[i];
                std::string at = "state '" + s.name + "', track " + std::to_string(i) + " (" + PropertyName(track.property) + ")";
                GameObject* target = find(track.path);
                // Failing throws, which is why the code below uses target without a further check.
                if (!target) fail(at, "no object '" + track.path + "' under '" + self.name() + "'");
                BoundTrack t;
                // Points into the controller's own data, which controller_ keeps alive for as long
                // as this binding is in use.
                t.track = &track;
                // Weak references let the object and its components be destroyed while bound;
                // Apply locks them each time.
                t.object = target->weak_from_this();
                if (auto* rect = target->GetComponent<RectTransform>()) t.rect = rect->weak_from_this();
                auto* renderer = target->GetComponent<SpriteRenderer>();
                if (renderer) t.spriteRenderer = renderer->weak_from_this();
                // A sprite track takes Image graphics alone, since other graphics have no picture
                // to swap. That also makes the empty check below mean that there is no Image.
                for (Graphic* g : target->GetComponents<Graphic>())
                    if (track.property != AnimatedProperty::Sprite || dynamic_cast<Image*>(g)) t.graphics.push_back(g->weak_from_this());
                bool coloured = track.property == AnimatedProperty::Color || track.property == AnimatedProperty::Alpha;
                if (coloured && !renderer && t.graphics.empty())
                    fail(at, "'" + target->name() + "' has no SpriteRenderer or UI graphic to colour");
                if (track.property == AnimatedProperty::Sprite) {
                    if (!renderer && t.graphics.empty()) fail(at, "'" + target->name() + "' has no SpriteRenderer or Image");
                    // Loaded once here, one per key and in key order, so that playing needs no
                    // lookup. Images are given the path instead and need no entry.
                    if (renderer)
                        for (const Keyframe& k : track.keys) t.sprites.push_back(Resources::Load<Sprite>(k.sprite));
                }
                b.tracks.push_back(std::move(t));
            }
            // One callable is stored per event in the clip's order, because FireEventsUpTo uses
            // the same index for both lists.
            for (size_t i = 0; i < s.clip.events.size(); ++i) {
                LoadContext events = where;
                // Event targets are looked up by the same rules as track paths, from this
                // animator's object; the copy leaves the caller's context unchanged.
                events.resolve = find;
                try {
                    // ReadBindings works on a list, so the single binding is wrapped in an array
                    // and taken out again.
                    b.events.push_back(ReadBindings(nlohmann::json::array({s.clip.events[i].binding}), events).front());
                } catch (const ContentError& e) {
                    // Said again with the place in the animation, which the binding reader cannot know.
                    throw ContentError(std::string(e.what()) + " (" + source + "state '" + s.name + "', event " +
                                       std::to_string(i) + ")");
                }
            }
            bound.push_back(std::move(b));
        }
    }
    controller_ = std::move(controller);
    bound_ = std::move(bound);
    // Names missing from the old controller may exist in the new one, so warnings start over. A
    // remembered Play is an index into the old states and has to go too.
    warned_.clear();
    playWhenActive_ = -1;
    if (controller_) {
        bools_ = controller_->bools;
        triggers_.clear();
        Enter(controller_->defaultState);
        // An object that is not yet awake or active is posed later, when OnEnable restarts the
        // animator.
        if (awoken() && isActiveAndEnabled()) ApplyPose();
    }
}

}  // namespace engine
