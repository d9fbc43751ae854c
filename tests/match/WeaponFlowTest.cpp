// Weapons in the match's flow: a wave change leaves no projectile of any kind behind, and a long crate
// wave keeps a bounded number of crates.
#include <gtest/gtest.h>

#include "match/FlowFixture.h"
#include "match/Map.h"
#include "weapons/BombCrate.h"
#include "weapons/Bullet.h"

namespace rf::test {
namespace {

using WeaponFlow = FlowTest;

TEST_F(WeaponFlow, AWaveChangeClearsEveryKindOfProjectile) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    for (int i = 0; i < 4; ++i) P(i)->Freeze(true);
    for (const char* path : {"templates/projectiles/bullet.json", "templates/projectiles/bounce_bullet.json",
                             "templates/projectiles/grenade.json"}) {
        auto t = runtime.assets().Load<Template>(path);
        ASSERT_TRUE(t) << path;
        Bullet* b = Instantiate(*t, {0, 10, 0}, Quat::Identity())->GetComponent<Bullet>();
        ASSERT_TRUE(b) << path;
        b->speed = 0.01f;  // hangs in the air until the wave ends
        b->SetBullet(1, nullptr);
    }
    Frames(2);
    ASSERT_EQ(scene().FindObjectsOfType<Bullet>().size(), 3u);
    KillOpponents(nullptr);
    Seconds(1.5f);
    EXPECT_TRUE(scene().FindObjectsOfType<Bullet>().empty());
    EXPECT_TRUE(RunToFight()) << "the next wave starts as usual";
}

TEST_F(WeaponFlow, ALongCrateWaveKeepsItsCratesBounded) {
    Start(9);
    ASSERT_TRUE(RunToFight());
    ASSERT_TRUE(game->explodingBox);
    while (!game->IsRoutineRunning(game->drops.SpawnExplodingBoxCoro)) game->AfterCount();
    // Held still with their colliders off, so nobody dies and nothing sets a crate off.
    for (int i = 0; i < 4; ++i) P(i)->Freeze(false);
    Seconds(40);  // room for more than twice the cap at one crate per 1.5 s
    int live = 0;  // the rain's crates, not those standing on the map itself
    for (BombCrate* c : scene().FindObjectsOfType<BombCrate>()) live += c->GetComponentInParent<Map>() ? 0 : 1;
    EXPECT_GT(live, 0);
    EXPECT_LE(live, tune::match::kMaxLiveCrates);
    EXPECT_LE(static_cast<int>(game->drops.createdBox.size()), tune::match::kMaxLiveCrates);
}

}  // namespace
}  // namespace rf::test
