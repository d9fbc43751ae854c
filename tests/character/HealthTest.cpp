// Health and hit zones: damage filters, headshots and reduction, credit, death and kill credit, respawn,
// the health bar, pushes, deadly borders and picking weapons up by touch.
#include "character/CharacterServices.h"
#include "character/CharacterStayInDimension.h"
#include "control/Controller.h"
#include "engine/Collision.h"
#include "match/Game.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "StickmanFixture.h"
#include "support/WeaponDefinition.h"
#include "weapons/ShowDamage.h"
#include "weapons/Weapon.h"

using namespace rf;
using namespace rf::test;

namespace {

/// Records the two health events of one stickman.
struct HealthEvents {
    // Attacker and damage as the event reports them, which is the amount before the victim's
    // damage reduction.
    std::vector<std::pair<CharacterInformation*, float>> hits;
    std::vector<std::pair<CharacterInformation*, CharacterInformation*>> deaths;
    // The handlers keep a pointer to this recorder, so it must stay in place and outlive the hits
    // it is meant to record.
    void Listen(CharacterHealth* h) {
        h->OnStickmanTakeDamage.Add(this, [this](const TakenHit& t) {
            hits.push_back({t.attacker, t.damage});
        });
        h->OnStickmanDie.Add(this, [this](CharacterInformation* v, CharacterInformation* k) {
            deaths.push_back({v, k});
        });
    }
};

}  // namespace

TEST_F(StickmanTest, DamageFilters) {
    struct Case {
        const char* what;
        // The value 10 stands for "long ago", so that only the clock under test can reject a hit.
        // The rows pin down the edges: a tenth of a second is still too soon, damage of exactly 1
        // counts, and a hit of 500 or more ignores the wait.
        float sinceSpawn, sinceDamage, damage;
        bool alive, endingGame, taken;
    } cases[] = {
        {"spawn-protected at 0.3 s", 0.3f, 10, 100, true, false, false},
        {"taken at 0.5 s", 0.5f, 10, 100, true, false, true},
        {"below 1", 10, 10, 0.99f, true, false, false},
        {"exactly 1", 10, 10, 1, true, false, true},
        {"dead", 10, 10, 50, false, false, false},
        {"0.05 s after a hit", 10, 0.05f, 20, true, false, false},
        {"0.1 s after a hit", 10, 0.1f, 20, true, false, false},
        {"0.11 s after a hit", 10, 0.11f, 20, true, false, true},
        {"600 just after a hit", 10, 0.05f, 600, true, false, true},
        {"500 just after a hit", 10, 0.05f, 500, true, false, true},
        {"ending the game", 10, 10, 50, true, true, false},
    };
    for (const Case& k : cases) {
        // A new stickman for each case, with enough health that even the 600 hit leaves him alive.
        CharacterInformation* c = SpawnAlive(1000, {0, 5, 0});
        c->gethit = SilentClip();
        CharacterHealth* h = Health(c);
        // The clocks are set by hand and no frame follows before the hit, so TakeDamage sees
        // exactly these values.
        h->sinceSpawn = k.sinceSpawn;
        h->sinceDamage = k.sinceDamage;
        c->isAlive = k.alive;
        h->EndingGame = k.endingGame;
        h->TakeDamage(k.damage, nullptr, false);
        EXPECT_EQ(h->currentHealth < 1000, k.taken) << k.what;
        EXPECT_EQ(c->source->isPlaying(), k.taken)
            << k.what << ": the hit sound plays for every accepted hit";
        // Removes the stickman before the next case spawns one at the same place.
        Destroy(&c->gameObject());
        Frames(1);
    }
}

TEST_F(StickmanTest, SecondHitWithinATenthIsDroppedThroughTheFrameClock) {
    CharacterInformation* c = SpawnAlive(1000, {0, 5, 0});
    c->Freeze(true);
    CharacterHealth* h = Health(c);
    h->TakeDamage(20, nullptr, false);
    Frames(1, 0.0625f);
    h->TakeDamage(20, nullptr, false);
    // Only 0.0625 s have passed, so the second hit changes nothing and health stays at 1000 - 20.
    EXPECT_FLOAT_EQ(h->currentHealth, 980);
    Frames(1, 0.0625f);
    h->TakeDamage(20, nullptr, false);
    // The third hit comes 0.125 s after the first and counts. The dropped hit must not restart the
    // clock, or this one would be only 0.0625 s late and be dropped as well.
    EXPECT_FLOAT_EQ(h->currentHealth, 960);
}

TEST_F(StickmanTest, SpawnProtectionCountsFrameTime) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    CharacterHealth* h = Health(c);
    // Respawn starts the protection clock at zero; from here it advances only with the frames
    // below.
    h->Respawn(100);
    Frames(3, 0.125f);  // 0.375 s
    h->TakeDamage(100, nullptr, false);
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
    // The limit is inclusive: at exactly 0.5 s the hit lands. Frames of 0.125 s add up without
    // rounding error, so the edge is met precisely.
    Frames(1, 0.125f);  // 0.5 s
    h->TakeDamage(100, nullptr, false);
    EXPECT_FLOAT_EQ(h->currentHealth, 0);
    EXPECT_FALSE(c->isAlive);
}

TEST_F(StickmanTest, HeadshotOnThePlayerWithReduction) {
    CharacterInformation* victim = SpawnAlive(100, {0, 5, 0});
    CharacterInformation* attacker = SpawnAlive(100, {0, 5, 5}, 10);
    CharacterHealth* h = Health(victim);
    // Set on the victim, so it lowers the health he loses but neither the attacker's credit nor
    // the amount in the event.
    h->damageReduceMultiplier = 0.75f;
    HealthEvents ev;
    ev.Listen(h);
    Part(victim, "Hip/Torso/Head")->TakeDamage(40, attacker, {});
    // A headshot multiplies by 1.8: 40 becomes 72, and the reduction takes 72 * 0.75 = 54 from the
    // health.
    EXPECT_FLOAT_EQ(h->currentHealth, 100 - 54);
    // The attacker is credited with the 40 that was passed in, before the headshot bonus and the
    // reduction.
    EXPECT_FLOAT_EQ(attacker->damage, 40);
    EXPECT_EQ(attacker->headShots, 1);
    ASSERT_EQ(ev.hits.size(), 1u);
    EXPECT_EQ(ev.hits[0].first, attacker);
    // The event carries the 72, with the headshot bonus but without the reduction.
    EXPECT_FLOAT_EQ(ev.hits[0].second, 72);
    EXPECT_EQ(h->lastEnemyAttack.Get(), attacker);
    EXPECT_FLOAT_EQ(h->sinceDamage, 0);
    EXPECT_FLOAT_EQ(victim->characterRenderer->lerping, victim->characterRenderer->hitTime) << "flashes";

    // The same hit on the torso is no headshot.
    h->sinceDamage = 1;
    Part(victim, "Hip/Torso")->TakeDamage(40, attacker, {});
    // No bonus this time: 40 * 0.75 = 30 off the remaining 46.
    EXPECT_FLOAT_EQ(h->currentHealth, 46 - 30);
    EXPECT_EQ(attacker->headShots, 1);
    EXPECT_FLOAT_EQ(ev.hits[1].second, 40);
}

TEST_F(StickmanTest, ImmortalStickmanSoundsHitButLosesNothing) {
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    CharacterInformation* attacker = SpawnAlive(100, {0, 5, 5}, 10);
    c->gethit = SilentClip();
    HealthEvents ev;
    ev.Listen(Health(c));
    c->Immortal(5);
    // The sound plays before immortality is considered; everything after that point, from the
    // flash to the credit and the events, is skipped.
    Health(c)->TakeDamage(30, attacker, true);
    EXPECT_TRUE(c->source->isPlaying());
    EXPECT_FLOAT_EQ(Health(c)->currentHealth, 100);
    EXPECT_FLOAT_EQ(c->characterRenderer->lerping, 0) << "no flash";
    EXPECT_FLOAT_EQ(attacker->damage, 0);
    EXPECT_EQ(attacker->headShots, 0);
    EXPECT_TRUE(ev.hits.empty());
    EXPECT_FALSE(Health(c)->lastEnemyAttack);
}

TEST_F(StickmanTest, DemoStickmanIsCreditedButKeepsItsHealth) {
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    CharacterInformation* attacker = SpawnAlive(100, {0, 5, 5}, 10);
    c->isDemo = true;
    // Far more than his health, yet he stays alive and the attacker is credited with all 2000.
    // Unlike immortality, the demo flag stops only the loss of health.
    Health(c)->TakeDamage(2000, attacker, false);
    EXPECT_FLOAT_EQ(Health(c)->currentHealth, 100);
    EXPECT_TRUE(c->isAlive);
    EXPECT_FLOAT_EQ(attacker->damage, 2000);
}

TEST_F(StickmanTest, KillCredit) {
    struct Case {
        float sinceHit;
        // Without an attacker the kill goes to the last enemy who hit, if that was less than 5 s
        // ago; exactly 5 s is too late. With an attacker he gets it himself, however old or fresh
        // the enemy's hit is.
        bool withAttacker, credited;
    } cases[] = {{4.9f, false, true}, {5.0f, false, false}, {0, true, true}, {30, true, true}};
    for (const Case& k : cases) {
        CharacterInformation* victim = SpawnAlive(100, {0, 5, 0});
        CharacterInformation* enemy = SpawnAlive(100, {0, 5, 5}, 10);
        CharacterInformation* other = SpawnAlive(100, {0, 5, -5}, 11);
        HealthEvents ev;
        ev.Listen(Health(victim));
        CharacterHealth* h = Health(victim);
        h->TakeDamage(10, enemy, false);
        // Has to follow the first hit, which starts this clock anew.
        h->sinceLastEnemyAttack = k.sinceHit;
        h->sinceDamage = 1;
        // The killing blow comes either from a third stickman or from nobody, as a fall or a
        // border would deal it.
        h->TakeDamage(1000, k.withAttacker ? other : nullptr, false);
        // The one stickman who should be credited, or null when the last hit is too old. Both kill
        // counters are checked against it, so a kill counted twice would show.
        CharacterInformation* want = k.withAttacker ? other : (k.credited ? enemy : nullptr);
        ASSERT_EQ(ev.deaths.size(), 1u);
        EXPECT_EQ(ev.deaths[0].first, victim);
        EXPECT_EQ(ev.deaths[0].second, want) << k.sinceHit;
        EXPECT_EQ(enemy->kills, want == enemy ? 1 : 0) << k.sinceHit;
        EXPECT_EQ(other->kills, want == other ? 1 : 0) << k.sinceHit;
        for (auto* s : {victim, enemy, other}) Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(StickmanTest, HurtByHisOwnBlastHeEarnsNothingAgainstHimself) {
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    CharacterInformation* enemy = SpawnAlive(100, {0, 5, 5}, 10);
    HealthEvents ev;
    ev.Listen(Health(c));
    CharacterHealth* h = Health(c);
    // Makes the enemy the last attacker. The victim's own blast must not take that place, as the
    // final check depends on it.
    h->TakeDamage(10, enemy, false);  // an enemy's earlier hit
    h->sinceDamage = 1;
    h->TakeDamage(40, c, false);
    // 100 - 10 from the enemy - 40 from himself.
    EXPECT_FLOAT_EQ(h->currentHealth, 50) << "the damage still lands";
    EXPECT_FLOAT_EQ(c->damage, 0) << "no damage credited to himself";
    h->sinceDamage = 1;
    h->TakeDamage(1000, c, false);
    ASSERT_EQ(ev.deaths.size(), 1u);
    EXPECT_EQ(c->kills, 0) << "no kill of himself";
    EXPECT_EQ(ev.deaths[0].second, enemy) << "the kill goes to the enemy who hit him last, as for a fall";
}

// A border collider that switches on under a standing stickman at a chosen moment; wide enough to find the
// feet wherever seconds of standing on long frames have shuffled them.
class BorderTest : public StickmanTest {
  protected:
    // Created switched off by Stand() and switched on by Touch(), so that the test chooses the
    // moment of contact.
    GameObject* border = nullptr;
    CharacterInformation* Stand(const std::string& borderName) {
        Ground(0);
        // The box reaches from the ground up to 0.6, so it covers the feet of whoever stands at
        // the origin.
        border = Box(borderName, "KillOnTouch", {0, 0.3f, 0}, {1, 0.6f, 6});
        border->GetComponent<Collider>()->SetEnabled(false);
        CharacterInformation* c = SpawnAlive(100, {0, 0.02f, 0});
        // Lets him settle on the ground before the border appears.
        Steps(5);
        return c;
    }
    void Touch() {
        border->GetComponent<Collider>()->SetEnabled(true);
        // One frame as long as a fixed step, so physics gets to report the contact without the
        // clocks moving on much.
        Frames(1, Time::Get().fixedDeltaTime);
    }
};

TEST_F(BorderTest, KillCreditThroughTheFrameClock) {
    for (int framesAfterHit : {39, 40}) {  // 4.875 s and 5 s at 0.125 s frames
        // Each round starts from an empty scene, as Stand() builds its ground and border again.
        scene().ClearForLoad();
        CharacterInformation* c = Stand("Bottom");
        CharacterInformation* enemy = SpawnAlive(100, {0, 20, 10}, 10);
        enemy->Freeze(true);
        Health(c)->TakeDamage(10, enemy, false);
        // 39 frames make 4.875 s, still inside the 5 s for credit even with the short frame of
        // Touch() on top; 40 frames make exactly 5 s and miss it.
        Frames(framesAfterHit, 0.125f);
        // Stops here if he died while waiting, since a death from another cause would make the
        // check of the credit meaningless.
        ASSERT_TRUE(c->isAlive);
        // Lying still this long it sleeps, and a sleeping body meets no newly switched-on scenery.
        for (auto& rb : c->rigidbodies) rb->WakeUp();
        Touch();
        EXPECT_FALSE(c->isAlive);
        EXPECT_EQ(enemy->kills, framesAfterHit == 39 ? 1 : 0) << framesAfterHit;
    }
}

TEST_F(BorderTest, DeadlyBorderKillsAndPlaysTheFallOutEffect) {
    struct Case {
        const char* name;
        // The rotation expected of the effect, which depends on the border's name. Lava has none:
        // it kills like the others but plays no effect.
        Vec3 euler;
        bool effect;
    } cases[] = {{"Left", {180, 0, 0}, true},
                 {"Right", {0, 0, 0}, true},
                 {"Top", {90, 0, 0}, true},
                 {"Bottom", {-90, 0, 0}, true},
                 {"Lava", {}, false}};
    for (const Case& k : cases) {
        scene().ClearForLoad();
        CharacterInformation* c = Stand(k.name);
        HealthEvents ev;
        ev.Listen(Health(c));
        Touch();
        EXPECT_FALSE(c->isAlive) << k.name;
        ASSERT_EQ(ev.deaths.size(), 1u) << "dies once however many parts touch";
        // The border is nobody's hit and no enemy struck before it, so the death has no killer.
        EXPECT_EQ(ev.deaths[0].second, nullptr);
        ParticleSystem* fx = Particles(c)->fallOutEffect.Get();
        EXPECT_EQ(fx->isPlaying(), k.effect) << k.name;
        if (k.effect) {
            // Compares the rotations by the angle between them, because several sets of Euler
            // angles can describe the same rotation.
            EXPECT_LT(Angle(fx->transform().rotation(), Quat::Euler(k.euler)), 0.01f) << k.name;
            // The border is 0.6 high, so a contact with it lies below 0.7; an effect left at the
            // body's centre would be higher.
            EXPECT_LT(fx->transform().position().y, 0.7f) << "at the contact point";
        }
    }
}

TEST_F(BorderTest, ProtectedStickmanSurvivesTheBorderButTheEffectPlays) {
    // Two different protections, the immortality timer and the spawn protection, must give the
    // same outcome: no damage, but the effect still plays.
    for (bool immortal : {true, false}) {
        scene().ClearForLoad();
        CharacterInformation* c = Stand("Bottom");
        if (immortal)
            c->Immortal(5);
        else
            Health(c)->Respawn(100);  // within its spawn protection
        Touch();
        EXPECT_TRUE(c->isAlive);
        EXPECT_FLOAT_EQ(Health(c)->currentHealth, 100);
        EXPECT_TRUE(Particles(c)->fallOutEffect->isPlaying());
    }
}

TEST_F(BorderTest, DeadStickmanIgnoresTheBorder) {
    CharacterInformation* c = Stand("Bottom");
    // Set directly instead of killing him, so nothing but the flag can keep the effect from
    // playing.
    c->isAlive = false;
    Touch();
    EXPECT_FALSE(Particles(c)->fallOutEffect->isPlaying());
}

TEST_F(StickmanTest, RespawnAndMaximumHealth) {
    CharacterInformation* c = Spawn({0, 5, 0});
    CharacterHealth* h = Health(c);
    h->Respawn(150);
    EXPECT_TRUE(c->isAlive);
    EXPECT_FLOAT_EQ(h->maxHealth, 150);
    h->currentHealth = 20;
    // Any stickman will do here; the reference only has to be set so that Respawn can be seen to
    // clear it.
    h->lastEnemyAttack = c;
    h->Respawn(0);
    EXPECT_FLOAT_EQ(h->maxHealth, 150) << "0 keeps the previous maximum";
    EXPECT_FLOAT_EQ(h->currentHealth, 150);
    EXPECT_FALSE(h->lastEnemyAttack);
    // A negative value is treated like 0: the maximum stays at 150.
    h->Respawn(-1);
    EXPECT_FLOAT_EQ(h->maxHealth, 150);

    OutfitData od;
    od.id = 2;
    od.hpModifier = 40;
    c->SetOutFit(&od);
    h->SetMaxHealth(100);
    // The outfit's bonus is added to the maximum passed in: 100 + 40.
    EXPECT_FLOAT_EQ(h->maxHealth, 140);
    h->currentHealth = 1;
    // Heals up to the maximum including the outfit's bonus, not to the 100 passed to SetMaxHealth.
    h->HealStickman();
    EXPECT_FLOAT_EQ(h->currentHealth, 140);
}

TEST_F(StickmanTest, HealthBar) {
    CharacterInformation* c = Spawn({0, 5, 0});
    CharacterHealth* h = Health(c);
    const Color green{0.13333334f, 0.8392157f, 0.12156863f, 1};
    h->SetHealthBar(0.75f, green);
    EXPECT_EQ(h->hpBar->color, green);
    // The size goes to the group on all three axes, while the bar inside keeps its own scale,
    // whose x then shows the health.
    EXPECT_EQ(h->hpGroup->transform.localScale(), (Vec3{0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(h->hpBar->transform().localScale(), (Vec3{1.9f, 0.3f, 1}));
    struct Case {
        // The width is 1.9 * health / maximum, so 50 of 100 gives 0.95. Health above the maximum
        // stops at 1.9, and at zero or below the whole group is hidden.
        float health, width;
        bool shown;
    } cases[] = {{100, 1.9f, true},     {50, 0.95f, true}, {250, 1.9f, true},
                 {0.5f, 0.0095f, true}, {0, 0, false},     {-30, 0, false}};
    h->maxHealth = 100;
    for (const Case& k : cases) {
        h->currentHealth = k.health;
        h->ShowHealthBar();
        EXPECT_EQ(h->hpGroup->activeSelf(), k.shown) << k.health;
        EXPECT_NEAR(h->hpBar->transform().localScale().x, k.width, 1e-6f) << k.health;
        // Only the width follows the health; the height must stay as it was.
        EXPECT_FLOAT_EQ(h->hpBar->transform().localScale().y, 0.3f);
    }
    h->SetHealthBar(0, Color::White());
    EXPECT_EQ(h->hpGroup->transform.localScale(), (Vec3{0, 0, 0})) << "scale 0 hides the bar";
}

TEST_F(StickmanTest, HealthBarFloatsAboveTheHead) {
    Ground(0);
    CharacterInformation* c = SpawnAlive(100, {0, 0.05f, 3});
    // Gives the body time to settle, so the bar is compared with a head that has moved from where
    // it spawned.
    Steps(60);
    const Vec3 bar = Health(c)->hpGroup->transform.position();
    const Vec3 head = c->headTransform->position();
    EXPECT_NEAR(bar.z, head.z, 1e-4f);
    EXPECT_GT(bar.y, head.y);
    // The bar stays in the play plane at x = 0, whatever the head does.
    EXPECT_FLOAT_EQ(bar.x, 0);
}

TEST_F(StickmanTest, HitPushAppliesEvenWhenTheHitIsDropped) {
    struct Case {
        // The length of the force decides, and it must be more than 1. The second row has length
        // sqrt(0.36 + 0.64) = 1 although no single component reaches it, so it does not push; 1.01
        // does.
        Vec3 force;
        bool pushed;
    } cases[] = {{{0, 0, 1}, false}, {{0, 0.6f, 0.8f}, false}, {{0, 0, 1.01f}, true}, {{0, 0, 30}, true}};
    for (const Case& k : cases) {
        CharacterInformation* c = Spawn({0, 5, 0});
        // Without gravity the body does not fall, which leaves the push as the main source of
        // movement.
        for (auto& rb : c->rigidbodies) rb->SetUseGravity(false);
        Health(c)->Respawn(100);  // spawn-protected: the hit itself is dropped
        CharacterPart* torso = Part(c, "Hip/Torso");
        Steps(1);
        // Taken after one step, so that any settling of the joints is not counted as part of the
        // push.
        const Vec3 before = torso->rig->velocity();
        torso->TakeDamage(50, nullptr, k.force);
        Steps(1);
        EXPECT_FLOAT_EQ(Health(c)->currentHealth, 100);
        const float gained = torso->rig->velocity().z - before.z;
        // The margin of 0.05 leaves room for small movements passed on by the neighbouring parts.
        EXPECT_EQ(gained > 0.05f, k.pushed) << k.force.z << " gained " << gained;
        EXPECT_EQ(Particles(c)->takeDamageEffect->isPlaying(), k.pushed) << k.force.z;
        Destroy(&c->gameObject());
        Frames(1);
    }
}

// ---- picking up, holding, dropping --------------------------------------------------------------------

class WeaponTouchTest : public StickmanTest {
  protected:
    /// A plain weapon: a small box body with a Weapon, resting where it is put.
    Weapon* LooseWeapon(Vec3 at) {
        GameObject* o = scene().CreateObject("Pistol");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.2f, 0.6f};
        o->AddComponent<Rigidbody>()->SetMass(1);
        // Gives pickup and drop something to switch: it is off while the weapon is held and on
        // again once it is dropped.
        o->AddComponent<CharacterStayInDimension>();
        Weapon* w = o->AddComponent<Weapon>();
        // An unusual number, so that reading 7 back from the holder shows that the ammunition came
        // from this weapon's own definition.
        OwnDefinition(*w).baseAmmo = 7;
        return w;
    }
    static CharacterFighting* Fighting(CharacterInformation* c) {
        return c->GetComponent<CharacterFighting>();
    }
};

TEST_F(WeaponTouchTest, TouchingAFreeWeaponPicksItUp) {
    Ground(0);
    CharacterInformation* c = SpawnAlive(100, {0, 0.02f, 0});
    c->pickup = SilentClip();
    std::vector<bool> changes;
    Fighting(c)->OnWeaponChange.Add(this, [&](bool has) { changes.push_back(has); });
    Steps(3);
    // Placed just above the torso, so that the two bodies meet within the few steps that follow.
    Weapon* w = LooseWeapon(c->transform().Find("Hip/Torso")->position() + Vec3{0, 0.3f, 0});
    Steps(3);
    ASSERT_TRUE(Fighting(c)->hasWeapon());
    EXPECT_EQ(Fighting(c)->weapon.Get(), w);
    EXPECT_EQ(w->owner.Get(), c);
    // One single change, even if several parts of the body touch the weapon during these steps.
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(c->source->isPlaying()) << "pickup sound";
    EXPECT_EQ(w->gameObject().layer(), 9) << "takes the holder's layer";
    EXPECT_FALSE(w->GetComponent<CharacterStayInDimension>()->enabled());
    ConfigurableJoint* j = Fighting(c)->holdWeaponJoint.Get();
    ASSERT_NE(j, nullptr);
    // The joint lives on the right hand and reaches out to the weapon's body, so the weapon itself
    // carries no joint.
    EXPECT_EQ(&j->gameObject(), &Fighting(c)->rightHand->gameObject());
    EXPECT_EQ(j->connectedBody.Get(), w->body());
    EXPECT_FLOAT_EQ(w->body()->angularDrag(), 20);
    EXPECT_EQ(Fighting(c)->GetWeaponCurrentAmmo(), 7);

    Steps(50);
    // The joint's two anchors are the same point when it holds perfectly; after 50 steps they may
    // have drifted apart by less than 0.1.
    EXPECT_LT(Distance(j->WorldAnchor(), j->WorldConnectedAnchor()), 0.1f) << "held in the hand";
}

TEST_F(WeaponTouchTest, HeldWeaponOrArmedStickmanTakesNothing) {
    Ground(0);
    CharacterInformation* a = SpawnAlive(100, {0, 0.02f, 0});
    CharacterInformation* b = SpawnAlive(100, {0, 0.02f, 4}, 10);
    Steps(3);
    // Both weapons start far from the stickmen, so that no real contact interferes with the
    // pickups made by hand.
    Weapon* first = LooseWeapon({0, 10, -8});
    Weapon* second = LooseWeapon({0, 10, -6});
    Fighting(a)->PickupWeapon(first, false);
    Fighting(a)->PickupWeapon(second, false);
    EXPECT_EQ(Fighting(a)->weapon.Get(), first) << "armed without forcePick: ignored";
    EXPECT_FALSE(second->owner);

    // b touches a's weapon: it has an owner, so it stays with a.
    CharacterPart* part = Part(b, "Hip/Torso");
    // A contact built by hand and passed straight to the part. As b has empty hands, only the
    // weapon's owner can stop him from taking it.
    Collision touch;
    touch.gameObject = &first->gameObject();
    touch.rigidbody = first->body();
    touch.contacts.push_back({first->transform().position(), {0, 1, 0}, 0});
    part->OnCollisionEnter(touch);
    EXPECT_FALSE(Fighting(b)->hasWeapon());

    // forcePick swaps.
    Fighting(a)->PickupWeapon(second, true);
    EXPECT_EQ(Fighting(a)->weapon.Get(), second);
    // The swap has to release the old weapon as well, or it would still belong to a stickman who
    // no longer holds it.
    EXPECT_FALSE(first->owner);
}

TEST_F(WeaponTouchTest, DropKeepsTheLayerForThreeSecondsEvenAfterTheDropperIsGone) {
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    Weapon* w = LooseWeapon({0, 10, -8});
    Fighting(c)->PickupWeapon(w, false);
    ASSERT_EQ(w->gameObject().layer(), 9);
    // Kept from before the drop, because the fighting component lets go of the joint; this
    // reference later shows that the joint was destroyed.
    Ref<ConfigurableJoint> joint = Fighting(c)->holdWeaponJoint;
    Health(c)->TakeDamage(1000, nullptr, false);  // death drops the weapon
    EXPECT_FALSE(Fighting(c)->hasWeapon());
    EXPECT_FALSE(w->owner);
    EXPECT_EQ(w->transform().localScale(), (Vec3{1.25f, 1.25f, 1.25f}));
    EXPECT_TRUE(w->GetComponent<CharacterStayInDimension>()->enabled());
    // The drag of 20 belongs to being held, so dropping sets it back to 0.
    EXPECT_FLOAT_EQ(w->body()->angularDrag(), 0);
    Frames(1, 0.125f);
    EXPECT_FALSE(joint) << "the hand joint goes";
    // The return of the layer must not depend on the dropper, who is gone long before the three
    // seconds are over.
    Destroy(&c->gameObject());
    // With the frame above, 23 frames have passed since the drop, 2.875 s; the two further frames
    // below make 3.125 s.
    Frames(22, 0.125f);  // 2.875 s
    EXPECT_EQ(w->gameObject().layer(), 9);
    Frames(2, 0.125f);
    EXPECT_EQ(w->gameObject().layer(), 0);
}

TEST_F(WeaponTouchTest, DropAndDestroyEmptiesTheHand) {
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    Weapon* w = LooseWeapon({0, 10, -8});
    Fighting(c)->PickupWeapon(w, false);
    Ref<Weapon> ref = w;
    // The hand is empty at once, while the weapon lives on for a second: it is still there after 7
    // frames (0.875 s) and gone after 9 (1.125 s).
    w->DropAndDestroy();
    EXPECT_FALSE(Fighting(c)->hasWeapon());
    Frames(7, 0.125f);
    EXPECT_TRUE(ref);
    Frames(2, 0.125f);
    EXPECT_FALSE(ref) << "destroyed a second later";
}

// ---- the player's hits report to the daily missions and show damage numbers ---------------------------

class PlayerHitTest : public StickmanTest {
  protected:
    Controller* controller = nullptr;
    Game* game = nullptr;
    ShowDamage* numbers = nullptr;
    void SetUp() override {
        StickmanTest::SetUp();
        game = scene().CreateObject("Game")->AddComponent<Game>();
        // Keeps the match from running its own updates; the test calls the methods it needs
        // directly.
        game->SetEnabled(false);
        controller = scene().CreateObject("Controller")->AddComponent<Controller>();
        game->playerController = controller;
        auto* missions = scene().CreateObject("Missions")->AddComponent<DailyMissionController>();
        game->dailyMission = missions;
        missions->missionCount = 3;
        PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
        const MissionType kinds[] = {MissionType::DealDamage, MissionType::Headshot,
                                     MissionType::PickUpWeapon};
        // The slot number is what the checks use later: 0 for damage, 1 for headshots, 2 for
        // pickups.
        for (int slot = 0; slot < 3; ++slot) {
            PersistenData::SetMissionType(slot, static_cast<int>(kinds[slot]));
            // A goal far out of reach, so no mission is completed during the test and the progress
            // can be read as a plain sum.
            PersistenData::SetMissionAmount(slot, 1e6f);
        }
        GameObject* cam = scene().CreateObject("Camera");
        cam->transform.SetLocalEulerAngles({0, 90, 0});
        // Ten units to the side and turned by 90 degrees, so the camera looks along +x at the
        // plane the stickmen fight in.
        cam->transform.SetPosition({-10, 0, 0});
        GameObject* panel = scene().CreateObject("Numbers");
        numbers = panel->AddComponent<ShowDamage>();
        numbers->gameMainCamera = cam->AddComponent<Camera>();
        GameObject* label = scene().CreateObject("Label", &panel->transform);
        numbers->sampleLabel = label->AddComponent<Text>();
        // The sample stays inactive and is only a pattern for the numbers shown. Labels() counts
        // active children, so it is left out.
        label->SetActive(false);
        game->damageDisplay = numbers;
    }
    // Returns the visible numbers in child order, so a newer one comes after the older ones.
    std::vector<Text*> Labels() {
        std::vector<Text*> out;
        for (Transform* t : numbers->transform().children())
            if (t->gameObject().activeSelf()) out.push_back(t->gameObject().GetComponent<Text>());
        return out;
    }
};

TEST_F(PlayerHitTest, PlayersHitsCountForMissionsAndEveryHitShowsANumber) {
    CharacterInformation* player = SpawnAlive(100, {0, 5, 0});
    CharacterInformation* enemy = SpawnAlive(300, {0, 5, 5}, 10);
    // Makes this stickman the player; it is what separates his hits and pickups from the enemy's
    // below.
    controller->SetControl(player, game);
    game->ListenToStickman(player);
    game->ListenToStickman(enemy);

    Part(enemy, "Hip/Torso/Head")->TakeDamage(40, player, {});
    // The mission counts the 40 passed in, while the number on screen shows 72, the headshot's 40
    // * 1.8.
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 40) << "damage as passed";
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(1), 1);
    std::vector<Text*> shown = Labels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "72");
    EXPECT_EQ(shown[0]->fontSize, 50);

    // An opponent's hit on the player counts for nothing but still shows its number.
    Health(player)->damageReduceMultiplier = 0.75f;
    Part(player, "Hip/Torso/Head")->TakeDamage(40, enemy, {});
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 40);
    shown = Labels();
    ASSERT_EQ(shown.size(), 2u);
    // The number shows the health really taken: 72 * 0.75 = 54, after the reduction.
    EXPECT_EQ(shown[1]->text, "54");

    // A body hit counts as passed and is no headshot.
    Health(enemy)->sinceDamage = 1;
    Part(enemy, "Hip/Torso")->TakeDamage(10, player, {});
    // 40 from the headshot and 10 from this hit; the enemy's hit in between added nothing.
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 50);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(1), 1);
    EXPECT_EQ(Labels().size(), 3u);

    // A demo stickman loses no health: no number (the match never fights one, the menu's are its own).
    enemy->isDemo = true;
    // Without this the hit would be dropped as too soon, and the missing number would say nothing
    // about the demo flag.
    Health(enemy)->sinceDamage = 1;
    Part(enemy, "Hip/Torso")->TakeDamage(10, player, {});
    EXPECT_EQ(Labels().size(), 3u);

    // A player's pickup counts, an opponent's does not.
    auto gun = [this] {
        GameObject* o = scene().CreateObject("Gun");
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
        return o->AddComponent<Weapon>();
    };
    // The enemy goes first, so that the mission can be seen still at 0 before the player's own
    // pickup raises it to 1.
    enemy->GetComponent<CharacterFighting>()->PickupWeapon(gun(), false);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(2), 0);
    player->GetComponent<CharacterFighting>()->PickupWeapon(gun(), false);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(2), 1);
}
