// Components found by type: on one object, below it, and across the scene, through bases and interfaces,
// in scene order, as components and objects come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

struct Shape : Component {
    std::string label;
};
struct Round : Shape {};
struct Square : Shape {};
struct IHittable {
    virtual ~IHittable() = default;
    virtual int Hit() = 0;
};
// The interface second, so the cross-cast has to move the pointer.
struct Target : Component, IHittable {
    int Hit() override { return 7; }
};
struct Unrelated : Component {};

template <class T>
T* Add(GameObject* o, const std::string& label) {
    T* c = o->AddComponent<T>();
    if constexpr (std::is_base_of_v<Shape, T>) c->label = label;
    return c;
}

std::vector<std::string> Labels(const std::vector<Shape*>& found) {
    std::vector<std::string> out;
    for (Shape* s : found) out.push_back(s->label);
    return out;
}

class ComponentLookup : public test::RuntimeTest {};

}  // namespace

TEST_F(ComponentLookup, ByExactTypeBaseAndInterface) {
    GameObject* o = scene().CreateObject("o");
    Add<Unrelated>(o, "");
    Square* sq = Add<Square>(o, "sq");
    Target* t = Add<Target>(o, "");
    EXPECT_EQ(o->GetComponent<Square>(), sq);
    EXPECT_EQ(o->GetComponent<Shape>(), sq);
    EXPECT_EQ(o->GetComponent<Round>(), nullptr);
    IHittable* h = o->GetComponent<IHittable>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, static_cast<IHittable*>(t));
    EXPECT_EQ(h->Hit(), 7);
    // The cached answers hold for a second object of the same types, and a miss stays a miss.
    GameObject* p = scene().CreateObject("p");
    Round* r = Add<Round>(p, "r");
    EXPECT_EQ(p->GetComponent<Shape>(), r);
    EXPECT_EQ(p->GetComponent<IHittable>(), nullptr);
    EXPECT_EQ(p->GetComponent<Square>(), nullptr);
    EXPECT_EQ(o->GetComponents<Shape>().size(), 1u);
}

TEST_F(ComponentLookup, SceneSearchKeepsObjectThenComponentOrder) {
    GameObject* a = scene().CreateObject("a");
    GameObject* b = scene().CreateObject("b", &a->transform);
    GameObject* c = scene().CreateObject("c");
    Add<Round>(c, "c-round");
    Add<Square>(a, "a-square");
    Add<Round>(b, "b-round");
    Add<Round>(a, "a-round");  // added later to an older object: still before b's and c's
    Add<Square>(c, "c-square");
    EXPECT_EQ(Labels(scene().FindObjectsOfType<Shape>()),
              (std::vector<std::string>{"a-square", "a-round", "b-round", "c-round", "c-square"}));
    std::vector<Round*> rounds = scene().FindObjectsOfType<Round>();
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_EQ(rounds[0]->label, "a-round");
    EXPECT_EQ(scene().FindObjectOfType<Square>()->label, "a-square");
    EXPECT_EQ(scene().FindObjectsOfType<Target>().size(), 0u);
    EXPECT_EQ(scene().FindObjectsOfType<Component>().size(), 5u);
    // Below an object: depth first, in the same order.
    std::vector<Shape*> under = a->GetComponentsInChildren<Shape>();
    EXPECT_EQ(Labels(under), (std::vector<std::string>{"a-square", "a-round", "b-round"}));
    EXPECT_EQ(b->GetComponentInParent<Square>()->label, "a-square");
}

TEST_F(ComponentLookup, SceneSearchFollowsDestructionHidingAndNewTypes) {
    GameObject* a = scene().CreateObject("a");
    GameObject* b = scene().CreateObject("b");
    Round* ra = Add<Round>(a, "a");
    Add<Round>(b, "b");
    Square* sb = Add<Square>(b, "b-square");
    ASSERT_EQ(scene().FindObjectsOfType<Shape>().size(), 3u);

    sb->SetEnabled(false);  // disabled components are still found
    EXPECT_EQ(scene().FindObjectsOfType<Shape>().size(), 3u);
    b->SetActive(false);
    EXPECT_EQ(Labels(scene().FindObjectsOfType<Shape>()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(scene().FindObjectsOfType<Shape>(true).size(), 3u);
    b->SetActive(true);

    Destroy(ra);
    Frames(1);
    EXPECT_EQ(Labels(scene().FindObjectsOfType<Shape>()), (std::vector<std::string>{"b", "b-square"}));
    Destroy(b);
    EXPECT_EQ(scene().FindObjectsOfType<Shape>().size(), 2u);  // there until the end of the frame
    Frames(1);
    EXPECT_EQ(scene().FindObjectsOfType<Shape>(true).size(), 0u);

    // A type first seen after a search was cached is found by the next one.
    GameObject* c = scene().CreateObject("c");
    Target* t = c->AddComponent<Target>();
    std::vector<IHittable*> hittable = scene().FindObjectsOfType<IHittable>();
    ASSERT_EQ(hittable.size(), 1u);
    EXPECT_EQ(hittable[0], static_cast<IHittable*>(t));
    EXPECT_EQ(scene().FindObjectsOfType<Component>().size(), 1u);
}

TEST_F(ComponentLookup, TreesAdoptedFromTemplatesAreSearchable) {
    // Objects built outside the scene (as the loaders build them) join the lists when adopted.
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::make_unique<GameObject>("root"));
    tree.push_back(std::make_unique<GameObject>("kid"));
    tree[1]->transform.SetParent(&tree[0]->transform, false);
    tree[0]->AddComponent<Square>()->label = "root";
    tree[1]->AddComponent<Round>()->label = "kid";
    GameObject* older = scene().CreateObject("older");
    Add<Round>(older, "older");
    scene().Adopt(std::move(tree));
    EXPECT_EQ(Labels(scene().FindObjectsOfType<Shape>()), (std::vector<std::string>{"older", "root", "kid"}));
}
