#pragma once
#include <memory>

namespace engine {

// A reference kept across frames to an object, a component or a transform. It reads as empty once
// its target has been destroyed (at the end of the frame of the destroy), so nothing dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool empty() const { return target_.expired(); }
    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return empty(); }

private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
