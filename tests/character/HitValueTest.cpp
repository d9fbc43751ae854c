// A hit is one value from its source to the health: each kind of source's hit arrives whole (attacker,
// weapon, head, point), the kill goes to the attacker and weapon of the hit that kills even when another
// attacker's hit lands in the same step, and the health's events fire once per hit with what was dealt.

#include "character/MatchEvents.h"
#include "engine/Template.h"
#include "platform/physics/Collider.h"
#include "StickmanFixture.h"
#include "weapons/Bullet.h"
#include "weapons/Explosion.h"
#include "weapons/TouchMeAndTakeDamage.h"

using namespace rf;
using namespace rf::test;

namespace {

/// Every hit one stickman's health announces, and every death its match hears, in order.
struct HitLog {
    // Each log brings its own match events, so deaths holds only what healths given to Listen
    // report.
    std::shared_ptr<MatchEvents> events = std::make_shared<MatchEvents>();
    // A hit that costs no health appears in taken but not in lost, so the two sizes can differ.
    std::vector<TakenHit> taken, lost;
    // The separate vectors cannot show how the events interleave, so each handler on the health
    // also appends its name here. The match's death event is left out; "die" comes from the
    // health's own event.
    std::vector<std::string> order;
    struct Death {
        CharacterInformation *victim, *killer;
        int weaponId;
    };
    std::vector<Death> deaths;
    // The handlers hold this log's address, so a log must stay where it is, neither copied nor
    // moved, while the health can still announce something.
    void Listen(CharacterHealth* h) {
        h->OnStickmanTakeDamage.Add(this, [this](const TakenHit& t) {
            taken.push_back(t);
            order.push_back("take");
        });
        h->OnHealthLost.Add(this, [this](const TakenHit& t) {
            lost.push_back(t);
            order.push_back("lost");
        });
        h->OnStickmanDie.Add(
            this, [this](CharacterInformation*, CharacterInformation*) { order.push_back("die"); });
        // The health reports its death through the match events it is given, so it gets this log's
        // before any hit is dealt. Otherwise deaths would stay empty.
        h->events = events;
        events->OnAnyDeath.Add(this, [this](CharacterInformation* v, CharacterInformation* k, int w) {
            deaths.push_back({v, k, w});
        });
    }
};

class HitValueTest : public StickmanTest {
  protected:
    // Without gravity the shot keeps to the line it is aimed along, so where it lands depends only
    // on its start and rotation.
    std::shared_ptr<Template> BulletTemplate() {
        return Template::FromJson(Json::parse(R"({"name": "Shot", "components": [
            {"type": "Rigidbody", "mass": 0.05, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.06},
            {"type": "Bullet"}]})"),
                                  "shot.json", &runtime.assets());
    }
    static Vec3 Centre(CharacterPart* p) { return p->transform().position(); }
};

}  // namespace

// Runs one fresh victim per kind of source and compares the first hit its health announces with
// what the source was given. Only the source differs between cases; the checks after it are
// shared, apart from the blast's looser ones.
TEST_F(HitValueTest, EveryKindOfHitReachesTheHealthWhole) {
    CharacterInformation* attacker = SpawnAlive(100, {0, 0, 30}, 10);
    attacker->SetEnabled(false);
    enum Kind { kBullet, kBlast, kSpikes };
    struct Case {
        const char* what;
        Kind kind;
        // What the hit must carry. Spikes are given no weapon, so theirs is -1.
        int weaponId;
        float damage;
    } cases[] = {
        {"a bullet from above", kBullet, 4, 12},
        {"a grenade's blast", kBlast, 6, 40},
        {"spikes on the head", kSpikes, -1, 30},
    };
    float z = 0;
    for (const Case& k : cases) {
        // Victims stand at z -10, -20 and -30, away from the attacker at z 30.
        z -= 10;
        CharacterInformation* victim = SpawnAlive(100, {0, 20, z});
        // The hub is switched off and gravity removed so that the body, spawned in the air, stays
        // about where it was measured while a bullet or the spikes need several steps to reach it.
        victim->SetEnabled(false);
        for (Rigidbody* r : victim->GetComponentsInChildren<Rigidbody>()) r->SetUseGravity(false);
        CharacterPart* head = Part(victim, "Hip/Torso/Head");
        ASSERT_TRUE(head);
        HitLog log;
        log.Listen(Health(victim));
        // Measured before any source exists. The blast's check below compares a point with this
        // value exactly, which works only if the head has not moved in between.
        const Vec3 top = Centre(head);
        GameObject* source = nullptr;
        if (k.kind == kBullet) {
            // The rotation looks along the negated offset, so the line of flight runs through the
            // head's centre. Coming from above, the shot meets the head before any other part.
            source = Instantiate(*BulletTemplate(), top + Vec3{0, 1.5f, 0.3f},
                                 Quat::LookRotation(Vec3{0, -1.5f, -0.3f}.Normalized()));
            Bullet* b = source->GetComponent<Bullet>();
            b->SetBullet(k.damage, attacker);
            b->weaponId = k.weaponId;
        } else if (k.kind == kBlast) {
            source = scene().CreateObject("Blast");
            source->transform.SetPosition(top + Vec3{0, 0.5f, 0});
            Explosion* e = source->AddComponent<Explosion>();
            e->radius = 100;  // every part's share is close to the full damage
            e->damage = k.damage;
            e->force = 0;
            e->damager = attacker;
            e->weaponId = k.weaponId;
            e->Explode();
        } else {
            source =
                Box("Spikes", "Untagged", top + Vec3{0, 0.65f, 0}, {0.6f, 0.6f, 0.6f});  // on the head alone
            source->AddComponent<TouchMeAndTakeDamage>()->damage = k.damage;
        }
        // A bullet can be gone by the end of the case, which would leave source dangling. The
        // reference reads as null then, so the clean-up can tell whether anything is left to
        // destroy.
        const Ref<GameObject> kept = source;
        // Stops at the first announced hit, so lasting contact with the spikes cannot add a second
        // one. The limit of 20 turns a miss into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && log.taken.empty(); ++i) Steps(1);
        ASSERT_EQ(log.taken.size(), 1u) << k.what;
        const TakenHit& t = log.taken.front();
        const bool byAttacker = k.kind != kSpikes;
        EXPECT_EQ(t.victim, victim) << k.what;
        EXPECT_EQ(t.attacker, byAttacker ? attacker : nullptr) << k.what;
        // The attacker is carried twice, as a Combatant in the hit and as a CharacterInformation
        // in the announcement. Both must name the same stickman, or both be null for the spikes.
        EXPECT_EQ(t.hit.attacker, byAttacker ? static_cast<Combatant*>(attacker) : nullptr) << k.what;
        EXPECT_EQ(t.hit.weaponId, k.weaponId) << k.what;
        // Distance takes a little off a blast, so 40 only has to arrive as more than 38.
        if (k.kind == kBlast) {
            // The blast reaches every part; the point is the centre of the part it hurt first.
            EXPECT_GT(t.hit.damage, k.damage * 0.95f) << k.what;
            // Either part may be hurt first; the head mark only has to agree with the point.
            EXPECT_EQ(t.hit.head, t.hit.point == top) << k.what << ": marked by the part it landed on";
        } else {
            EXPECT_FLOAT_EQ(t.hit.damage, k.damage) << k.what;
            EXPECT_TRUE(t.hit.head) << k.what;
            EXPECT_LT(Distance(t.hit.point, top), 0.6f) << k.what << ": where it landed";
            EXPECT_GT(t.hit.point.y, top.y) << k.what << ": on top of the head";
        }
        // The hit keeps the damage as dealt and the headshot factor shows only in the announced
        // damage. With a factor of 1.8, a bullet's 12 is announced as 21.6.
        EXPECT_NEAR(t.damage, t.hit.damage * (t.hit.head ? Health(victim)->headshotMultiplier : 1), 1e-3f)
            << k.what;
        if (GameObject* left = kept.Get()) Destroy(left);  // a spent bullet is gone already
        Destroy(&victim->gameObject());
        // Lets the removal take effect before the next victim appears and before this log, which
        // the handlers point to, goes out of scope.
        Steps(1);
    }
}

// Deals two hits straight to the torso with no step between them: 20, which a health of 100
// survives, then one far above what is left. In the border case the killing hit has no attacker,
// so the kill falls back to A, who hurt the victim before, and to A's weapon 4 rather than the
// hit's -1.
TEST_F(HitValueTest, TheKillGoesToTheAttackerAndWeaponOfTheKillingHitInTheSameStep) {
    CharacterInformation* a = SpawnAlive(100, {0, 0, 30}, 10);
    CharacterInformation* b = SpawnAlive(100, {0, 0, 40}, 11);
    a->SetEnabled(false);
    b->SetEnabled(false);
    struct Case {
        const char* what;
        bool firstByA;
        bool killerIsA;
        float second;  // damage of the second hit; a hazard's when it has no attacker
        bool secondByHazard;
        int killerWeapon;
    } cases[] = {
        {"A hurts, B kills", true, false, 600, false, 6},
        {"B hurts, A kills", false, true, 600, false, 4},
        {"A hurts, a border kills", true, true, 1000, true, 4},
    };
    float z = 0;
    for (const Case& k : cases) {
        z -= 10;
        CharacterInformation* victim = SpawnAlive(100, {0, 0, z});
        HitLog log;
        log.Listen(Health(victim));
        CharacterPart* torso = Part(victim, "Hip/Torso");
        CharacterInformation* first = k.firstByA ? a : b;
        CharacterInformation* second = k.firstByA ? b : a;
        const int aWeapon = 4, bWeapon = 6;
        // The attackers live through all the cases and their totals add up, so each case checks
        // the difference.
        const int killsA = a->kills, killsB = b->kills;
        // Both land before the world steps again, the way two shots that meet one body in a step do.
        torso->TakeHit({20, first, first == a ? aWeapon : bWeapon, false, Centre(torso), {}});
        if (k.secondByHazard)
            torso->TakeHit({k.second, nullptr, -1, false, Centre(torso), {}});
        else
            torso->TakeHit({k.second, second, second == a ? aWeapon : bWeapon, false, Centre(torso), {}});
        ASSERT_EQ(log.deaths.size(), 1u) << k.what;
        EXPECT_EQ(log.deaths[0].victim, victim) << k.what;
        EXPECT_EQ(log.deaths[0].killer, k.killerIsA ? a : b) << k.what;
        EXPECT_EQ(log.deaths[0].weaponId, k.killerWeapon) << k.what;
        EXPECT_EQ(a->kills - killsA, k.killerIsA ? 1 : 0) << k.what;
        EXPECT_EQ(b->kills - killsB, k.killerIsA ? 0 : 1) << k.what;
        Destroy(&victim->gameObject());
        Steps(1);
    }
}

// Sends a series of hits to one victim, changing one condition at a time. The counts carry over
// from block to block, so the order of the blocks matters.
TEST_F(HitValueTest, TheEventsFireOncePerHitWithWhatWasDealt) {
    CharacterInformation* a = SpawnAlive(100, {0, 0, 30}, 10);
    a->SetEnabled(false);
    CharacterInformation* victim = SpawnAlive(100, {0, 0, 0});
    CharacterHealth* h = Health(victim);
    // The share of the damage that is lost: a head hit of 40 becomes 72 with the headshot factor
    // of 1.8, and 72 * 0.75 = 54.
    h->damageReduceMultiplier = 0.75f;
    HitLog log;
    log.Listen(h);
    CharacterPart* head = Part(victim, "Hip/Torso/Head");
    CharacterPart* torso = Part(victim, "Hip/Torso");

    // The hit is passed in with its head mark false, yet it must be announced as a head hit: the
    // part that is struck sets the mark.
    head->TakeHit({40, a, 3, false, Centre(head), {}});
    ASSERT_EQ(log.taken.size(), 1u);
    ASSERT_EQ(log.lost.size(), 1u);
    EXPECT_FLOAT_EQ(log.taken[0].hit.damage, 40) << "as the attacker dealt it";
    EXPECT_FLOAT_EQ(log.taken[0].damage, 72) << "after the headshot factor";
    EXPECT_FLOAT_EQ(log.taken[0].loss, 54) << "after the reduction";
    EXPECT_FLOAT_EQ(log.lost[0].loss, 54);
    EXPECT_TRUE(log.lost[0].hit.head);
    EXPECT_LT(Distance(log.lost[0].headAt, Centre(head)), 0.5f) << "the number shows over the head";

    torso->TakeHit({20, a, 3, false, Centre(torso), {}});
    EXPECT_EQ(log.taken.size(), 1u) << "dropped: too soon after the last hit";
    EXPECT_EQ(log.lost.size(), 1u);

    // Clears the minimum gap between hits, so that only the immortality can be what stops the next
    // one.
    h->sinceDamage = 10;
    h->CanTakeDamage = false;  // immortal
    torso->TakeHit({20, a, 3, false, Centre(torso), {}});
    EXPECT_EQ(log.taken.size(), 1u) << "an immortal stickman takes nothing";
    h->CanTakeDamage = true;

    h->sinceDamage = 10;
    victim->isDemo = true;
    torso->TakeHit({20, a, 3, false, Centre(torso), {}});
    ASSERT_EQ(log.taken.size(), 2u) << "a demo stickman's hit is still announced";
    EXPECT_FLOAT_EQ(log.taken[1].loss, 0);
    EXPECT_EQ(log.lost.size(), 1u) << "but it loses nothing, so no number";
    victim->isDemo = false;

    // Drops the entries of the earlier hits, so the comparison below sees the last hit alone.
    log.order.clear();
    h->sinceDamage = 10;
    // The first hit left 46 of 100. This one costs 600 * 0.75 = 450, and the announced loss stays
    // 450 rather than being cut to the 46 that remained.
    torso->TakeHit({600, a, 3, false, Centre(torso), {}});
    EXPECT_EQ(log.order, (std::vector<std::string>{"lost", "die", "take"}))
        << "the number before the death it causes, the hit after it";
    ASSERT_EQ(log.taken.size(), 3u);
    EXPECT_FLOAT_EQ(log.taken[2].hit.damage, 600);
    EXPECT_FLOAT_EQ(log.taken[2].loss, 450);
}
