/*
 * Drives coroutines stored as entries: Start runs one to its first wait, and ResumeDue later
 * resumes those whose wait is over. The runner owns each stored coroutine frame and must destroy
 * it. Stopping only flags an entry; Compact frees the flagged ones, and running_ and inResume_
 * hold that back while a coroutine or the resume loop still uses them.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

bool RoutineRunner::Step(Entry& e) {
    // A routine may start another while it runs, so Step can nest; the outer id is put back
    // afterwards.
    uint64_t outer = running_;
    running_ = e.id;
    Routine::Handle h = e.handle;
    h.resume();
    running_ = outer;
    if (auto error = h.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            Log::Write(std::string("A timed sequence failed: ") + ex.what());
        } catch (...) {
            Log::Write("A timed sequence failed");
        }
        return false;
    }
    if (h.done()) return false;
    e.waitFrame = Time::frameCount();
    // A wait of 0.5 seconds made at time 2 comes due at 2.5. For a frame wait Due ignores this
    // value.
    e.resumeAt = Time::time() + (h.promise().wait == Routine::Wait::Seconds ? h.promise().seconds : 0.0);
    return true;
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Write("A timed sequence cannot start on inactive object " + owner.gameObject().name());
        h.destroy();
        return {};
    }
    Entry e{nextId_++, h, owner.weak_from_this(), &owner, 0, 0};
    // Like a routine started by hand: its first steps run now, up to its first wait.
    if (!Step(e)) {
        // The routine ended during its first steps, so it is never stored; the returned id reads
        // as not running.
        h.destroy();
        return {e.id};
    }
    entries_.push_back(e);
    return {e.id};
}

bool RoutineRunner::Due(const Entry& e) const {
    // Even Seconds{0} waits for a later frame.
    if (Time::frameCount() <= e.waitFrame) return false;
    if (e.handle.promise().wait != Routine::Wait::Seconds) return true;
    return Time::time() + 1e-7 >= e.resumeAt;
}

void RoutineRunner::ResumeDue() {
    inResume_ = true;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].stopped) continue;
        auto owner = entries_[i].owner.lock();
        if (!owner || owner->destroyPending() || !owner->gameObject().activeInHierarchy()) {
            // Deactivation ends the routine for good; activating the object again does not resume
            // it.
            entries_[i].stopped = true;
            continue;
        }
        if (!Due(entries_[i])) continue;
        Entry e = entries_[i];  // Step may start routines and grow the vector
        bool alive = Step(e);
        // Looked up again because the vector may have moved, and written back field by field so
        // that a stop flagged during Step survives.
        Entry& slot = entries_[i];
        slot.waitFrame = e.waitFrame;
        slot.resumeAt = e.resumeAt;
        if (!alive) slot.stopped = true;
    }
    inResume_ = false;
    Compact();
}

void RoutineRunner::Compact() {
    for (auto& e : entries_)
        if (e.stopped && e.handle && e.id != running_) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.stopped = true;
    if (!inResume_ && running_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.ownerKey == &owner) e.stopped = true;
    if (!inResume_ && running_ == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

}  // namespace engine
