#pragma once
#include <cstdint>

#include "platform/core/ComponentIndex.h"

namespace engine {

// Counts every change, in any world, that may change which objects and components are live or
// where objects sit in the tree: active flags, parents, enabled flags, marks for destruction.
// What a frame works out from those alone (which controls to lay out, the bodies' order) is kept
// until the count moves; components joining or leaving are counted by ComponentIndex::Changes().
class LiveChanges {
public:
    static uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

// When a world's live objects were last worked out: equal stamps, the same live objects.
struct LiveStamp {
    const void* world = nullptr;
    uint64_t components = 0, live = 0;

    static LiveStamp Of(const void* world) { return {world, ComponentIndex::Changes(), LiveChanges::Count()}; }
    bool operator==(const LiveStamp&) const = default;
};

}  // namespace engine
