// The touch controls: the floating stick (placement, clamp, release, one finger), the long-press listener
// (hold timing on the real-time clock, polled in game time) and the hold button, and two thumbs at once
// through the pointer router.
#include <gtest/gtest.h>

#include "control/ButtonLongPressListener.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "support/RuntimeFixture.h"

using namespace rf;
using namespace rf::test;

namespace {

// Fixture for the touch controls: a canvas with a floating stick whose area covers the left half
// of the screen. Most tests call a control's pointer handlers directly, so they check the control
// alone; the two-thumb test goes through a PointerRouter instead.
class TouchControlsTest : public RuntimeTest {
  protected:
    GameObject* canvas = nullptr;
    GameJoystick* stick = nullptr;
    RectTransform* area = nullptr;

    void SetUp() override {
        Screen::Set(1920, 1080);
        canvas = scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // The stick's touch area: the left half of the screen, pivot in the middle.
        GameObject* a = Rect(canvas, "Stick", {0, 0}, {0.5f, 1}, {0, 0});
        area = a->GetComponent<RectTransform>();
        GameObject* ring = Rect(a, "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
        GameObject* knob = Rect(a, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
        stick = a->AddComponent<GameJoystick>();
        stick->joyBackground = a->AddComponent<Image>();
        stick->joyBase = ring->AddComponent<Image>();
        stick->joyButton = knob->AddComponent<Image>();
        // With a radius of 100, a drag of 50 units reads as 0.5, so the expected values below can
        // be worked out by eye.
        stick->radius = 100;
        stick->joyBackground->color = {1, 1, 1, 0};
        // Wired after creation here, so show it again for its enabling to see the images (data is wired
        // first).
        a->SetActive(false);
        a->SetActive(true);
        Frames(1);
    }
    // The time scale lives in the shared Time object and the long-press test sets it to 0, so it
    // is put back here even when a test stops early.
    void TearDown() override { Time::Get().SetTimeScale(1); }

    // Equal anchors pin a box of the given size to one point of the parent; anchors set apart
    // stretch it with the parent and `size` is added on top, which is why the stick area passes
    // {0, 0}.
    GameObject* Rect(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
        GameObject* o = scene().CreateObject(name, &parent->transform);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        return o;
    }
    /// A pointer event at a point of the stick area's own coordinates.
    PointerEvent AtLocal(Vec2 local, int finger = 0, PointerPhase phase = PointerPhase::Down) const {
        PointerEvent e;
        e.pointerId = finger;
        e.phase = phase;
        // The handlers take screen positions, so the local point is converted here and the tests
        // can state everything in the units the stick's radius is in.
        e.position = area->Layout().ToScreen(local);
        return e;
    }
    // Ring and knob are both children of the area and anchored at its middle, so their local
    // positions can be compared with each other and with the points given to AtLocal.
    static Vec2 XY(const Ref<Image>& i) {
        const Vec3 p = i->transform().localPosition();
        return {p.x, p.y};
    }
    static void ExpectVec(Vec2 got, Vec2 want, const char* what, float tol = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tol) << what;
        EXPECT_NEAR(got.y, want.y, tol) << what;
    }
};

TEST_F(TouchControlsTest, StickAppearsUnderTheFingerAndClampsAtItsRadius) {
    EXPECT_FALSE(stick->joyButton->raycastTarget) << "touches pass through the knob";
    EXPECT_FLOAT_EQ(stick->joyButton->color.a, 0) << "invisible until touched";
    EXPECT_FLOAT_EQ(stick->joyBase->color.a, 0);

    // Off the middle on both axes, so a ring that stayed at its home {0, 0} would fail the checks
    // below.
    const Vec2 land{-200, 50};
    stick->OnPointerDown(AtLocal(land));
    ASSERT_TRUE(stick->isButtonDown);
    ExpectVec(XY(stick->joyBase), land, "ring under the finger");
    ExpectVec(XY(stick->joyButton), land, "knob under the finger");
    EXPECT_EQ(stick->joyButton->color, Color(1, 1, 1, 1));
    EXPECT_EQ(stick->joyBase->color, Color(1, 1, 1, 60.0f / 255.0f));
    ExpectVec(stick->Value(), {0, 0}, "no offset yet");

    stick->OnDrag(AtLocal(land + Vec2{50, 0}, 0, PointerPhase::Move));
    ExpectVec(stick->Value(), {0.5f, 0}, "half the radius");
    // The pull is 200 long, twice the radius, so the knob stops at {0, -100} from the ring and the
    // value is {0, -1}.
    stick->OnDrag(AtLocal(land + Vec2{0, -200}, 0, PointerPhase::Move));
    ExpectVec(XY(stick->joyButton) - XY(stick->joyBase), {0, -100}, "clamped to the radius");
    ExpectVec(stick->Value(), {0, -1}, "length 1");
    // The offset {300, 400} is 500 long and is scaled by 100 / 500 to {60, 80}, giving {0.6, 0.8}.
    // Clamping each axis by itself would give {1, 1} and bend the direction.
    stick->OnDrag(AtLocal(land + Vec2{300, 400}, 0, PointerPhase::Move));
    EXPECT_NEAR(stick->Value().Magnitude(), 1, 1e-4f);
    ExpectVec(stick->Value(), {0.6f, 0.8f}, "direction kept");
    ExpectVec(XY(stick->joyBase), land, "the ring stays where the finger landed");

    stick->OnPointerUp(AtLocal(land + Vec2{300, 400}, 0, PointerPhase::Up));
    EXPECT_FALSE(stick->isButtonDown);
    ExpectVec(stick->Value(), {0, 0}, "released");
    ExpectVec(XY(stick->joyButton), {0, 0}, "knob home");
    EXPECT_FLOAT_EQ(stick->joyButton->color.a, 0);
    EXPECT_FLOAT_EQ(stick->joyBase->color.a, 0);

    // The next touch places the ring anew.
    stick->OnPointerDown(AtLocal({-300, -100}));
    ExpectVec(XY(stick->joyBase), {-300, -100}, "second touch");
}

TEST_F(TouchControlsTest, OneFingerHoldsTheStickAndHidingLetsGo) {
    stick->OnPointerDown(AtLocal({-200, 0}, 1));
    stick->OnPointerDown(AtLocal({-400, 200}, 2));
    ExpectVec(XY(stick->joyBase), {-200, 0}, "a second finger does not move the ring");
    stick->OnDrag(AtLocal({-400, 200}, 2, PointerPhase::Move));
    ExpectVec(stick->Value(), {0, 0}, "nor the knob");
    stick->OnPointerUp(AtLocal({-400, 200}, 2, PointerPhase::Up));
    EXPECT_TRUE(stick->isButtonDown) << "its lift leaves the stick held";
    // Finger 1 landed at x = -200, so this is 50 units to the right, half the radius.
    stick->OnDrag(AtLocal({-150, 0}, 1, PointerPhase::Move));
    ExpectVec(stick->Value(), {0.5f, 0}, "the holding finger still steers");

    // Finger 1 is never lifted in this test. Hiding has to drop its hold, or the touch of finger 3
    // below would be turned away just as finger 2 was.
    stick->gameObject().SetActive(false);
    EXPECT_FALSE(stick->isButtonDown) << "a hidden stick lets go";
    ExpectVec(stick->Value(), {0, 0}, "hidden");
    stick->gameObject().SetActive(true);
    stick->OnPointerDown(AtLocal({-250, 100}, 3));
    ExpectVec(XY(stick->joyBase), {-250, 100}, "a fresh first touch after showing");
}

TEST_F(TouchControlsTest, LongPressFiresOnceAfterItsHoldAndOnlyWhenInteractable) {
    GameObject* o = Rect(canvas, "Power", {0.9f, 0.5f}, {0.9f, 0.5f}, {100, 100});
    o->AddComponent<Image>();
    auto* listener = o->AddComponent<ButtonLongPressListener>();
    auto* button = o->AddComponent<Button>();
    Frames(1);
    ASSERT_EQ(listener->button.Get(), button) << "found before the first frame";
    int fired = 0, clicks = 0;
    listener->onLongPress.Add(this, [&] { ++fired; });
    button->onClick.Add(this, [&] { ++clicks; });
    const float dt = 1.0f / 120.0f;
    PointerEvent e;
    e.position = RectTransform::Of(*o).ToScreen({0, 0});

    struct Case {
        float hold;
        bool interactable;
        int fires;
    } cases[] = {{0.3f, true, 0}, {0.55f, true, 1}, {2, true, 1}, {0.6f, false, 0}};
    // The hold needed is 0.5 s: 0.3 s is too short, 0.55 s fires, and 2 s shows that one press
    // fires once and does not repeat. `fired` starts again for each case, while `clicks` adds up
    // over all of them.
    for (const Case& k : cases) {
        button->interactable = k.interactable;
        fired = 0;
        e.phase = PointerPhase::Down;
        listener->OnPointerDown(e);
        Frames(static_cast<int>(k.hold / dt), dt);
        EXPECT_EQ(fired, k.fires) << "held " << k.hold << " s";
        // The flag follows the hold time alone: in the 0.6 s case it is set although the disabled
        // button keeps the event from firing.
        EXPECT_EQ(listener->isLongPressed, k.hold >= 0.5f) << "held " << k.hold << " s";
        e.phase = PointerPhase::Up;
        listener->OnPointerUp(e);
        EXPECT_FALSE(listener->isLongPressed);
        EXPECT_FALSE(listener->isPointerDown);
    }
    // Only the listener was handed the pointer events, so these clicks show that it passes them on
    // to the button. A press that fired as a long press clicks as well; the disabled one does not.
    EXPECT_EQ(clicks, 3) << "the button still clicks: the interactable presses lifted over it";

    // Paused: real time passes, but the check waits in game time and never runs again.
    button->interactable = true;
    fired = 0;
    Time::Get().SetTimeScale(0);
    Frames(1, dt);
    e.phase = PointerPhase::Down;
    listener->OnPointerDown(e);
    // 120 frames of 1/120 s make 1 s of real time, twice the hold needed, yet nothing may fire
    // while game time stands still.
    Frames(120, dt);
    EXPECT_EQ(fired, 0);
    Time::Get().SetTimeScale(1);
    // 24 frames are only 0.2 s of game time. That is enough because the hold is measured on the
    // real clock, where it is long past 0.5 s; a hold counted in game time would not have fired
    // yet.
    Frames(24, dt);
    EXPECT_EQ(fired, 1) << "fires at the first check after the game goes on";
}

TEST_F(TouchControlsTest, HoldButtonPressesOnTouchAndReleasesOnThatFingersLift) {
    GameObject* o = Rect(canvas, "Attack", {0.9f, 0.2f}, {0.9f, 0.2f}, {150, 150});
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    auto* hold = o->AddComponent<HoldButton>();
    // Checked with no frame run in between: the hold button has its Button as soon as it is added,
    // provided the Button is already on the object.
    ASSERT_EQ(hold->button.Get(), button);
    int presses = 0, releases = 0;
    hold->onPress.Add(this, [&] { ++presses; });
    hold->onRelease.Add(this, [&] { ++releases; });
    PointerEvent e;
    e.position = RectTransform::Of(*o).ToScreen({0, 0});
    e.pointerId = 4;
    hold->OnPointerDown(e);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->IsPressed()) << "the button shows the press";
    PointerEvent other = e;
    other.pointerId = 5;
    // Finger 4 still holds the control, so neither the touch nor the lift of finger 5 may count.
    hold->OnPointerDown(other);
    hold->OnPointerUp(other);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0) << "another finger's lift";
    e.position = {10, 10};  // lifted far off the control: still a release
    hold->OnPointerUp(e);
    EXPECT_EQ(releases, 1);

    // The event still carries the far-off position {10, 10}, and the press is taken all the same:
    // the handler does not test where the finger is. This is the second press counted below.
    hold->OnPointerDown(e);
    o->SetActive(false);
    EXPECT_EQ(releases, 2) << "hiding releases";
    o->SetActive(true);
    button->interactable = false;
    hold->OnPointerDown(e);
    EXPECT_EQ(presses, 2) << "a disabled control takes no press";
}

TEST_F(TouchControlsTest, StickAndAttackWorkTogetherUnderTwoThumbs) {
    GameObject* o = Rect(canvas, "Attack", {0.85f, 0.25f}, {0.85f, 0.25f}, {200, 200});
    o->AddComponent<Image>();
    auto* hold = o->AddComponent<HoldButton>();  // first, so the router hands it the finger
    o->AddComponent<Button>();
    bool attacking = false;
    hold->onPress.Add(this, [&] { attacking = true; });
    hold->onRelease.Add(this, [&] { attacking = false; });
    // The router picks the control from the screen position, so this covers finding the target and
    // keeping each finger with the control it landed on.
    PointerRouter router;
    auto send = [&](int finger, PointerPhase phase, Vec2 screen) {
        PointerEvent e;
        e.pointerId = finger;
        e.phase = phase;
        e.position = screen;
        router.Handle(scene(), e);
    };
    const Vec2 thumbL = area->Layout().ToScreen({-100, -100});
    const Vec2 thumbR = RectTransform::Of(*o).ToScreen({0, 0});
    send(0, PointerPhase::Down, thumbL);
    send(1, PointerPhase::Down, thumbR);
    EXPECT_TRUE(stick->isButtonDown);
    EXPECT_TRUE(attacking);
    // 80 units to the right of the landing point is within the radius of 100, so the value is 0.8
    // with no clamping.
    const Vec2 moved = area->Layout().ToScreen({-100 + 80, -100});
    send(0, PointerPhase::Move, moved);
    EXPECT_NEAR(stick->Value().x, 0.8f, 1e-3f) << "the stick steers while attack is held";
    send(1, PointerPhase::Up, thumbR);
    EXPECT_FALSE(attacking);
    EXPECT_TRUE(stick->isButtonDown) << "lifting the right thumb leaves the stick";
    send(0, PointerPhase::Up, moved);
    EXPECT_FALSE(stick->isButtonDown);
}

}  // namespace
