// People playing versus on the real gameplay scene through SDL's real input code: SDL's virtual pads and
// the two keyboard halves (SDL key events). Each seat moves only its own stickman; an unplugged pad pauses
// the match until a pad comes back; any person's pause control stops and restarts it; and the round goes to
// the seat left standing.
#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/Controller.h"
#include "engine/Random.h"
#include "control/SeatInput.h"
#include "character/CharacterStep.h"
#include "match/VersusMatch.h"
#include "platform/input/GamePads.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/Rigidbody.h"
#include "support/VirtualPad.h"
#include "MatchFixture.h"

namespace rf::test {
namespace {

struct PadHints {
    PadHints() { UseVirtualPadsOnly(); }
};

/// How one seat's person walks: -1 to the screen's left, 1 to its right, 0 to let go.
struct Walker {
    const char* name;
    std::function<void(int)> hold;
};

class VersusPeopleTest : public MatchTest {
  protected:
    static constexpr uint64_t kSeed = 1;
    PadHints hints;  // before the input system starts
    SdlInput input;
    Game* game = nullptr;
    VersusMatch* versus = nullptr;
    std::vector<VersusRound> rounds;
    std::vector<bool> pauses;

    void SetUp() override {
        MatchTest::SetUp();
        runtime.SetInput(&input);
    }
    void TearDown() override {
        if (versus) {
            versus->OnRoundEnd.Remove(this);
            versus->OnPauseChanged.Remove(this);
        }
        runtime.SetInput(nullptr);
        MatchTest::TearDown();
    }

    void Start(std::vector<SeatKind> seats, std::vector<int> pads = {}) {
        // The same map whichever tests ran before: one on which nobody falls off a floe while standing still.
        Random::Global().Seed(kSeed);
        game = LoadGameplayScene();
        ASSERT_NE(game, nullptr);
        versus = &VersusMatch::On(*game);
        versus->seats = std::move(seats);
        versus->seatPads = std::move(pads);
        versus->OnRoundEnd.Add(this, [this](const VersusRound& r) { rounds.push_back(r); });
        versus->OnPauseChanged.Add(this, [this](bool p) { pauses.push_back(p); });
        ASSERT_TRUE(versus->Begin());
        for (int i = 0; i < 1200 && !versus->InRound(); ++i) Frames(1);
        ASSERT_TRUE(versus->InRound()) << "no fight 20 s after the match began";
        // No drops or crates: a walk must show the people's input, not a blast or a weapon landing.
        game->drops.StopRoutines();
        game->drops.allowSpawn = false;
        // Let the stickmen land and stand after the map slid in.
        Frames(60);
    }

    float Across(int seat) {
        CharacterInformation* c = versus->StickmanOf(seat);
        return c && c->mainRig ? c->mainRig->position().z : NAN;
    }
    /// One walk of one seat: how far its stickman went, and for every seat the frames its stickman ran.
    struct WalkSeen {
        float moved = 0;
        std::vector<int> ranFrames = std::vector<int>(kMaxSeats, 0);
    };
    /// `walker` walks seat `seat` for a third of a second away from the stickman nearest it (so it pushes
    /// nobody), then as long back (so it stays clear of the map's edges and its neighbours' start points).
    WalkSeen Walk(int seat, const Walker& walker) {
        for (int s = 0; s < kMaxSeats; ++s) {
            const CharacterInformation* c = versus->StickmanOf(s);
            EXPECT_TRUE(!c || c->isAlive) << "seat " << s + 1;
        }
        const float from = Across(seat);
        float nearest = NAN;
        for (int s = 0; s < kMaxSeats; ++s)
            if (const float z = Across(s); s != seat && !std::isnan(z) &&
                                           (std::isnan(nearest) || std::abs(z - from) < std::abs(nearest - from)))
                nearest = z;
        // The screen's right is the world's -z.
        const int away = nearest > from ? 1 : -1;
        WalkSeen seen;
        auto walkFor = [&](int dir) {
            walker.hold(dir);
            for (int f = 0; f < 20; ++f) {
                Frames(1);
                for (int s = 0; s < kMaxSeats; ++s)
                    if (const CharacterInformation* c = versus->StickmanOf(s))
                        seen.ranFrames[s] += c->GetComponent<CharacterStep>()->running ? 1 : 0;
            }
        };
        walkFor(away);
        seen.moved = std::abs(Across(seat) - from);
        walkFor(-away);
        walker.hold(0);
        Frames(40);  // comes to a stop before the next walk
        return seen;
    }
    static Walker PadWalker(VirtualPad& pad) {
        return {"pad", [&pad](int dir) { pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(dir * 32767)); }};
    }
    static Walker KeyWalker(const char* name, SDL_Scancode left, SDL_Scancode right) {
        return {name, [left, right](int dir) {
                    PushKey(left, dir < 0);
                    PushKey(right, dir > 0);
                }};
    }
    /// Every seat but `winner` knocked out by `winner`; frames until the round ends.
    void KnockOutAllBut(int winner) {
        for (int s = 0; s < kMaxSeats; ++s)
            if (CharacterInformation* c = versus->StickmanOf(s); c && s != winner)
                Health(c)->TakeDamage(100000, versus->StickmanOf(winner), false);
        for (int i = 0; i < 300 && rounds.empty(); ++i) Frames(1);
    }
    /// Seat `seat` walked its stickman, and nobody else's stickman took a running step.
    void ExpectOnlyMoved(const WalkSeen& seen, int seat, const char* how) {
        EXPECT_GT(seen.moved, 0.5f) << how << " did not walk seat " << seat + 1 << "'s stickman";
        for (int s = 0; s < kMaxSeats; ++s) {
            if (!versus->StickmanOf(s)) continue;
            if (s == seat)
                EXPECT_GT(seen.ranFrames[s], 30) << how << " did not run seat " << s + 1 << "'s stickman";
            else
                EXPECT_EQ(seen.ranFrames[s], 0) << how << " ran seat " << s + 1 << "'s stickman too";
        }
    }
};

TEST_F(VersusPeopleTest, FourPeopleEachMoveOnlyTheirOwnStickmanAndAnUnpluggedPadPausesUntilOneComesBack) {
    auto pad0 = std::make_unique<VirtualPad>();
    auto pad1 = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad0->Plugged() && pad1->Plugged()) << SDL_GetError();
    Frames(1);  // the input system sees both pads
    Start({SeatKind::Pad, SeatKind::KeysLeft, SeatKind::Pad, SeatKind::KeysRight}, {pad1->id(), -1, pad0->id()});
    ASSERT_NE(versus->InputOf(0), nullptr);
    EXPECT_EQ(versus->InputOf(0)->padId, pad1->id()) << "the pad the seat screen named";
    EXPECT_EQ(versus->InputOf(2)->padId, pad0->id());
    for (int s = 0; s < kMaxSeats; ++s) {
        SCOPED_TRACE(s);
        ASSERT_NE(versus->StickmanOf(s), nullptr);
        EXPECT_FALSE(versus->StickmanOf(s)->isPlayer) << "nobody's hits count for the quick-play missions";
        EXPECT_TRUE(versus->ControllerOf(s)->canControl);
    }

    const Walker walkers[] = {PadWalker(*pad1), KeyWalker("A/D", SDL_SCANCODE_A, SDL_SCANCODE_D),
                              PadWalker(*pad0), KeyWalker("the arrows", SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT)};
    for (int s = 0; s < kMaxSeats; ++s) {
        SCOPED_TRACE(walkers[s].name);
        ExpectOnlyMoved(Walk(s, walkers[s]), s, walkers[s].name);
    }

    // Seat 3's pad goes: the match stops and waits for a pad.
    pad0.reset();
    Frames(2);
    EXPECT_TRUE(versus->Paused());
    EXPECT_EQ(versus->WaitingSeat(), 2);
    EXPECT_EQ(Time::Get().timeScale, 0);
    EXPECT_FALSE(versus->Resume()) << "no going on while a seat has no pad";
    const float frozen = Across(1);
    PushKey(SDL_SCANCODE_D, true);
    Frames(20);
    PushKey(SDL_SCANCODE_D, false);
    EXPECT_FLOAT_EQ(Across(1), frozen) << "nobody moves while the match waits";

    // Another pad plugged in takes the empty seat and the match goes on by itself.
    auto pad2 = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad2->Plugged());
    Frames(2);
    EXPECT_FALSE(versus->Paused());
    EXPECT_EQ(versus->WaitingSeat(), -1);
    EXPECT_EQ(versus->InputOf(2)->padId, pad2->id());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    Frames(20);
    ExpectOnlyMoved(Walk(2, PadWalker(*pad2)), 2, "the new pad");

    KnockOutAllBut(3);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].winner, 3);
    EXPECT_EQ(rounds[0].kills, (std::vector<int>{0, 0, 0, 3}));
    for (int s = 0; s < kMaxSeats; ++s) EXPECT_FALSE(versus->ControllerOf(s)->canControl) << "round over";
}

TEST_F(VersusPeopleTest, TwoPeopleAgainstTheComputerPauseFromEitherDeviceAndTheLastStandingWins) {
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
    Frames(1);
    // The pad seat names no pad: it takes the one there is.
    Start({SeatKind::KeysRight, SeatKind::Cpu, SeatKind::Pad});
    EXPECT_EQ(versus->InputOf(1), nullptr) << "the computer's seat reads no device";
    EXPECT_EQ(versus->InputOf(2)->padId, pad->id());
    EXPECT_EQ(versus->StickmanOf(3), nullptr) << "an off seat has no stickman";
    EXPECT_TRUE(versus->StickmanOf(1)->GetComponent<AIController>()->enabled());
    EXPECT_FALSE(versus->StickmanOf(0)->GetComponent<AIController>()->enabled());

    // Escape from the keyboard pauses, the pad's Start goes on; then the pad's Start pauses, Escape goes on.
    const std::function<void()> keyboardPause = [] {
        PushKey(SDL_SCANCODE_ESCAPE, true);
        PushKey(SDL_SCANCODE_ESCAPE, false);
    };
    const std::function<void()> padPause = [&] {
        pad->Button(SDL_CONTROLLER_BUTTON_START, true);
    };
    const std::function<void()> presses[] = {keyboardPause, padPause, padPause, keyboardPause};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        presses[k]();
        Frames(1);
        pad->Release();
        Frames(1);
        EXPECT_EQ(versus->Paused(), k % 2 == 0);
        EXPECT_EQ(Time::Get().timeScale, k % 2 == 0 ? 0 : 1);
    }
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));

    // Each person walks their own stickman only (the computer held back: it runs by itself).
    versus->StickmanOf(1)->GetComponent<AIController>()->SetEnabled(false);
    Frames(60);
    ExpectOnlyMoved(Walk(2, PadWalker(*pad)), 2, "the pad");
    ExpectOnlyMoved(Walk(0, KeyWalker("the arrows", SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT)), 0, "the arrows");

    KnockOutAllBut(0);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].winner, 0);
    EXPECT_EQ(versus->wins[0], 1);
}

}  // namespace
}  // namespace rf::test
