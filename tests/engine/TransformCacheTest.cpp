// World poses are cached per transform: every read after any change up the chain must equal the pose
// built from scratch.
#include <gtest/gtest.h>

#include <vector>

#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

// The world matrix built from the locals, with no cache involved.
Mat4 Rebuilt(const Transform& t) {
    Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // Recurses up to the root and multiplies on the way back, so the leaf gets root * mid * leaf.
    // The parent has to stand on the left; a transform without a parent ends the recursion with
    // its local matrix.
    return t.parent() ? Rebuilt(*t.parent()) * local : local;
}
// Multiplies the local rotations alone and leaves scale out, so the result stays a pure rotation
// even under a parent scaled unevenly.
Quat RebuiltRotation(const Transform& t) {
    return t.parent() ? RebuiltRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// The reads are part of the test: each call also leaves the caches filled, so the next change has
// something stale to expose.
void ExpectFresh(const Transform& t, const char* when) {
    SCOPED_TRACE(when);
    Vec3 expected = t.parent() ? Rebuilt(*t.parent()).MultiplyPoint(t.localPosition()) : t.localPosition();
    Vec3 got = t.position();
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
    Quat q = t.rotation(), e = RebuiltRotation(t);
    // q and -q are the same rotation, so the dot product of two equal unit quaternions may be 1 or
    // -1; the absolute value accepts both.
    EXPECT_NEAR(std::fabs(q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w), 1, 1e-5f);
    Mat4 m = t.LocalToWorld(), r = Rebuilt(t);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], r.m[i], 1e-5f) << "matrix element " << i;
    // Out to world space and back: a stale inverse beside a fresh forward matrix, or the reverse,
    // would not return the starting point. Two conversions add up rounding, hence the wider
    // tolerance.
    Vec3 back = t.InverseTransformPoint(t.TransformPoint({1, 2, 3}));
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.z, 3, 1e-4f);
}

class TransformCache : public test::RuntimeTest {
  protected:
    // root > mid > leaf, and a second root to move things to.
    void SetUp() override {
        root = scene().CreateObject("root");
        mid = scene().CreateObject("mid", &root->transform);
        leaf = scene().CreateObject("leaf", &mid->transform);
        other = scene().CreateObject("other");
        root->transform.SetPosition({1, 2, 3});
        mid->transform.SetLocalPosition({0, 1, 0});
        mid->transform.SetLocalRotation(Quat::Euler(30, 0, 0));
        leaf->transform.SetLocalPosition({0, 0, 2});
        other->transform.SetPosition({0, -5, 0});
        other->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
        ExpectFresh(leaf->transform, "before any change");  // fills every cache
    }
    GameObject *root, *mid, *leaf, *other;
};

}  // namespace

TEST_F(TransformCache, EveryChangeAboveReachesTheLeaf) {
    // The lambdas capture nothing, so they convert to plain function pointers and take the objects
    // as arguments.
    struct Case {
        const char* what;
        void (*change)(GameObject* root, GameObject* mid, GameObject* leaf);
    };
    // The cases build on each other: nothing is reset between them, so the mid and leaf cases run
    // under a root already moved, turned and unevenly scaled.
    const std::vector<Case> cases = {
        {"root moved", [](GameObject* r, GameObject*, GameObject*) { r->transform.SetPosition({4, 0, -1}); }},
        {"root turned",
         [](GameObject* r, GameObject*, GameObject*) { r->transform.SetLocalRotation(Quat::Euler(0, 0, 45)); }},
        {"root scaled",
         [](GameObject* r, GameObject*, GameObject*) { r->transform.SetLocalScale({2, 1, 0.5f}); }},
        {"mid moved", [](GameObject*, GameObject* m, GameObject*) { m->transform.SetLocalPosition({3, 3, 3}); }},
        {"mid turned twice",
         [](GameObject*, GameObject* m, GameObject*) {
             // Two writes with no read between them: the second one meets caches that are already
             // stale and must still count.
             m->transform.SetLocalRotation(Quat::Euler(0, 10, 0));
             m->transform.Rotate({5, 0, 0});
         }},
        {"leaf moved in world",
         [](GameObject*, GameObject*, GameObject* l) { l->transform.SetPosition({9, 9, 9}); }},
    };
    for (const Case& c : cases) {
        c.change(root, mid, leaf);
        // The leaf is read before mid, so it must notice a change higher up without mid having
        // been refreshed first.
        ExpectFresh(leaf->transform, c.what);
        ExpectFresh(mid->transform, c.what);
    }
}

TEST_F(TransformCache, TwoChangesBetweenReadsAndAReadBetweenThem) {
    // The mid level is read (fresh) while the root was left stale above it: a later root change still
    // reaches the leaf.
    root->transform.SetPosition({0, 0, 0});
    (void)mid->transform.rotation();
    // An invalidation that stopped at a root already marked stale would leave mid with the
    // rotation just read.
    root->transform.SetLocalRotation(Quat::Euler(90, 0, 0));
    ExpectFresh(leaf->transform, "after two root changes");
    Vec3 before = leaf->transform.position();
    // The leaf's offset from mid grows from 2 to 6 units. With 30 + 90 degrees about x above it,
    // its height shifts by 4 * sin(120°), about 3.5.
    mid->transform.SetLocalScale({3, 3, 3});
    EXPECT_NE(leaf->transform.position().y, before.y);
    ExpectFresh(leaf->transform, "after the mid scale");
    EXPECT_NEAR(leaf->transform.lossyScale().x, 3, 1e-6f);
}

TEST_F(TransformCache, ReparentingMovesTheCachesWithTheChain) {
    Vec3 world = leaf->transform.position();
    mid->transform.SetParent(&other->transform, true);
    EXPECT_NEAR(leaf->transform.position().x, world.x, 1e-4f);  // the pose is kept
    EXPECT_NEAR(leaf->transform.position().z, world.z, 1e-4f);
    ExpectFresh(leaf->transform, "kept pose under a new parent");
    other->transform.SetPosition({0, 10, 0});  // the new parent now moves the leaf, the old one does not
    ExpectFresh(leaf->transform, "new parent moved");
    Vec3 now = leaf->transform.position();
    root->transform.SetPosition({-50, 0, 0});
    // Exact equality holds because the root is no longer in the leaf's chain, so its move may not
    // alter even the last bit.
    EXPECT_EQ(leaf->transform.position().x, now.x);
    // Mid keeps the local values it was given under the other parent, so the leaf jumps in the
    // world although no local pose changed.
    mid->transform.SetParent(&root->transform, false);
    ExpectFresh(leaf->transform, "back under the root, local pose kept");
}
