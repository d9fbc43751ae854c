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
#include "control/SeatInput.h"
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
        // Let the stickmen land and stand after the map slid in.
        Frames(30);
    }

    float Across(int seat) {
        CharacterInformation* c = versus->StickmanOf(seat);
        return c && c->mainRig ? c->mainRig->position().z : NAN;
    }
    /// How far along the floor each seat's stickman went while `walker` walked seat `seat` away from the
    /// middle (so it pushes nobody) for half a second.
    std::vector<float> Walk(int seat, const Walker& walker) {
        std::vector<float> before;
        for (int s = 0; s < kMaxSeats; ++s) before.push_back(Across(s));
        // The screen's right is the world's -z.
        walker.hold(before[seat] > 0 ? -1 : 1);
        Frames(30);
        walker.hold(0);
        Frames(2);
        std::vector<float> moved;
        for (int s = 0; s < kMaxSeats; ++s) moved.push_back(std::abs(Across(s) - before[s]));
        Frames(60);  // comes to a stop before the next walk
        return moved;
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
    void ExpectOnlyMoved(const std::vector<float>& moved, int seat, const char* how) {
        for (int s = 0; s < static_cast<int>(moved.size()); ++s) {
            if (!versus->StickmanOf(s)) continue;
            if (s == seat)
                EXPECT_GT(moved[s], 1.0f) << how << " did not walk seat " << s + 1 << "'s stickman";
            else
                EXPECT_LT(moved[s], 0.3f) << how << " moved seat " << s + 1 << "'s stickman too";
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

    // Each person walks their own stickman only (the computer held back, so the walks show the people's).
    versus->StickmanOf(1)->GetComponent<AIController>()->SetEnabled(false);
    Frames(60);
    const std::vector<float> moved = Walk(2, PadWalker(*pad));
    EXPECT_GT(moved[2], 1.0f);
    EXPECT_LT(moved[0], 0.3f) << "the pad moved the keyboard seat's stickman";
    const std::vector<float> keys = Walk(0, KeyWalker("the arrows", SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT));
    EXPECT_GT(keys[0], 1.0f);
    EXPECT_LT(keys[2], 0.3f) << "the keys moved the pad seat's stickman";

    KnockOutAllBut(0);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].winner, 0);
    EXPECT_EQ(versus->wins[0], 1);
}

}  // namespace
}  // namespace rf::test
