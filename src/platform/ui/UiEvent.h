#pragma once
#include <functional>
#include <vector>

namespace engine {

// A UI notification (a click, a toggle's new value, a pointer trigger). Listeners bound in the
// scene are kept apart from those added in code, so code that resets its own listeners never
// cuts the scene's wiring. Scene listeners run first, then code listeners, each in the order added.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
    void AddListener(Listener listener) { runtime_.push_back(std::move(listener)); }
    void RemoveAllListeners() { runtime_.clear(); }  // code listeners only
    void RemovePersistentListeners() { persistent_.clear(); }
    size_t persistentListenerCount() const { return persistent_.size(); }
    size_t listenerCount() const { return runtime_.size(); }

    // Works on copies, so a listener may add or remove listeners (or destroy the object) safely;
    // the changes count from the next call.
    void Invoke(Args... args) const {
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto& f : persistent) f(args...);
        for (auto& f : runtime) f(args...);
    }

private:
    std::vector<Listener> persistent_;
    std::vector<Listener> runtime_;
};

}  // namespace engine
