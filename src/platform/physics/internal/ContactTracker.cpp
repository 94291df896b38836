#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::detail {
namespace {

// Null when the fixture carries no collider; the contact is then ignored.
Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

// A collider without a rigidbody counts as standing still.
Vector2 VelocityOf(const Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->velocity() : Vector2{};
}

// The columns follow the order of Kind, so HookName(true, 2) is "OnTriggerExit2D". Reordering
// either one alone would log wrong names.
const char* HookName(bool trigger, int kind) {
    static const char* const names[2][3] = {
        {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"},
        {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"},
    };
    return names[trigger ? 1 : 0][kind];
}

// Calls `hook` on every live component of `object`. Components added by a callback wait for the next
// contact; a callback that deactivates the object stops the rest from hearing it.
// `stay`: a stay hook of that kind (0 none, 1 trigger, 2 collision), passed by on components known
// to have none.
template <class Hook>
void SendToObject(GameObject& object, const char* hookName, int stay, Hook&& hook) {
    const auto& components = object.components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        if (stay != 0 && !c.MayHearStay(stay == 1)) continue;
        if (!c.awoken() || c.destroyPending() || !c.isActiveAndEnabled()) continue;
        try {
            hook(c);
        } catch (const std::exception& e) {
            Log::Write(std::string("Error in ") + hookName + " on '" + object.name() + "': " + e.what());
        }
    }
}

}  // namespace

ContactTracker::ContactTracker() = default;
ContactTracker::~ContactTracker() = default;

// Puts the smaller serial first, so colliders 7 and 3 give {3, 7} whichever way round Box2D names
// them.
ContactTracker::Key ContactTracker::KeyOf(const Collider2D& a, const Collider2D& b) {
    return a.serial_ < b.serial_ ? Key{a.serial_, b.serial_} : Key{b.serial_, a.serial_};
}

ContactTracker::Pair* ContactTracker::Find(const Collider2D& a, const Collider2D& b) const {
    auto it = index_.find(KeyOf(a, b));
    return it == index_.end() ? nullptr : it->second;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    Pair* pair = Find(*a, *b);
    if (!pair) {
        auto fresh = std::make_unique<Pair>();
        // Stored in serial order, so that "b minus a" keeps one sign for the pair's whole life.
        if (b->serial_ < a->serial_) std::swap(a, b);
        fresh->a = a;
        fresh->b = b;
        fresh->key = KeyOf(*a, *b);
        fresh->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        pair = fresh.get();
        index_.emplace(pair->key, pair);
        pairs_.push_back(std::move(fresh));
    }
    // Box2D reports the begin before solving the step, so this is the speed of the impact.
    if (pair->touching.empty()) pair->impactVelocityBA = VelocityOf(*pair->b) - VelocityOf(*pair->a);
    pair->touching.push_back(contact);
    // Stays set even if EndContact empties the list before delivery; that is how a touch shorter
    // than a step is still noticed.
    pair->begun = true;
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // A killed pair is no longer in the index, so late reports about it find nothing.
    if (Pair* pair = Find(*a, *b)) std::erase(pair->touching, contact);
}

// With the index entry gone at once, a new touch between the same colliders starts a fresh pair
// while the dead one waits for Compact.
void ContactTracker::Kill(Pair& pair) {
    pair.dead = true;
    index_.erase(pair.key);
}

void ContactTracker::DeliverStepEvents() {
    // Classify every pair before any callback runs, so callbacks cannot change what this step reports.
    std::vector<Event>& events = stepEvents_;
    events.clear();
    for (auto& owned : pairs_) {
        Pair& p = *owned;
        if (!p.dead && !p.reported && (p.begun || !p.touching.empty())) events.push_back({&p, Kind::Enter});
    }
    for (auto& owned : pairs_) {
        Pair& p = *owned;
        if (!p.dead && p.reported && !p.touching.empty()) events.push_back({&p, Kind::Stay});
    }
    for (auto& owned : pairs_) {
        Pair& p = *owned;
        if (p.dead) continue;
        // No Enter has been delivered yet at this point, so reported still tells the state before
        // this step. A pair that began and ended within the step has begun set and touching empty,
        // and so gets both Enter and Exit.
        bool enteringNow = !p.reported && p.begun;
        if (p.touching.empty() && (p.reported || enteringNow)) events.push_back({&p, Kind::Exit});
        else if (!p.reported && !p.begun && p.touching.empty()) Kill(p);
        p.begun = false;
    }

    // While this is above 0, removals made by callbacks only join the queue and Compact frees
    // nothing, so the pointers in events stay valid.
    ++delivering_;
    for (size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];
        if (e.pair->dead) continue;  // a collider left during an earlier callback; its Exit went out
        // Killed before the callbacks run: if one of them removes the collider, TakePairsOf skips
        // the pair and no second Exit goes out.
        if (e.kind == Kind::Exit) Kill(*e.pair);
        Deliver(e);
        RunQueue();
    }
    --delivering_;
    Compact();
}

// The result points into pairs_, so pass it to DeliverRemoval before any other delivery can end
// and compact them away.
ContactTracker::Removal ContactTracker::TakePairsOf(const Collider2D& collider) {
    Removal removal;
    for (auto& owned : pairs_) {
        Pair& p = *owned;
        if (p.dead || (p.a != &collider && p.b != &collider)) continue;
        Kill(p);
        if (!p.reported) continue;  // nobody heard it begin
        // Saved now because the bodies may have changed or gone by the time the Exit is sent.
        p.exitVelocityBA = VelocityOf(*p.b) - VelocityOf(*p.a);
        removal.pairs_.push_back(&p);
    }
    return removal;
}

void ContactTracker::DeliverRemoval(Removal removal) {
    for (Pair* p : removal.pairs_) queue_.push_back({p, Kind::Exit, true});
    if (delivering_ > 0) return;  // the running delivery sends them after its current callback
    // Raised here too, so a removal made inside these Exits is appended to the queue that RunQueue
    // is already walking.
    ++delivering_;
    RunQueue();
    --delivering_;
    Compact();
}

void ContactTracker::RunQueue() {
    for (size_t i = 0; i < queue_.size(); ++i) {
        // A copy, since a callback may append to queue_ and move its storage; the size is read
        // again on each pass for the same reason.
        Event e = queue_[i];
        Deliver(e);
    }
    queue_.clear();
}

void ContactTracker::Deliver(const Event& event) {
    Pair& p = *event.pair;
    Vector2 velocityBA = event.removal               ? p.exitVelocityBA
                         : event.kind == Kind::Enter ? p.impactVelocityBA
                                                     : VelocityOf(*p.b) - VelocityOf(*p.a);
    // Set before the callbacks, so a collider removed during its own Enter still gets an Exit.
    if (event.kind == Kind::Enter) p.reported = true;
    // Once a contact is being told, both sides hear it, even if the first side's callback ends it.
    DeliverSide(event, *p.a, *p.b, velocityBA);
    // Each side hears the other's velocity relative to its own: with a at rest and b falling at
    // (0, -5), a is told (0, -5) and b is told (0, 5).
    DeliverSide(event, *p.b, *p.a, -velocityBA);
}

void ContactTracker::DeliverSide(const Event& event, Collider2D& own, Collider2D& other, Vector2 velocityOtherMinusOwn) {
    const Pair& p = *event.pair;
    const Kind kind = event.kind;
    GameObject& ownObject = own.gameObject();
    Rigidbody2D* body = own.attachedRigidbody();
    GameObject* bodyObject = body && &body->gameObject() != &ownObject ? &body->gameObject() : nullptr;
    if (kind == Kind::Stay) {
        // Every step for every touching pair: passed by at once when no component there has the hook.
        auto hears = [&](const GameObject& o) {
            for (const auto& c : o.components())
                if (c->MayHearStay(p.trigger)) return true;
            return false;
        };
        if (!hears(ownObject) && !(bodyObject && hears(*bodyObject))) return;
    }
    const char* hookName = HookName(p.trigger, static_cast<int>(kind));
    Collision2D collision(own, other, velocityOtherMinusOwn, kind == Kind::Exit ? nullptr : &p.touching);
    auto hook = [&](Component& c) {
        if (p.trigger) {
            if (kind == Kind::Enter) c.OnTriggerEnter2D(other);
            else if (kind == Kind::Stay) c.OnTriggerStay2D(other);
            else c.OnTriggerExit2D(other);
        } else {
            if (kind == Kind::Enter) c.OnCollisionEnter2D(collision);
            else if (kind == Kind::Stay) c.OnCollisionStay2D(collision);
            else c.OnCollisionExit2D(collision);
        }
    };
    const int stay = kind != Kind::Stay ? 0 : p.trigger ? 1 : 2;
    SendToObject(ownObject, hookName, stay, hook);
    // The body's object hears the contacts of colliders below it, once.
    if (bodyObject) SendToObject(*bodyObject, hookName, stay, hook);
}

void ContactTracker::Compact() {
    if (delivering_ > 0) return;
    std::erase_if(pairs_, [](const std::unique_ptr<Pair>& p) { return p->dead; });
}

// Reads the live list, so it can be true before the Enter has been delivered.
bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const Pair* p = Find(a, b);
    return p && !p->touching.empty();
}

// Counts collider pairs, not Box2D contacts: two polygon pieces resting on one floor collider
// count once.
int ContactTracker::touchingPairCount() const {
    int n = 0;
    for (const auto& p : pairs_)
        if (!p->dead && !p->touching.empty()) ++n;
    return n;
}

void ContactTracker::Clear() {
    // The other three containers hold raw pointers into pairs_, so all four are emptied together.
    index_.clear();
    pairs_.clear();
    queue_.clear();
    stepEvents_.clear();
}

}  // namespace engine::detail
