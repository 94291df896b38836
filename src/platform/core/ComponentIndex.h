#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <atomic>
#include <vector>

namespace engine {

class Component;

// The world's components sorted by type, so per-frame work (drawing, layout, lookups by type)
// walks the components of one type instead of casting every component of the world. A list is
// made the first time its type is asked for; from then on each component that joins or leaves
// the world is tested once against every list. Lists keep the order components joined in.
class ComponentIndex {
public:
    template <class T>
    const std::vector<T*>& Of(const std::vector<std::shared_ptr<Component>>& all) {
        const size_t at = SlotOf<T>();
        if (at >= lists_.size()) lists_.resize(at + 1);
        auto& slot = lists_[at];
        if (!slot) {
            auto list = std::make_unique<List<T>>();
            for (const auto& c : all) list->Add(*c);
            slot = std::move(list);
        }
        return static_cast<List<T>&>(*slot).items;
    }

    // Counts every component that has joined or left any world, so a lookup over an object's
    // components can be kept until the count moves.
    static uint64_t Changes() { return changes_; }

    void Add(Component& c) {
        ++changes_;
        for (auto& list : lists_)
            if (list) list->Add(c);
    }
    void Remove(const Component& c) {
        ++changes_;
        for (auto& list : lists_)
            if (list) list->RemoveIf([&](const Component* o) { return o == &c; });
    }
    // Removes, in one pass over each list, every component the predicate names.
    template <class Pred>
    void RemoveIf(Pred pred) {
        ++changes_;
        for (auto& list : lists_)
            if (list) list->RemoveIf(pred);
    }
    void Clear() {
        ++changes_;
        lists_.clear();
    }

private:
    static inline uint64_t changes_ = 0;

    struct ListBase {
        virtual ~ListBase() = default;
        virtual void Add(Component& c) = 0;
        // Type-erased predicate over the component itself.
        template <class Pred>
        void RemoveIf(Pred pred) {
            size_t kept = 0;
            for (size_t i = 0; i < owners.size(); ++i) {
                if (pred(owners[i])) continue;
                owners[kept] = owners[i];
                MoveItem(i, kept);
                ++kept;
            }
            owners.resize(kept);
            Shrink(kept);
        }
        virtual void MoveItem(size_t from, size_t to) = 0;
        virtual void Shrink(size_t size) = 0;
        std::vector<const Component*> owners;  // beside the typed pointers, which may differ in address
    };

    template <class T>
    struct List final : ListBase {
        void Add(Component& c) override {
            if (auto* t = dynamic_cast<T*>(&c)) {
                items.push_back(t);
                owners.push_back(&c);
            }
        }
        void MoveItem(size_t from, size_t to) override { items[to] = items[from]; }
        void Shrink(size_t size) override { items.resize(size); }
        std::vector<T*> items;
    };

    // Each type asked for gets a slot of its own the first time, the same in every world: a lookup
    // is an index, where hashing the type's name cost more than walking a short list.
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = nextSlot_++;
        return slot;
    }
    static inline std::atomic<size_t> nextSlot_{0};

    std::vector<std::unique_ptr<ListBase>> lists_;  // by slot; empty where a world has not asked
};

}  // namespace engine
