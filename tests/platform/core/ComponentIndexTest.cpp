#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {

struct Drawn {
    virtual ~Drawn() = default;
};
struct Picture : Component, Drawn {};
struct Label : Component {};
struct Logo : Picture {};

template <class T>
std::vector<std::string> Names(const World& world) {
    std::vector<std::string> names;
    for (T* c : world.ComponentsOfType<T>()) names.push_back(dynamic_cast<Component*>(c)->gameObject().name());
    return names;
}

// The lists the frame walks instead of casting every component: they follow every way a
// component comes and goes, keep the order components were added in, and hold subclasses and
// interfaces alike.
TEST(ComponentIndexTest, ListsPerTypeFollowEveryAddAndRemoveInOrder) {
    World world;
    auto& a = world.CreateGameObject("A");
    a.AddComponent<Picture>();
    EXPECT_EQ(Names<Picture>(world), (std::vector<std::string>{"A"}));  // made when first asked

    auto& b = world.CreateGameObject("B");
    b.AddComponent<Label>();
    auto& logo = b.AddComponent<Logo>();
    auto& c = world.CreateGameObject("C", &b.transform());
    c.AddComponent<Picture>();
    EXPECT_EQ(Names<Picture>(world), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names<Drawn>(world), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names<Label>(world), (std::vector<std::string>{"B"}));
    EXPECT_LT(a.GetComponent<Picture>()->serial(), logo.serial());

    world.Destroy(logo);  // a component alone: listed until the end of the frame
    EXPECT_EQ(Names<Picture>(world).size(), 3u);
    EXPECT_EQ(world.FindObjectsOfType<Picture>().size(), 2u) << "pending destruction is not found";
    world.Frame(1 / 60.f);
    EXPECT_EQ(Names<Picture>(world), (std::vector<std::string>{"A", "C"}));

    world.Destroy(b);  // an object with a child
    world.Frame(1 / 60.f);
    EXPECT_EQ(Names<Picture>(world), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(Names<Label>(world).empty());

    a.SetActive(false);
    EXPECT_EQ(Names<Picture>(world), (std::vector<std::string>{"A"})) << "inactive components stay listed";
    EXPECT_EQ(world.FindObjectOfType<Picture>(), nullptr);
}

}  // namespace
