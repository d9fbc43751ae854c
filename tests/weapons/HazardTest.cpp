// Hazards of the map: hurting surfaces, the beam that only draws and the turret whose beam hurts.
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "weapons/Laser.h"
#include "weapons/LaserTurret.h"
#include "weapons/TouchMeAndTakeDamage.h"
#include "weapons/WeaponFixture.h"

namespace rf {
namespace {

using test::TestPart;

class HazardTest : public test::WeaponWorldTest {
  protected:
    // Builds a turret with a Start child, an End under Start and a line to draw with. It is a
    // template because Laser and LaserTurret are wired through the same fields. A Laser looks
    // along Start's right axis, while a LaserTurret takes its direction from the offset between
    // itself and Start, so startLocal matters for the turret.
    template <class L>
    L* Beam(Vec3 at, Vec3 startLocal) {
        GameObject* o = scene().CreateObject("Turret");
        o->transform.SetPosition(at);
        GameObject* start = scene().CreateObject("Start", &o->transform);
        start->transform.SetLocalPosition(startLocal);
        start->transform.SetLocalRotation(Quat::LookRotation({1, 0, 0}));  // right axis along -z
        GameObject* end = scene().CreateObject("End", &start->transform);
        L* l = o->AddComponent<L>();
        l->startRaycastPoint = &start->transform;
        l->endLaser = &end->transform;
        l->laserbeam = o->AddComponent<LineRenderer>();
        l->maxLaserDistance = 20;
        return l;
    }
};

TEST_F(HazardTest, AHurtingSurfaceHurtsOnTouchAndFaintlyWhileTouched) {
    GameObject* spikes = Wall({0, 0, 0}, {1, 0.5f, 4});
    spikes->AddComponent<TouchMeAndTakeDamage>()->damage = 30;
    GameObject* o = scene().CreateObject("Foot");
    // The foot's underside starts at 0.45 and the top of the spikes is at 0.25, so it falls 0.2
    // before it touches. The 30 steps leave time for the touch and for at least one step of lying
    // on the spikes.
    o->transform.SetPosition({0, 0.6f, 0});
    o->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    o->AddComponent<Rigidbody>();
    TestPart* part = o->AddComponent<TestPart>();
    Steps(30);
    ASSERT_GE(part->hits.size(), 2u);
    EXPECT_FLOAT_EQ(part->hits[0].damage, 30) << "the touch";
    // The damage is per second here, at twice the surface's value: with a step of 0.02 s that is
    // 30 × 2 × 0.02 = 1.2.
    EXPECT_FLOAT_EQ(part->hits[1].damage, 30 * 2 * kStep) << "each step of touching";
    EXPECT_EQ(part->hits[0].attacker, nullptr);
}

TEST_F(HazardTest, ALaserDrawsToWhatItMeetsOrToItsLength) {
    Laser* l = Beam<Laser>({0, 2, 0}, {0, 0, 0});
    const Vec3 start = l->startRaycastPoint->position();
    const Vec3 along = l->startRaycastPoint->right();
    Steps(1);
    EXPECT_FALSE(l->hitSomething);
    // With nothing in the way the end lies the full maxLaserDistance of 20 from the start.
    EXPECT_NEAR(Distance(l->endLaser->position(), start + along * 20), 0, 1e-3f);
    // The wall at 5 stands behind the target at 3, so the beam has to pick the nearer of the two.
    // It ends on the target's near face, half its depth of 0.3 before its centre.
    Wall(start + along * 5, {1, 3, 0.2f});
    TestPart* part = Target(start + along * 3);
    Steps(1);
    ASSERT_TRUE(l->hitSomething);
    EXPECT_NEAR(Distance(l->endLaser->position(), start), 3 - 0.15f, 1e-2f);
    EXPECT_TRUE(part->hits.empty()) << "this beam only draws";
    ASSERT_EQ(l->laserbeam->positionCount(), 2);
    EXPECT_EQ(l->laserbeam->GetPosition(1), l->endLaser->position());
}

TEST_F(HazardTest, ATurretBeamHurtsWhatItCrossesAndMissesFiftyUnitsOut) {
    LaserTurret* t = Beam<LaserTurret>({0, 2, 0}, {0, 0, -0.5f});
    Steps(1);
    EXPECT_FALSE(t->hitSomething);
    // Beam set maxLaserDistance to 20, and the 50 is measured from the turret, not from Start half
    // a unit in front of it.
    EXPECT_NEAR(Distance(t->endLaser->position(), t->transform().position()), 50, 1e-3f)
        << "the miss length is 50 whatever the ray's length";
    TestPart* part = Target({0, 2, -4});
    Steps(3);
    // The target was added after the miss, so three steps give exactly three hits of 3 damage
    // each.
    ASSERT_EQ(part->hits.size(), 3u) << "every frame";
    EXPECT_FLOAT_EQ(part->hits[0].damage, 3);
    EXPECT_NEAR(part->hits[0].force.z, -1, 1e-5f) << "a force of length 1, which pushes nothing";
}

TEST_F(HazardTest, ATurretWithoutADirectionCastsNothing) {
    // Start lies on the turret itself, so the offset that gives the direction has no length. The
    // end of the beam then falls back onto the turret.
    LaserTurret* t = Beam<LaserTurret>({0, 2, 0}, {0, 0, 0});
    TestPart* part = Target({0, 2, 0});  // even a part on the turret itself
    Steps(3);
    EXPECT_FALSE(t->hitSomething);
    EXPECT_TRUE(part->hits.empty());
    EXPECT_EQ(t->endLaser->position(), t->transform().position());
}

}  // namespace
}  // namespace rf
