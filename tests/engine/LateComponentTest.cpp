// A component added to an object that was shown before and is hidden now still gets its Awake (and
// OnEnable) when the object is shown again.
#include <gtest/gtest.h>

#include "support/RuntimeFixture.h"

namespace rf {
namespace {

struct Counter : Component {
    int awakes = 0, enables = 0;
    void Awake() override { awakes++; }
    void OnEnable() override { enables++; }
};

using LateComponent = test::RuntimeTest;

TEST_F(LateComponent, AddedWhileHiddenAwakesWhenShownAgain) {
    GameObject* o = scene().CreateObject("Shown once");
    o->SetActive(false);
    auto* c = o->AddComponent<Counter>();
    EXPECT_EQ(c->awakes, 0);
    o->SetActive(true);
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(c->awakes, 1) << "Awake runs once";
    EXPECT_EQ(c->enables, 2);
}

}  // namespace
}  // namespace rf
