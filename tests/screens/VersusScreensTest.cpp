// The versus screens in the real gameplay scene: the seat cards' cycling (taken keyboard and touch halves
// skipped), pads joining and leaving the seats, when FIGHT may start, and the match's own panels over the
// fight: the strip, the scoreboard after a round, the match's end with REMATCH and MENU, and the pause.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "control/SeatInput.h"
#include "engine/Time.h"
#include "match/VersusMatch.h"
#include "platform/input/GamePads.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Image.h"
#include "progress/Storage.h"
#include "screens/BackKey.h"
#include "screens/IngameUI.h"
#include "screens/MenuFixture.h"
#include "screens/MenuUI.h"
#include "screens/VersusHud.h"
#include "screens/VersusUI.h"

namespace rf::test {
namespace {

using K = SeatKind;

// Drives the seat screen and the versus match through the real scene, mostly by clicking the
// buttons a player would, and checks the match's state against what the panels show. A typical
// test calls Open, arranges the seats with Seats or by taps, starts with FightNow and then plays
// rounds with WinRound. Open fills in the two screen pointers the other helpers use, so it has to
// come first; a test that skips it must find the HUD itself. Pads and keys are static state
// outside the scene, so each test starts with no pads and clears both at its end.
class VersusScreens : public MenuTest {
  protected:
    VersusUI* seats = nullptr;
    VersusHud* hud = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        GamePads::Reset();
    }
    void TearDown() override {
        GamePads::Reset();
        Input::Reset();
        MenuTest::TearDown();
    }
    // A fatal assertion in a helper ends only the helper, not the test that called it, so a
    // failure here can be followed by others in the same test.
    void Open() {
        Load();
        seats = Find<VersusUI>();
        hud = Find<VersusHud>();
        ASSERT_TRUE(seats && hud);
        Click(game->menuUI->versusButton);
        ASSERT_TRUE(Shown(seats->Panel));
        // Several tests count on this starting row: the two keyboard halves in seats 1 and 2, and
        // computers in seats 3 and 4.
        ASSERT_EQ(seats->seats, (std::vector<K>{K::KeysLeft, K::KeysRight, K::Cpu, K::Cpu}));
    }
    // Writes the kinds past the tap and pad rules, then has the screen redraw from them. It leaves
    // seatPads alone, so a test that puts a Pad here has to set the matching pad id too.
    void Seats(std::vector<K> kinds) {
        seats->seats = std::move(kinds);
        seats->Refresh();
    }
    void Tap(int seat) { Click(seats->seatButtons[seat]); }
    /// Starts the match from the seat screen; frames until the first fight is on.
    void FightNow(int roundsToWin = 5) {
        seats->roundsToWin = roundsToWin;
        seats->Refresh();
        Click(seats->fightButton);
        ASSERT_TRUE(hud->Match());
        // The 1200 frames are the 20 seconds of the message at 60 frames a second. The loop stops
        // as soon as the round is on, so the limit costs time only on failure.
        for (int i = 0; i < 1200 && !hud->Match()->InRound(); ++i) Frames(1);
        ASSERT_TRUE(hud->Match()->InRound()) << "no fight 20 s after FIGHT";
    }
    /// Every seat but `winner` knocked out; frames until the round is over.
    void WinRound(int winner) {
        // Waiting for the round first lets calls follow one another directly: a second call sits
        // out the scoreboard and the next countdown before it strikes. The seat is an index from
        // 0, so winner 2 is the player shown as P3.
        VersusMatch* m = hud->Match();
        for (int i = 0; i < 1200 && !m->InRound(); ++i) Frames(1);
        ASSERT_TRUE(m->InRound());
        // An empty seat has no stickman and is passed over. The winner's own stickman is handed in
        // with each hit, so the winner's seat must be a taken one.
        for (int s = 0; s < kMaxSeats; ++s)
            if (CharacterInformation* c = m->StickmanOf(s); c && s != winner)
                Health(c)->TakeDamage(100000, m->StickmanOf(winner), false);
        // The end of the round is given up to 120 frames to register after the last knock-out,
        // rather than being expected at once.
        for (int i = 0; i < 120 && m->InRound(); ++i) Frames(1);
        ASSERT_FALSE(m->InRound());
    }
};

TEST_F(VersusScreens, OpenedByAFingerTheSeatsStartOnTheScreensHalvesAndByTheMouseOnTheKeyboards) {
    Open();
    Click(seats->closeButton);
    ASSERT_FALSE(Shown(seats->Panel));
    const struct {
        int pointer;
        std::vector<K> want;
    } cases[] = {
        {7, {K::TouchLeft, K::TouchRight, K::Cpu, K::Cpu}},
        {PointerEvent::kMouse, {K::KeysLeft, K::KeysRight, K::Cpu, K::Cpu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A press and its release leave this pointer as the latest one used, which is what the
        // next opening goes by: finger 7 gives the touch halves, the mouse the keyboard halves.
        Input::SetTouch(c.pointer, {100, 100}, true);
        Input::SetTouch(c.pointer, {100, 100}, false);
        Click(game->menuUI->versusButton);
        EXPECT_EQ(seats->seats, c.want);
        // The starting seats are chosen on opening, so the screen has to be closed before the next
        // case can get its own.
        Click(seats->closeButton);
    }
}

TEST_F(VersusScreens, TappingACardWalksItsKindsSkippingHalvesAnotherSeatHolds) {
    Open();
    // The full walk is Off, Cpu, KeysLeft, KeysRight, TouchLeft, TouchRight and back to Off. Any
    // number of seats may be Off or Cpu, but a keyboard or touch half belongs to one seat at a
    // time and is stepped over while another holds it. Pad is not a stop on the walk; a tap on a
    // pad's seat goes to Off.
    struct Case {
        std::vector<K> before;
        int seat;
        K after;
    } cases[] = {
        {{K::Off, K::KeysLeft, K::Off, K::Off}, 0, K::Cpu},
        {{K::Cpu, K::KeysRight, K::Off, K::Off}, 0, K::KeysLeft},
        {{K::KeysLeft, K::KeysRight, K::Cpu, K::Cpu}, 2, K::TouchLeft},  // both keyboard halves taken
        {{K::KeysLeft, K::KeysRight, K::TouchLeft, K::Cpu}, 3, K::TouchRight},
        {{K::KeysLeft, K::KeysRight, K::TouchLeft, K::TouchRight}, 0, K::Off},  // every half held elsewhere
        {{K::TouchRight, K::Cpu, K::Off, K::Off}, 0, K::Off},
        {{K::Pad, K::Cpu, K::Off, K::Off}, 0, K::Off},  // the pad gets up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat + 1 << " from " << SeatKindName(c.before[c.seat]));
        Seats(c.before);
        // Every case gives pad 7 to seat 1, but it matters only in the last one, where the tap
        // must also release the pad's id.
        seats->seatPads = {7, -1, -1, -1};
        Tap(c.seat);
        // Only the tapped seat differs from the starting row, so the comparison also catches a tap
        // that disturbs a neighbour.
        std::vector<K> want = c.before;
        want[c.seat] = c.after;
        EXPECT_EQ(seats->seats, want);
        EXPECT_EQ(seats->seatDevices[c.seat]->text, VersusUI::DeviceLabel(c.after));
        if (c.before[c.seat] == K::Pad) {
            EXPECT_EQ(seats->seatPads[0], -1);
        }
    }
    // A whole turn from the defaults' seat 2 comes back to the arrows, past the left keys seat 1 holds.
    Seats({K::KeysLeft, K::KeysRight, K::Cpu, K::Cpu});
    std::vector<K> seen;
    // Six kinds less the one seat 1 holds leaves five stops, so the fifth tap lands on KeysRight
    // again.
    for (int i = 0; i < 5; ++i) {
        Tap(1);
        seen.push_back(seats->seats[1]);
    }
    EXPECT_EQ(seen, (std::vector<K>{K::TouchLeft, K::TouchRight, K::Off, K::Cpu, K::KeysRight}));
    EXPECT_EQ(TextOf(seats->seatNames[1]), "P2");
    Tap(2);
    Tap(3);  // the left touch half is seat 3's now
    EXPECT_EQ(seats->seats, (std::vector<K>{K::KeysLeft, K::KeysRight, K::TouchLeft, K::TouchRight}));
    EXPECT_EQ(TextOf(seats->seatNames[3]), "P4") << "a person's seat is named by its number";
    Tap(3);
    EXPECT_EQ(TextOf(seats->seatNames[3]), "") << "an empty seat has no name";
    Tap(3);
    EXPECT_EQ(TextOf(seats->seatNames[3]), "CPU");
}

TEST_F(VersusScreens, APadTakesTheFirstSeatNoPersonHoldsOnceAndUnpluggedGivesItBackToTheComputer) {
    Open();
    // Plugging a pad in seats nobody: three are attached here, yet after the first press only pad
    // 7 has a seat.
    for (int id : {7, 8, 9}) GamePads::Attach(id);
    // The seat changes within the button call itself, with no frame run in between. Seats 1 and 2
    // count as people's, so the first one open is seat 3, held by the computer.
    GamePads::SetButton(7, PadButton::A, true);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::KeysLeft, K::KeysRight, K::Pad, K::Cpu}));
    EXPECT_EQ(seats->seatPads[2], 7);
    EXPECT_EQ(TextOf(seats->seatDevices[2]), "Pad");
    EXPECT_EQ(TextOf(seats->seatNames[2]), "P3");
    GamePads::SetButton(7, PadButton::A, false);
    GamePads::SetButton(7, PadButton::Start, true);
    EXPECT_EQ(seats->seats[3], K::Cpu) << "a seated pad pressing again stays where it is";
    GamePads::SetButton(8, PadButton::Start, true);
    EXPECT_EQ(seats->seats[3], K::Pad);
    EXPECT_EQ(seats->seatPads[3], 8);
    // People at both keyboard halves (a key of each pressed): no seat is left for a third pad.
    Input::SetKey(KeyCode::A, true);
    Input::SetKey(KeyCode::LeftArrow, true);
    // The frame must run while both keys are down, so that the screen sees each half in use.
    // Without it the halves would count as unattended and pad 9 could take seat 1.
    Frames(1);
    Input::SetKey(KeyCode::A, false);
    Input::SetKey(KeyCode::LeftArrow, false);
    Input::BeginFrame();
    GamePads::SetButton(9, PadButton::A, true);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::KeysLeft, K::KeysRight, K::Pad, K::Pad})) << "no seat left";

    // Unplugging also takes effect without a frame. The seat turns to Cpu and its pad id to -1,
    // which opens it to another pad again.
    GamePads::Detach(7);
    EXPECT_EQ(seats->seats[2], K::Cpu);
    EXPECT_EQ(seats->seatPads[2], -1);
    EXPECT_EQ(seats->seats[3], K::Pad) << "the other pad keeps its seat";

    // Off the seat screen a pad's A is the match's business, not a seat change.
    Click(seats->closeButton);
    Frames(1);
    EXPECT_FALSE(Shown(seats->Panel));
    EXPECT_TRUE(Shown(game->menuUI->outmenu));
    // Pad 9's A is still down from its refused press, so it is let go first to make a new press.
    // Seat 3 is open since pad 7 left, so only the closed screen keeps this press from taking it.
    GamePads::SetButton(9, PadButton::A, false);
    GamePads::SetButton(9, PadButton::A, true);
    EXPECT_EQ(seats->seats[2], K::Cpu);
}

TEST_F(VersusScreens, PadsAloneSetAMatchUpBSeatsBackAndASeatedPadsStartFights) {
    Open();
    // With no person seated, an Off seat is as open to a pad as a computer's: pad 4 gets seat 1,
    // not the computer's seat 3.
    Seats({K::Off, K::Off, K::Cpu, K::Off});
    GamePads::Attach(4);
    auto press = [this](PadButton b) {
        GamePads::BeginFrame();  // what the input system does each frame: last frame's presses are over
        // Letting go first makes every call a new press, even when the same button comes twice
        // running, as START does below.
        GamePads::SetButton(4, b, false);
        GamePads::SetButton(4, b, true);
        Frames(1);
    };
    press(PadButton::A);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::Pad, K::Off, K::Cpu, K::Off}));
    // B hands the seat to the computer, whereas a tap on a pad's card empties it.
    press(PadButton::B);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::Cpu, K::Off, K::Cpu, K::Off})) << "B gets up";
    press(PadButton::Start);
    EXPECT_EQ(seats->seats[0], K::Pad) << "START seats a pad";
    EXPECT_TRUE(Shown(seats->Panel)) << "the START that seats a pad does not start the fight too";
    // The pad now holds seat 1 and a computer seat 3, so two seats are taken, one by a person, and
    // this START may begin the match.
    press(PadButton::Start);
    EXPECT_FALSE(Shown(seats->Panel));
    ASSERT_TRUE(hud->Match());
    EXPECT_TRUE(hud->Match()->Playing());
    EXPECT_EQ(hud->Match()->seats, (std::vector<K>{K::Pad, K::Off, K::Cpu, K::Off}));
}

// A pad looks first for a seat that is Off or the computer's, then for a keyboard half that has
// shown no key press, and is refused if neither exists. Pads 1 and 2 use up seats 3 and 4, which
// leaves pads 3 and 4 to try the second and third outcomes.
TEST_F(VersusScreens, WithNoSeatFreeAPadTakesAKeyboardHalfsSeatNobodyHasPressedAKeyOf) {
    Open();
    for (int id : {1, 2, 3, 4}) GamePads::Attach(id);
    for (int id : {1, 2}) GamePads::SetButton(id, PadButton::A, true);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::KeysLeft, K::KeysRight, K::Pad, K::Pad}));
    // Someone at the right half presses a key of it; nobody touches the left half.
    Input::SetKey(KeyCode::K, true);
    // K is held through this frame so that the right half is marked as in use; the left half stays
    // unmarked and is the one pad 3 takes.
    Frames(1);
    Input::SetKey(KeyCode::K, false);
    Input::BeginFrame();
    GamePads::SetButton(3, PadButton::A, true);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::Pad, K::KeysRight, K::Pad, K::Pad}));
    EXPECT_EQ(seats->seatPads[0], 3);
    GamePads::SetButton(4, PadButton::A, true);
    EXPECT_EQ(seats->seats, (std::vector<K>{K::Pad, K::KeysRight, K::Pad, K::Pad})) << "the right half is someone's";
}

TEST_F(VersusScreens, OutfitsGoRoundTheWholeCatalogueAndTheRoundsRoundThreeFiveTen) {
    Open();
    const Storage* catalog = Storage::instance();
    ASSERT_TRUE(catalog && catalog->outfits.size() >= 2);
    EXPECT_EQ(seats->seatOutfits[1], 0) << "everyone starts in the first outfit";
    EXPECT_EQ(TextOf(seats->outfitLabels[1]), catalog->outfits[0].name);
    // Speed is what an outfit changes in versus (health is the same for all); the card says so.
    std::map<std::string, std::string> notes;
    for (size_t i = 0; i < catalog->outfits.size(); ++i) {
        notes[TextOf(seats->outfitLabels[1])] = TextOf(seats->outfitNotes[1]);
        // There is no click after the last outfit, so the loop ends with it on show and the next
        // click tests the wrap to the first.
        if (i + 1 < catalog->outfits.size()) Click(seats->outfitButtons[1]);
    }
    // The notes are keyed by outfit name, so an equal count means each name came up once in the
    // round. The count is taken before the lookups below, because looking up a missing name would
    // add it.
    EXPECT_EQ(notes.size(), catalog->outfits.size());
    EXPECT_EQ(notes["Plain"], "OUTFIT");
    EXPECT_EQ(notes["Runner"], "OUTFIT  +10% SPEED");
    EXPECT_EQ(notes["Knight"], "OUTFIT  -5% SPEED");
    EXPECT_EQ(seats->seatOutfits[1], static_cast<int>(catalog->outfits.size()) - 1) << "none is owned; all are lent";
    Click(seats->outfitButtons[1]);
    EXPECT_EQ(seats->seatOutfits[1], 0) << "round to the first again";
    EXPECT_EQ(seats->seatOutfits[0], 0) << "only its own seat changes";
    Seats({K::KeysLeft, K::Off, K::Cpu, K::Cpu});
    EXPECT_FALSE(Shown(seats->outfitButtons[1])) << "an empty seat wears nothing";

    std::vector<std::string> rounds;
    // The choice starts at 5, so three clicks go to 10, wrap to 3 and return to 5.
    for (int i = 0; i < 3; ++i) {
        Click(seats->roundsButton);
        rounds.push_back(TextOf(seats->roundsLabel));
    }
    EXPECT_EQ(rounds, (std::vector<std::string>{"FIRST TO 10", "FIRST TO 3", "FIRST TO 5"}));
}

TEST_F(VersusScreens, AMatchBegunWithoutTheSeatScreenStillGetsItsPanelsAndTouchControls) {
    Load();
    hud = Find<VersusHud>();
    VersusMatch& m = VersusMatch::On(*game);
    // Two entries are enough for a match; the list need not name all four seats.
    m.seats = {K::TouchRight, K::Cpu};
    ASSERT_TRUE(m.Begin());
    EXPECT_EQ(hud->Match(), &m);
    EXPECT_TRUE(Shown(hud->Panel));
    EXPECT_TRUE(Shown(hud->touchRightRoot));
    EXPECT_FALSE(Shown(hud->touchLeftRoot));
    ASSERT_TRUE(m.InputOf(0));
    EXPECT_TRUE(m.InputOf(0)->IsTouch());
    // Comparing the pointers shows that seat 1 reads the very button the HUD displays, not another
    // one like it.
    EXPECT_EQ(m.InputOf(0)->jumpButton.Get(), hud->rightJump.Get()) << "the controls were there before the seats";
    EXPECT_EQ(m.InputOf(0)->stick.Get(), hud->rightStick.Get());
}

TEST_F(VersusScreens, FightIsOnlyOfferedWithTwoSeatsTakenAndOneOfThemAPersons) {
    Open();
    // The seat count is checked before the person: with all four Off both rules fail, and the
    // label gives the first. The expected text also decides whether FIGHT should be enabled.
    struct Case {
        std::vector<K> kinds;
        const char* why;  // empty: FIGHT is on
    } cases[] = {
        {{K::Off, K::Off, K::Off, K::Off}, "Take at least two seats"},
        {{K::KeysLeft, K::Off, K::Off, K::Off}, "Take at least two seats"},
        {{K::Cpu, K::Cpu, K::Cpu, K::Cpu}, "One seat needs a person"},
        {{K::Off, K::Cpu, K::Off, K::TouchLeft}, ""},
        {{K::KeysLeft, K::KeysRight, K::Off, K::Off}, ""},
    };
    for (const Case& c : cases) {
        Seats(c.kinds);
        const bool on = std::string(c.why).empty();
        EXPECT_EQ(seats->fightButton->interactable, on) << c.why;
        EXPECT_EQ(TextOf(seats->whyLabel), c.why);
    }
    Seats({K::Cpu, K::Cpu, K::Off, K::Off});
    // Calling Fight directly goes round the disabled button, so this shows that the method itself
    // refuses, here with two computers and no person.
    seats->Fight();
    EXPECT_TRUE(Shown(seats->Panel)) << "a refused FIGHT stays on the seats";
    EXPECT_FALSE(game->inGameplay);
}

TEST_F(VersusScreens, TheFightShowsTheStripNotQuickPlaysPartsAndTheScoreboardFollowsTheRounds) {
    Open();
    // The gap at seat 2 checks that seats keep their numbers: the next player is still P3, with
    // the third colour and the third strip entry, not P2.
    Seats({K::KeysLeft, K::Off, K::KeysRight, K::Cpu});
    seats->seatOutfits = {-1, -1, 2, -1};
    FightNow(3);
    VersusMatch* m = hud->Match();
    EXPECT_EQ(m->seats, (std::vector<K>{K::KeysLeft, K::Off, K::KeysRight, K::Cpu}));
    EXPECT_EQ(m->seatOutfits, seats->seatOutfits);
    EXPECT_EQ(m->roundsToWin, 3);
    EXPECT_FALSE(Shown(seats->Panel));
    EXPECT_TRUE(Shown(hud->Panel));
    for (const Ref<GameObject>& part : game->ingameUI->quickPlayOnly) EXPECT_FALSE(Shown(part)) << part->name;
    EXPECT_FALSE(Shown(hud->touchLeftRoot));
    EXPECT_FALSE(Shown(hud->touchRightRoot));
    const bool strip[] = {true, false, true, true};
    for (int s = 0; s < kMaxSeats; ++s) EXPECT_EQ(Shown(hud->stripEntries[s]), strip[s]) << "seat " << s + 1;
    EXPECT_EQ(TextOf(hud->stripNames[2]), "P3");
    EXPECT_EQ(hud->stripNames[2]->color, game->playerColors[2]);

    // The back key leaves the pause to the versus rules: no quick-play pause under the match.
    BackKey* back = Find<BackKey>();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Press());
    EXPECT_FALSE(Shown(game->ingameUI->panelPause));
    EXPECT_FALSE(game->IsPaused());

    WinRound(2);
    EXPECT_TRUE(Shown(hud->board));
    EXPECT_FALSE(Shown(hud->matchButtons));
    EXPECT_EQ(TextOf(hud->boardTitle), "P3 WINS THE ROUND");
    EXPECT_EQ(TextOf(hud->boardGoal), "FIRST TO 3");
    EXPECT_EQ(TextOf(hud->boardWins[2]), "1 / 3");
    EXPECT_EQ(TextOf(hud->boardWins[0]), "0 / 3");
    EXPECT_FALSE(Shown(hud->boardRows[1])) << "an off seat has no row";
    EXPECT_FLOAT_EQ(hud->boardBars[2]->fillAmount, 1.0f / 3);
    EXPECT_EQ(TextOf(hud->stripWins[2]), "1");
    EXPECT_TRUE(Shown(hud->boardNext));
    // Only the start of the text is compared, since the rest counts down.
    EXPECT_EQ(TextOf(hud->boardNext).rfind("NEXT ROUND IN ", 0), 0u) << TextOf(hud->boardNext);
    // A pause over the scoreboard puts it away until the match goes on.
    m->Pause();
    EXPECT_FALSE(Shown(hud->board));
    ASSERT_TRUE(m->Resume());
    EXPECT_TRUE(Shown(hud->board));
    for (int i = 0; i < 1200 && !m->InRound(); ++i) Frames(1);
    ASSERT_TRUE(m->InRound());
    EXPECT_FALSE(Shown(hud->board)) << "the next fight hides the scoreboard";

    WinRound(3);
    EXPECT_EQ(TextOf(hud->boardTitle), "CPU WINS THE ROUND");
    // P3 has one win and the computer one, so these two rounds bring P3 to the 3 needed and end
    // the match.
    WinRound(2);
    WinRound(2);
    EXPECT_TRUE(Shown(hud->board));
    EXPECT_TRUE(Shown(hud->matchButtons));
    EXPECT_EQ(TextOf(hud->boardTitle), "P3 WINS THE MATCH!");
    EXPECT_EQ(TextOf(hud->boardWins[2]), "3 / 3");
    EXPECT_FALSE(Shown(hud->boardNext)) << "no next round after the match's last";
    Frames(300);
    EXPECT_TRUE(Shown(hud->board)) << "the match's end waits for an answer";

    Click(hud->rematchButton);
    EXPECT_FALSE(Shown(hud->board));
    EXPECT_EQ(m->wins, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(TextOf(hud->stripWins[2]), "0");
    EXPECT_EQ(m->seats, (std::vector<K>{K::KeysLeft, K::Off, K::KeysRight, K::Cpu})) << "the same seats again";
    for (int i = 0; i < 1200 && !m->InRound(); ++i) Frames(1);
    EXPECT_TRUE(m->InRound());
    WinRound(0);
    WinRound(0);
    WinRound(0);
    EXPECT_EQ(TextOf(hud->boardTitle), "P1 WINS THE MATCH!");
    // Leaving by this button has to end the match and bring back the menu with its buttons, which
    // the quick-play check below then clicks.
    Click(hud->menuButton);
    Frames(1);
    EXPECT_FALSE(m->Playing());
    EXPECT_FALSE(Shown(hud->Panel));
    EXPECT_TRUE(Shown(game->menuUI->Panel));
    EXPECT_TRUE(Shown(game->menuUI->outmenu));

    // Quick play after versus has its parts again.
    Click(game->menuUI->playButton);
    Click(game->ingameUI->startButton);
    Frames(2);
    for (const Ref<GameObject>& part : game->ingameUI->quickPlayOnly) EXPECT_TRUE(Shown(part)) << part->name;
}

TEST_F(VersusScreens, PausedOffersResumeAndQuitButWhileAPadIsAwaitedOnlySaysSo) {
    Open();
    GamePads::Attach(5);
    GamePads::SetButton(5, PadButton::A, true);
    GamePads::SetButton(5, PadButton::A, false);
    Seats({K::Pad, K::TouchLeft, K::Cpu, K::TouchRight});
    // The press above seated pad 5 in seat 3, but the row has just been rewritten with the pad in
    // seat 1. The ids are rewritten to match, or the match would not find pad 5 for that seat.
    seats->seatPads = {5, -1, -1, -1};
    FightNow();
    VersusMatch* m = hud->Match();
    ASSERT_EQ(m->InputOf(0)->padId, 5);
    // Both touch halves play, each with its own controls.
    EXPECT_TRUE(Shown(hud->touchLeftRoot));
    EXPECT_TRUE(Shown(hud->touchRightRoot));
    EXPECT_EQ(m->touchLeft.stick.Get(), hud->leftStick.Get());
    EXPECT_EQ(m->touchRight.pause.Get(), hud->rightPause.Get());

    m->Pause();
    EXPECT_TRUE(Shown(hud->pausePanel));
    EXPECT_TRUE(Shown(hud->resumeButton));
    EXPECT_EQ(TextOf(hud->pauseWaiting), "");
    Click(hud->resumeButton);
    EXPECT_FALSE(m->Paused());
    EXPECT_FALSE(Shown(hud->pausePanel));

    GamePads::Detach(5);
    Frames(1);
    ASSERT_EQ(m->WaitingSeat(), 0);
    EXPECT_TRUE(Shown(hud->pausePanel));
    EXPECT_FALSE(Shown(hud->resumeButton)) << "no going on without the pad";
    EXPECT_EQ(TextOf(hud->pauseWaiting), "Waiting for P1's pad \u2014 plug in a pad");
    // The returning pad has another id than the one lost, so the waiting seat takes a newly
    // attached pad and does not hold out for pad 5.
    GamePads::Attach(6);
    Frames(1);
    EXPECT_FALSE(m->Paused());
    EXPECT_FALSE(Shown(hud->pausePanel)) << "a pad back ends the pad's pause";

    m->Pause();
    Click(hud->quitButton);
    Frames(1);
    EXPECT_FALSE(m->Playing());
    EXPECT_FALSE(Shown(hud->Panel));
    EXPECT_TRUE(Shown(game->menuUI->Panel));
    // Quitting straight from a pause must put time back to normal speed, as nothing resumes the
    // match afterwards.
    EXPECT_EQ(Time::Get().timeScale, 1);
}

TEST_F(VersusScreens, OnlyTheTouchHalvesInUseShowTheirControls) {
    Open();
    struct Case {
        std::vector<K> kinds;
        bool left, right;
    } cases[] = {
        {{K::TouchLeft, K::Cpu, K::Off, K::Off}, true, false},
        {{K::KeysLeft, K::TouchRight, K::Off, K::Off}, false, true},
    };
    for (const Case& c : cases) {
        // The button is clicked in each pass because the previous one ended in the menu. The kinds
        // are set after it, since opening the screen puts in its own starting seats.
        Click(game->menuUI->versusButton);
        Seats(c.kinds);
        Click(seats->fightButton);
        Frames(1);
        EXPECT_EQ(Shown(hud->touchLeftRoot), c.left);
        EXPECT_EQ(Shown(hud->touchRightRoot), c.right);
        // Ends the match without going through the pause panel, so the next case starts from the
        // menu with neither half's controls left over.
        hud->Quit();
        Frames(1);
    }
}

}  // namespace
}  // namespace rf::test
