// The SDL input system fed with real SDL events: keys that went down this frame, held keys, fingers and
// the mouse as pointer events in screen points (origin bottom-left), and quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Screen.h"
#include "support/VirtualPad.h"

namespace rf::test {
namespace {

// Puts key, finger and quit events into SDL's queue and checks what Input and the onPointer
// handler report once Poll has drained it. Each Poll stands for one frame, so events pushed before
// the same Poll belong together. Finger positions go in as fractions measured from the top left,
// and the fixture's screen of 1000 by 500 turns them into points.
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::Set(1000, 500); }
    // The screen size is static, so it is set back for the tests that run after this one.
    void TearDown() override { Screen::Set(1920, 1080); }
    SdlInput input;
};

TEST_F(InputTest, KeyDownLastsOneFrameAndHeldUntilReleased) {
    PushKey(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(input.Poll());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    input.Poll();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "down only in the frame it happened";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    PushKey(SDL_SCANCODE_SPACE, false);
    // Pushed before the same Poll as the release of Space, so one frame has to report both a key
    // up and a key down.
    PushKey(SDL_SCANCODE_F11, true);
    input.Poll();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
}

TEST_F(InputTest, FingersBecomePointerEventsInScreenPoints) {
    std::vector<PointerEvent> got;
    input.onPointer = [&](const PointerEvent& e) { got.push_back(e); };
    PushFinger(SDL_FINGERDOWN, 7, 0.1f, 0.9f);
    PushFinger(SDL_FINGERDOWN, 8, 0.8f, 0.5f);
    input.Poll();
    EXPECT_EQ(Input::touches().size(), 2u);
    PushFinger(SDL_FINGERMOTION, 7, 0.2f, 0.8f);
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.5f);
    PushFinger(SDL_FINGERUP, 99, 0.5f, 0.5f);  // never went down: ignored
    input.Poll();
    // Two downs, one move and one up; finger 99 adds nothing. The ASSERT also guards the indexing
    // below.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].pointerId, 7);
    EXPECT_EQ(got[0].phase, PointerPhase::Down);
    EXPECT_NEAR(got[0].position.x, 100, 0.01f);
    // 0.9 from the top is 0.1 from the bottom, and 0.1 * 500 = 50.
    EXPECT_NEAR(got[0].position.y, 50, 0.01f) << "y counts up from the bottom";
    EXPECT_EQ(got[2].phase, PointerPhase::Move);
    EXPECT_NEAR(got[2].delta.x, 100, 0.01f);
    // The finger rose from y = 50 to (1 - 0.8) * 500 = 100, while x went from 100 to 200.
    EXPECT_NEAR(got[2].delta.y, 50, 0.01f);
    EXPECT_NEAR(got[2].pressPosition.x, 100, 0.01f);
    EXPECT_EQ(got[3].pointerId, 8);
    EXPECT_EQ(got[3].phase, PointerPhase::Up);
    EXPECT_EQ(Input::touches().size(), 1u);
}

TEST_F(InputTest, QuitEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(input.Poll());
    // The quit event was consumed by the Poll before, so false is returned for that one frame and
    // is not remembered.
    EXPECT_TRUE(input.Poll());
}

TEST_F(InputTest, NoPadReadsAsCentred) {
    input.Poll();
    EXPECT_FALSE(Input::PadConnected());
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
}

}  // namespace
}  // namespace rf::test
