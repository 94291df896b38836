#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;

// Resumes routines once per frame, after the per-frame updates. A routine stops when its
// component's object is deactivated or destroyed, or through its handle.
class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeDue();
    size_t count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        uint64_t waitFrame;
        double resumeAt;
        bool stopped = false;
    };
    // Runs the routine to its next wait; returns false when it has finished or failed.
    bool Step(Entry& entry);
    bool Due(const Entry& entry) const;
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t running_ = 0;
    bool inResume_ = false;
};

}  // namespace engine
