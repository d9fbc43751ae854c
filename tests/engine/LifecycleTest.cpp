/*
 * Pins down when component hooks run and when objects really disappear. Recorder components append
 * their hook calls to one shared list, which the tests compare with the expected order, clearing
 * it midway to look at a single stretch. Hooks fire at two kinds of moment: Awake, OnEnable and
 * OnDisable directly on attaching, showing or switching, the others as frames are run. Destruction
 * is deferred, so tests run a frame or flush before expecting references to be empty. The last
 * tests cover world poses, searches by type and components that have only some of the hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

// Shared by the components and the test bodies, and global, so it outlives a test; setup has to
// empty it.
std::vector<std::string> gCalls;

// Logs each hook as "name.Hook". The name must be set before the component is attached, because
// Awake can run during attaching.
class Recorder : public Component {
  public:
    std::string tagName = "r";
    void Awake() override { gCalls.push_back(tagName + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tagName + ".OnEnable"); }
    void Start() override { gCalls.push_back(tagName + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(tagName + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(tagName + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tagName + ".OnDestroy"); }
};

class Lifecycle : public test::RuntimeTest {
  protected:
    void SetUp() override { gCalls.clear(); }
    // Builds the component by hand instead of with AddComponent, since name and enabled state must
    // be in place when attaching triggers Awake and OnEnable. The object owns the component
    // afterwards; the returned pointer does not.
    Recorder* Make(const std::string& name, bool enabled = true) {
        GameObject* o = scene().CreateObject(name);
        auto* r = new Recorder;
        r->tagName = name;
        r->SetEnabled(enabled);
        o->Attach(std::unique_ptr<Component>(r));
        return r;
    }
};

}  // namespace

TEST_F(Lifecycle, HookOrderOfAFrame) {
    // Makes the physics step as long as a frame, so that one frame contains one FixedUpdate. With
    // a longer step the frame could pass without any.
    Time::Get().fixedDeltaTime = 1.0f / 60.0f;
    Make("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Being disabled holds back OnEnable and Start but not Awake. Start stays due until the first
// frame after enabling.
TEST_F(Lifecycle, StartWaitsUntilTheComponentIsEnabled) {
    Recorder* r = Make("a", false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake"}));  // Awake even when disabled
    gCalls.clear();
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    r->SetEnabled(true);
    Frames(1);
    // Only the first two calls matter; the update hooks of the same frame follow them.
    ASSERT_GE(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0], "a.OnEnable");
    EXPECT_EQ(gCalls[1], "a.Start");
}

TEST_F(Lifecycle, AComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedBackOn) {
    // Enabled, then off before any frame: it waits with its start still due, through quiet frames where
    // nothing else is enabled or destroyed, and starts on the frame it comes back on.
    Recorder* r = Make("a");
    r->SetEnabled(false);
    Frames(3);
    // Drops the calls from creation and switching off, so that the next OnEnable is the first
    // entry.
    gCalls.clear();
    r->SetEnabled(true);
    Frames(1);
    ASSERT_GE(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0], "a.OnEnable");
    EXPECT_EQ(gCalls[1], "a.Start");
    // A waiting one destroyed never starts, and the others still do.
    Recorder* gone = Make("b");
    gone->SetEnabled(false);
    Frames(1);
    Destroy(&gone->gameObject());
    // Created while b's destruction is still pending, so the waiting list holds one component that
    // goes away and one that must still start.
    Recorder* late = Make("c", false);
    Frames(1);
    gCalls.clear();
    late->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "c.Start"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "b.Start"), 0);
}

// Awake depends on the object being visible through its parents: the child is active itself, but
// its hidden parent delays Awake. Showing it a second time repeats OnEnable and not Awake.
TEST_F(Lifecycle, HiddenObjectsAwakeWhenFirstShown) {
    GameObject* parent = scene().CreateObject("parent");
    parent->SetActive(false);
    auto* r = new Recorder;
    r->tagName = "child";
    GameObject* child = scene().CreateObject("child", &parent->transform);
    child->Attach(std::unique_ptr<Component>(r));
    EXPECT_TRUE(gCalls.empty());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndAndEmptiesRefs) {
    Recorder* r = Make("a");
    Ref<GameObject> obj(&r->gameObject());
    Ref<Recorder> comp(r);
    // Gets Awake, OnEnable and Start out of the way, so that the log then covers the frame of the
    // destruction.
    Frames(1);
    gCalls.clear();

    struct Killer : Component {
        Ref<GameObject> target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!target) return;
            Destroy(target.Get());
            // Read straight after the Destroy call, in the same update: the reference must still
            // count as alive.
            sawAliveAfterDestroy = static_cast<bool>(target);
        }
    };
    auto* k = scene().CreateObject("killer")->AddComponent<Killer>();
    k->target = obj;
    Frames(1);
    EXPECT_TRUE(k->sawAliveAfterDestroy) << "destruction must wait for the end of the frame";
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    // It still ran its update in the frame it was destroyed, then OnDisable and OnDestroy.
    ASSERT_GE(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[gCalls.size() - 2], "a.OnDisable");
    EXPECT_EQ(gCalls.back(), "a.OnDestroy");
    EXPECT_EQ(scene().Find("a"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = scene().CreateObject("p");
    GameObject* child = scene().CreateObject("c", &parent->transform);
    Ref<GameObject> c(child);
    Destroy(parent);
    // Takes the place of the frame end, so no hooks of a frame are involved. The object count then
    // shows that parent and child are both gone.
    scene().FlushDestroyed();
    EXPECT_FALSE(c);
    EXPECT_EQ(scene().ObjectCount(), 0);
}

TEST_F(Lifecycle, TimedDestroyRunsInGameTime) {
    Ref<GameObject> o(scene().CreateObject("timed"));
    Destroy(o.Get(), 0.5f);
    Frames(20);  // 0.33 s
    EXPECT_TRUE(o);
    // Now 40 frames, about 0.67 s, have passed, which is beyond the 0.5 s delay.
    Frames(20);
    EXPECT_FALSE(o);
}

TEST_F(Lifecycle, TransformHierarchyWorldPose) {
    GameObject* p = scene().CreateObject("p");
    GameObject* c = scene().CreateObject("c", &p->transform);
    p->transform.SetPosition({0, 1, 2});
    p->transform.SetRotation(Quat::Euler(0, 90, 0));
    p->transform.SetLocalScale({2, 2, 2});
    c->transform.SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), a quarter
    // turn about y makes it (2, 0, 0), and adding (0, 1, 2) gives (2, 1, 2).
    Vec3 w = c->transform.position();
    EXPECT_NEAR(w.x, 2, 1e-4f);
    EXPECT_NEAR(w.y, 1, 1e-4f);
    EXPECT_NEAR(w.z, 2, 1e-4f);
    Vec3 back = p->transform.InverseTransformPoint(w);
    EXPECT_NEAR(back.z, 1, 1e-4f);
    // The true keeps the world pose, so the local position must be rewritten when the parent is
    // removed.
    c->transform.SetParent(nullptr, true);
    EXPECT_NEAR(c->transform.position().x, 2, 1e-4f);
}

TEST_F(Lifecycle, FindObjectsOfTypeSkipsHiddenUnlessAsked) {
    Make("a");
    Recorder* b = Make("b");
    b->gameObject().SetActive(false);
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<Recorder>(true).size(), 2u);
}

namespace {
// Has LateUpdate and no Update; the counter shows whether a frame skipped it or ran it twice.
struct OnlyLate : Component {
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct LateAndUpdate : OnlyLate {
    int updates = 0;
    // Runs inside Update, which lets a test change other components while the scene is still going
    // through its list.
    std::function<void()> during;
    void Update() override {
        ++updates;
        gCalls.push_back(name());
        if (during) during();
    }
};
}  // namespace

// Changing the lists during a pass must neither skip nor repeat a component. b is switched in each
// of three frames, yet b and c, which come after a, still get exactly one call per hook and frame.
TEST_F(Lifecycle, HooksATypeDoesNotHaveAreSkippedWithoutChangingTheOrder) {
    auto* a = scene().CreateObject("a")->AddComponent<LateAndUpdate>();
    auto* b = scene().CreateObject("b")->AddComponent<OnlyLate>();
    auto* c = scene().CreateObject("c")->AddComponent<LateAndUpdate>();
    // While a runs, b is switched off and on again: it moves to the end of the lists mid-pass.
    a->during = [b] {
        b->SetEnabled(false);
        b->SetEnabled(true);
    };
    Frames(3);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(a->late, 3);
    EXPECT_EQ(b->late, 3);
    EXPECT_EQ(c->late, 3);
    gCalls.clear();
    a->during = nullptr;
    c->SetEnabled(false);
    c->SetEnabled(true);  // re-enabled: now after a
    Frames(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "c", "a", "c"}));
    // Three calls from the first frames and two from the last; the switching of c leaves b alone.
    EXPECT_EQ(b->late, 5);
}
