// Game pads through SDL's real controller code on virtual pads: every pad reports its own buttons and
// axes under its own id, plugging in and out raises the events, A or Start asks to join, and the first
// pad still drives the single pad the quick-play controls read.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/GamePads.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/VirtualPad.h"

namespace rf::test {
namespace {

// Feeds SDL controller events from virtual pads through SdlInput::Poll and checks what GamePads,
// its events and the single pad in Input report afterwards. A change on a pad is followed by a
// Poll before it is checked, so each Poll plays the part of one frame. The listeners added in
// SetUp append ids to attached, detached and joined, which the tests compare with the ids of the
// pads they plugged. Those lists keep growing through a test, so one that expects an exact list
// clears it first.
class GamePadsTest : public ::testing::Test {
  protected:
    GamePadsTest() { UseVirtualPadsOnly(); }
    void SetUp() override {
        GamePads::OnPadAttached.Add(this, [this](int id) { attached.push_back(id); });
        GamePads::OnPadDetached.Add(this, [this](int id) { detached.push_back(id); });
        GamePads::OnPadJoin.Add(this, [this](int id) { joined.push_back(id); });
    }
    // The events are static and outlast the fixture, while the handlers capture this. Removing
    // them under the same key they were added with keeps a later Poll from calling into a
    // destroyed test.
    void TearDown() override {
        GamePads::OnPadAttached.Remove(this);
        GamePads::OnPadDetached.Remove(this);
        GamePads::OnPadJoin.Remove(this);
    }
    // Polls once after plugging all n pads, so their attach events have been raised by the time it
    // returns. The caller owns the pads and must keep the vector for as long as it uses them.
    std::vector<std::unique_ptr<VirtualPad>> Plug(int n) {
        std::vector<std::unique_ptr<VirtualPad>> pads;
        for (int i = 0; i < n; ++i) {
            pads.push_back(std::make_unique<VirtualPad>());
            // An EXPECT rather than an ASSERT, because fatal assertions can only be used in
            // functions that return void.
            EXPECT_TRUE(pads.back()->Plugged()) << SDL_GetError();
        }
        input.Poll();
        return pads;
    }
    static bool Listed(int id) { return GamePads::Find(id) != nullptr; }

    SdlInput input;
    std::vector<int> attached, detached, joined;
};

TEST_F(GamePadsTest, EachPadReportsOnlyItsOwnControls) {
    struct Press {
        SDL_GameControllerButton sdl;
        PadButton button;
    } presses[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                   {SDL_CONTROLLER_BUTTON_X, PadButton::X},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
                   {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back}};
    for (int n : {2, 4}) {
        auto pads = Plug(n);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Listed(pads[i]->id())) << "pad " << i << " of " << n;
            // The list is not cleared between the rounds of two and four pads, so a count of one
            // also shows that no id from the first round came back in the second.
            EXPECT_EQ(std::count(attached.begin(), attached.end(), pads[i]->id()), 1) << "one attach per pad";
        }
        // Pad i presses its own button and tilts its stick by its own amount.
        for (int i = 0; i < n; ++i) {
            pads[i]->Button(presses[i].sdl, true);
            // Gives -8000 for pad 0 and -32000 for pad 3, which still fits in a Sint16.
            pads[i]->Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(-8000 * (i + 1)));
            pads[i]->Axis(SDL_CONTROLLER_AXIS_LEFTY, 16000);
        }
        input.Poll();
        for (int i = 0; i < n; ++i) {
            const PadState& p = *GamePads::Find(pads[i]->id());
            for (int j = 0; j < n; ++j) {
                const std::string at = std::to_string(n) + " pads, pad " + std::to_string(i) +
                                       ", button of pad " + std::to_string(j);
                EXPECT_EQ(p.Button(presses[j].button), i == j) << at;
                EXPECT_EQ(p.ButtonDown(presses[j].button), i == j) << at;
            }
            // For pad 1 this is -16000 / 32767, about -0.488. A value leaking from another pad
            // would differ by at least 0.24, far beyond the tolerance.
            EXPECT_NEAR(p.Axis(PadAxis::LeftX), -8000.0f * (i + 1) / 32767, 1e-4f) << "pad " << i;
            EXPECT_NEAR(p.Axis(PadAxis::LeftY), -16000.0f / 32767, 1e-4f) << "stick y is up: pad " << i;
        }
        // Nothing changed on the pads since the last Poll, so this frame separates held from just
        // pressed.
        input.Poll();
        const PadState& first = *GamePads::Find(pads[0]->id());
        EXPECT_TRUE(first.Button(presses[0].button)) << "still held";
        EXPECT_FALSE(first.ButtonDown(presses[0].button)) << "down only in the frame it went down";
        pads.clear();
        input.Poll();
    }
}

TEST_F(GamePadsTest, UnpluggingRaisesDetachAndPluggingBackIsANewPad) {
    auto pads = Plug(2);
    // The ids are copied while both pads are plugged in, to compare with after the first is gone.
    const int gone = pads[0]->id(), stays = pads[1]->id();
    pads[1]->Button(SDL_CONTROLLER_BUTTON_X, true);
    input.Poll();
    pads[0]->Unplug();
    input.Poll();
    EXPECT_EQ(detached, std::vector<int>{gone});
    EXPECT_FALSE(Listed(gone));
    ASSERT_TRUE(Listed(stays));
    EXPECT_TRUE(GamePads::Find(stays)->Button(PadButton::X)) << "the other pad keeps its state";

    // Drops the two ids that Plug recorded, so the exact comparison below sees the new pad alone.
    attached.clear();
    VirtualPad back;
    input.Poll();
    ASSERT_EQ(attached, std::vector<int>{back.id()});
    EXPECT_NE(back.id(), gone) << "an id is never handed out again";
    EXPECT_FALSE(GamePads::Find(back.id())->Button(PadButton::A));
}

TEST_F(GamePadsTest, AOrStartAsksToJoinOncePerPress) {
    auto pads = Plug(2);
    struct Case {
        SDL_GameControllerButton button;
        bool joins;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, true},
                 {SDL_CONTROLLER_BUTTON_START, true},
                 {SDL_CONTROLLER_BUTTON_B, false},
                 {SDL_CONTROLLER_BUTTON_X, false},
                 {SDL_CONTROLLER_BUTTON_BACK, false}};
    for (const Case& c : cases) {
        joined.clear();
        // Pad 0 is never touched, so the id in the list also proves that the join names the pad
        // that was pressed.
        pads[1]->Button(c.button, true);
        input.Poll();
        input.Poll();  // held: no second join
        EXPECT_EQ(joined, c.joins ? std::vector<int>{pads[1]->id()} : std::vector<int>{})
            << SDL_GameControllerGetStringForButton(c.button);
        // The release needs its own Poll, so that the next case starts with no button held.
        pads[1]->Button(c.button, false);
        input.Poll();
    }
}

TEST_F(GamePadsTest, TheFirstPadAloneDrivesTheSinglePad) {
    auto pads = Plug(2);
    EXPECT_TRUE(Input::PadConnected());
    pads[1]->Button(SDL_CONTROLLER_BUTTON_X, true);
    pads[1]->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    input.Poll();
    EXPECT_FALSE(Input::GetPadButton(PadButton::X)) << "the second pad is not the player's";
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0);
    pads[0]->Button(SDL_CONTROLLER_BUTTON_X, true);
    // Dividing -32768 by 32767 would give about -1.00003, so the exact -1 expected below means the
    // low end is kept within the range.
    pads[0]->Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    input.Poll();
    EXPECT_TRUE(Input::GetPadButton(PadButton::X));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), -1);

    // With the first pad gone the single pad is off until a pad is plugged in; one already there stays out.
    pads[0]->Unplug();
    input.Poll();
    EXPECT_FALSE(Input::PadConnected());
    // Pad 1 has held X since the start of the test, so a false here shows that it did not take the
    // first pad's place.
    EXPECT_FALSE(Input::GetPadButton(PadButton::X));
    VirtualPad next;
    input.Poll();
    EXPECT_TRUE(Input::PadConnected());
    next.Button(SDL_CONTROLLER_BUTTON_A, true);
    input.Poll();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A)) << "the newly plugged pad drives it";
}

}  // namespace
}  // namespace rf::test
