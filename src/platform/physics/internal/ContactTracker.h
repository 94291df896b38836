#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Collider2D;
}

namespace engine::detail {

// Keeps the set of touching collider pairs from Box2D's begin and end reports and turns it into the
// engine's callbacks after each step: Enter on the first step a pair touches, Stay on every later step,
// Exit when it stops. A pair counts every Box2D contact between the two colliders (polygon pieces, chain
// edges), so rolling from one edge of a chain to the next is one continuous contact. A pair that begins
// and ends within one step still gets its Enter and its Exit.
//
// Box2D forbids changing the world inside its listener, so nothing runs from there; callbacks come
// from DeliverStepEvents, and from DeliverRemoval when a collider leaves while touching.
class ContactTracker final : public b2ContactListener {
    struct Pair;

public:
    ContactTracker();
    ~ContactTracker() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // After a step, in this order: every Enter, every Stay, every Exit. Exits come last so that
    // something leaving one of two touching pieces reads as not touching until the next step's Stay.
    void DeliverStepEvents();

    // A collider leaves while touching: TakePairsOf ends its pairs (call it before destroying its
    // fixtures, while its body still moves), DeliverRemoval sends their Exits, at once or, when a
    // callback is running, right after that callback.
    class Removal {
    public:
        bool empty() const { return pairs_.empty(); }

    private:
        friend class ContactTracker;
        std::vector<Pair*> pairs_;
    };
    Removal TakePairsOf(const Collider2D& collider);
    void DeliverRemoval(Removal removal);

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    int touchingPairCount() const;
    void Clear();  // the world is going away: forget everything, call nothing

private:
    struct Key {
        uint64_t low, high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.low * 0x9E3779B97F4A7C15ull ^ k.high); }
    };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        Key key;
        bool trigger;
        std::vector<b2Contact*> touching;
        bool reported = false;     // Enter delivered
        bool begun = false;        // touched since the last delivery
        bool dead = false;         // ended; kept until no delivery refers to it
        Vector2 impactVelocityBA{};  // b's velocity minus a's as they met, before Box2D resolved it
        Vector2 exitVelocityBA{};    // the same when a collider left
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Pair* pair;
        Kind kind;
        bool removal = false;  // a collider left: the pair is already ended
    };

    static Key KeyOf(const Collider2D& a, const Collider2D& b);
    Pair* Find(const Collider2D& a, const Collider2D& b) const;
    void Kill(Pair& pair);
    void Deliver(const Event& event);
    void DeliverSide(const Event& event, Collider2D& own, Collider2D& other, Vector2 velocityOtherMinusOwn);
    void RunQueue();
    void Compact();

    std::vector<std::unique_ptr<Pair>> pairs_;  // in the order they began
    std::unordered_map<Key, Pair*, KeyHash> index_;
    std::vector<Event> queue_;  // removal Exits waiting for the callback in progress
    std::vector<Event> stepEvents_;
    int delivering_ = 0;
};

}  // namespace engine::detail
