// Weapons in the match's flow: a wave change leaves no projectile of any kind behind, a long crate wave
// keeps a bounded number of crates, and what the match makes reports to the match, the camera shake included.
#include <gtest/gtest.h>

#include "match/FlowFixture.h"
#include "match/Map.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/BombCrate.h"
#include "weapons/Bullet.h"
#include "weapons/CameraShakeController.h"
#include "weapons/Explosion.h"
#include "weapons/Weapon.h"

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
    Seconds(40);   // room for more than twice the cap at one crate per 1.5 s
    int live = 0;  // the rain's crates, not those standing on the map itself
    for (BombCrate* c : scene().FindObjectsOfType<BombCrate>())
        live += c->GetComponentInParent<Map>() ? 0 : 1;
    EXPECT_GT(live, 0);
    EXPECT_LE(live, tune::match::kMaxLiveCrates);
    EXPECT_LE(static_cast<int>(game->drops.createdBox.size()), tune::match::kMaxLiveCrates);
}

TEST_F(WeaponFlow, WhatTheMatchMakesReportsToItsEvents) {
    Start(9, true);
    ASSERT_TRUE(RunToFight());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(P(i));
        EXPECT_EQ(P(i)->GetComponent<CharacterHealth>()->events, game->events) << "stickman " << i;
    }
    const int id = game->weaponPool[0]->Root().GetComponent<Weapon>()->Definition().id;
    Weapon* dropped = game->SpawnWeapon(id, nullptr, {0, 10, 0}, false, 0);
    Weapon* handed = game->SpawnWeapon(id, P(1), {0, 0, 0}, true, 0);
    ASSERT_TRUE(dropped && handed);
    EXPECT_EQ(dropped->events, game->events);
    EXPECT_EQ(handed->events, game->events);

    // A map that carries crates of its own; one of them blown is heard by the match and kicks its camera.
    game->SpawnMap(5);
    ASSERT_TRUE(game->playingMap);
    std::vector<BombCrate*> crates = game->playingMap->GetComponentsInChildren<BombCrate>(true);
    ASSERT_FALSE(crates.empty());
    for (BombCrate* c : crates) EXPECT_EQ(c->events, game->events);
    CameraShakeController* shake = scene().FindObjectOfType<CameraShakeController>();
    ASSERT_TRUE(shake && shake->rig);
    shake->shakeSuppressed = false;
    int heard = 0;
    game->events->OnExplode.Add(this, [&heard](Explosion&) { ++heard; });
    shake->rig->SetVelocity({});
    crates[0]->Blow(nullptr);
    EXPECT_GE(heard, 1);
    Frames(1);  // the kick lands at the next step
    const float kicked = shake->rig->velocity().y;
    EXPECT_GT(kicked, 1) << "a blast of the match shakes the camera up";

    // A blast that belongs to no match is not heard and shakes nothing.
    shake->rig->SetVelocity({});
    GameObject* loose = scene().CreateObject("Loose blast");
    loose->transform.SetPosition({0, 50, 0});
    const int before = heard;
    loose->AddComponent<Explosion>()->Explode();
    Frames(1);
    EXPECT_EQ(heard, before);
    EXPECT_LT(shake->rig->velocity().y, kicked / 4);
    game->events->OnExplode.Remove(this);
}

}  // namespace
}  // namespace rf::test
