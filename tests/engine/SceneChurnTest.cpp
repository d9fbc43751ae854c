// Many short-lived objects: scattered destruction in bulk keeps the searches by type and the per-frame
// hooks in scene order, types learn which hooks they lack without hiding a derived type's, and delayed
// calls run once each, in the order asked, however many wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

std::vector<std::string> gUpdates, gLate;

/// Update and LateUpdate, each noting its object.
struct Ticker : Component {
    void Update() override { gUpdates.push_back(name()); }
    void LateUpdate() override { gLate.push_back(name()); }
};
/// No per-frame hook at all: its type leaves every list after the first frame.
struct Quiet : Component {};
/// A type below a hook-less one that has an Update of its own.
struct LoudQuiet : Quiet {
    void Update() override { gUpdates.push_back(name() + "!"); }
};

class SceneChurn : public test::RuntimeTest {
  protected:
    void SetUp() override {
        gUpdates.clear();
        gLate.clear();
    }
};

std::vector<std::string> Names(const std::vector<Ticker*>& found) {
    std::vector<std::string> out;
    for (Ticker* t : found) out.push_back(t->name());
    return out;
}

}  // namespace

TEST_F(SceneChurn, ScatteredDestructionKeepsSearchesAndHooksInSceneOrder) {
    // Rounds of new objects and destroyed ones picked at random (first, last, neighbours, children of
    // survivors, whole subtrees) against a plain list of who should be left.
    Random random(11);
    std::vector<Ref<GameObject>> alive;
    std::vector<std::string> model;
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        const int born = random.Range(0, 6);
        for (int i = 0; i < born; ++i) {
            const std::string name = "o" + std::to_string(next++);
            GameObject* o = scene().CreateObject(name);
            o->AddComponent<Quiet>();
            o->AddComponent<Ticker>();
            // A child without hooks of its own goes with its parent, or alone.
            scene().CreateObject(name + "-kid", &o->transform)->AddComponent<Quiet>();
            alive.emplace_back(o);
            model.push_back(name);
        }
        std::vector<size_t> doomed;
        for (size_t i = 0; i < alive.size(); ++i)
            if (random.Range(0, 3) == 0) doomed.push_back(i);
        for (size_t i : doomed) {
            GameObject* o = alive[i].Get();
            if (o->transform.children().empty() || random.Range(0, 2) == 0)
                Destroy(o);
            else
                Destroy(&o->transform.children().front()->gameObject());  // only the child
        }
        Frames(1);
        std::vector<Ref<GameObject>> left;
        std::vector<std::string> leftNames;
        for (size_t i = 0; i < alive.size(); ++i)
            if (alive[i]) {
                left.push_back(alive[i]);
                leftNames.push_back(model[i]);
            }
        alive = left;
        model = leftNames;
        ASSERT_EQ(Names(scene().FindObjectsOfType<Ticker>()), model) << "round " << round;
        std::vector<std::string> quiet, expectQuiet;
        for (Quiet* q : scene().FindObjectsOfType<Quiet>()) quiet.push_back(q->name());
        for (const Ref<GameObject>& o : alive) {
            expectQuiet.push_back(o->name);
            if (!o->transform.children().empty()) expectQuiet.push_back(o->name + "-kid");
        }
        ASSERT_EQ(quiet, expectQuiet) << "round " << round;
        gUpdates.clear();
        gLate.clear();
        Frames(1);
        ASSERT_EQ(gUpdates, model) << "round " << round;
        ASSERT_EQ(gLate, model) << "round " << round;
    }
    EXPECT_GT(next, 60);
}

TEST_F(SceneChurn, ATypeLearntHooklessStillLetsItsDerivedTypeRun) {
    for (int i = 0; i < 3; ++i) scene().CreateObject("q" + std::to_string(i))->AddComponent<Quiet>();
    Frames(2);  // Quiet has shown it has no Update
    scene().CreateObject("loud")->AddComponent<LoudQuiet>();
    scene().CreateObject("late")->AddComponent<Quiet>();
    gUpdates.clear();
    Frames(2);
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"loud!", "loud!"}));
}

TEST_F(SceneChurn, DelayedCallsRunOnceEachInTheOrderAsked) {
    GameObject* o = scene().CreateObject("owner");
    Quiet* keep = o->AddComponent<Quiet>();
    Quiet* cancel = o->AddComponent<Quiet>();
    std::vector<std::string> ran;
    keep->Invoke([&] { ran.push_back("a 0.3"); }, 0.3f);
    keep->Invoke([&] { ran.push_back("b 0.1"); }, 0.1f);  // asked later, due earlier
    cancel->Invoke([&] { ran.push_back("cancelled"); }, 0.2f);
    keep->Invoke(
        [&] {
            ran.push_back("c 0.2");
            keep->Invoke([&] { ran.push_back("again"); }, 0);  // waits for the next pass
        },
        0.2f);
    cancel->CancelInvokes();
    scene().RunDelayedCalls(1.0);  // all due in one pass
    EXPECT_EQ(ran, (std::vector<std::string>{"a 0.3", "b 0.1", "c 0.2"}));
    scene().RunDelayedCalls(1.0);
    EXPECT_EQ(ran.back(), "again");
    EXPECT_EQ(ran.size(), 4u);

    // Hundreds waiting at once, due in a shuffled order over many frames, each runs once and on time.
    std::vector<int> runs(300, 0);
    std::vector<float> lateBy(300, -1);
    Random random(5);
    for (int i = 0; i < 300; ++i) {
        const float delay = random.Range(0.0f, 2.0f);
        const double due = Time::Get().time + static_cast<double>(delay);
        keep->Invoke(
            [&, i, due] {
                ++runs[i];
                lateBy[i] = static_cast<float>(Time::Get().time - due);
            },
            delay);
        if (i % 3 == 0) Frames(1);  // more are asked for while earlier ones run
    }
    Frames(200);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(runs[i], 1) << i;
        EXPECT_GE(lateBy[i], -1e-4f) << i;
        EXPECT_LT(lateBy[i], 1.0f / 60.0f + 1e-4f) << i;
    }
}
