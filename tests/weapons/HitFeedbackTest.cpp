// Hit feedback: the physical camera shake and the floating damage numbers.
#include <gtest/gtest.h>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/PresentationTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "screens/MenuVisualEffectController.h"
#include "support/RuntimeFixture.h"
#include "weapons/CameraShakeController.h"
#include "weapons/ShowDamage.h"
#include "weapons/WeaponTypes.h"

using namespace rf;
using namespace rf::test;

namespace {

// Drives a camera rig, a gravity-free rigid body turned to look along +x, through a real physics
// world and reads its velocity after each kick. AddShake only shows in the rig's velocity once a
// physics step has run, so the tests pair each kick, or group of kicks, with Step. The kick
// depends on how fast the rig already moves, which makes the state left by earlier steps part of
// each result.
class ShakeTest : public RuntimeTest {
  protected:
    PhysicsWorld world;
    CameraShakeController* shake = nullptr;
    Rigidbody* rig = nullptr;

    // The types are registered and the world is handed to the runtime before the rig is built,
    // since its collider, body and controller depend on both.
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterWeaponTypes();
        runtime.ApplySettings(ProjectSettings{});
        runtime.SetPhysics(&world);
        GameObject* o = scene().CreateObject("CameraRig");
        o->transform.SetLocalEulerAngles({0, 90, 0});  // looking along +x
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        rig = o->AddComponent<Rigidbody>();
        rig->SetUseGravity(false);
        // Without angular drag, spin is lost only where a test asks for it; the spring test sets
        // its own drag.
        rig->SetAngularDrag(0);
        shake = o->AddComponent<CameraShakeController>();
        // Gives the controller its first frame, so each test starts with the instance registered
        // and the body set up.
        Step();
    }
    // Time is shared by the whole process, so the half speed set by the slow-motion test would
    // otherwise carry over into later tests.
    void TearDown() override { Time::Get().SetTimeScale(1); }
    // At normal speed a frame as long as the fixed step runs one physics step.
    void Step() { Frames(1, Time::Get().fixedDeltaTime); }
};

TEST_F(ShakeTest, RegistersOnceAndSetsTheRig) {
    EXPECT_EQ(CameraShakeController::Instance(), shake);
    EXPECT_EQ(shake->rig.Get(), rig);
    EXPECT_FLOAT_EQ(rig->maxAngularVelocity(), 10000);
    GameObject* second = scene().CreateObject("SecondRig");
    second->AddComponent<CameraShakeController>();
    Ref<GameObject> secondRef = second;
    // The second controller needs a frame before its object is gone; the first must still be the
    // instance afterwards.
    Frames(1);
    EXPECT_FALSE(secondRef) << "a second controller removes its own object";
    EXPECT_EQ(CameraShakeController::Instance(), shake);
}

// The size comes from the full length of the direction, at 5 units per second for each unit, while
// the heading comes from its y and z alone. For (3, 0, -4) the length is 5 and the flattened
// heading is (0, 0, -1), giving -25 along z; merely dropping x after scaling would give -20.
TEST_F(ShakeTest, KickSizes) {
    struct Case {
        Vec3 direction, velocity;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 5}},     // length 1 on a resting camera: 5 units per second
        {{0, 4, 0}, {0, 20, 0}},    // an explosion's kick
        {{1, 0, 0}, {0, 0, 0}},     // straight along the depth: nothing in the side-view plane
        {{3, 0, -4}, {0, 0, -25}},  // the depth still counts in the size
    };
    for (const Case& k : cases) {
        // Each case must begin at rest, because a moving camera takes a smaller kick; the extra
        // step lets the reset settle before the next one.
        rig->SetVelocity({});
        rig->SetAngularVelocity({});
        Step();
        shake->AddShake(k.direction);
        Step();
        const Vec3 v = rig->velocity();
        EXPECT_LT(Distance(v, k.velocity), 1e-3f)
            << k.direction.x << "," << k.direction.y << "," << k.direction.z << " gave " << v.x << "," << v.y
            << "," << v.z;
    }
}

TEST_F(ShakeTest, AMovingCameraIsKickedLess) {
    shake->AddShake({0, 4, 0});
    shake->AddShake({0, 4, 0});  // same step: the rig has not moved yet, so both kick fully
    Step();
    // Two full kicks of 4 × 5 = 20 add up to 40.
    EXPECT_NEAR(rig->velocity().y, 40, 1e-3f);
    shake->AddShake({0, 4, 0});  // moving at 40: e = 1 / 400
    Step();
    // The third kick adds only 20 / 400 = 0.05, so 40.05 is expected where a full kick would give
    // 60. It also shows that at normal speed the rig does not slow by itself.
    EXPECT_NEAR(rig->velocity().y, 40 + 20.0f / 400, 1e-3f);
}

TEST_F(ShakeTest, NoShakeOverTheMenuDemo) {
    GameObject* menuObject = scene().CreateObject("Menu");
    auto* menu = menuObject->AddComponent<MenuVisualEffectController>();
    GameObject* demo = scene().CreateObject("Demo");
    menu->visualObject = demo;
    menu->cameraShake = shake;
    menu->Show(false);
    shake->AddShake({0, 4, 0});
    Step();
    EXPECT_FLOAT_EQ(rig->velocity().Magnitude(), 0);
    menu->Hide();
    // A result of 20, not 40, after this kick shows that the one made during the demo was dropped
    // rather than kept for later.
    shake->AddShake({0, 4, 0});
    Step();
    EXPECT_NEAR(rig->velocity().y, 20, 1e-3f);
}

TEST_F(ShakeTest, SpringTurnsTheRigBackToTheSideView) {
    // The pull grows with the square of the tilt; a shaken camera only ever tilts a little.
    rig->transform().SetRotation(Quat::AngleAxis(1, {0, 0, 1}) * Quat::Euler(0, 90, 0));
    rig->SetAngularDrag(5);
    Step();
    // The tilt began at 1 degree about +z, so one step has to undo more than half of it.
    const float after = Angle(rig->transform().forward(), {1, 0, 0});
    EXPECT_LT(after, 0.5f) << "turns back towards +x";
    const Vec3 spin = rig->angularVelocity();
    EXPECT_LT(spin.z, 0) << "about the axis that undoes the tilt";
}

TEST_F(ShakeTest, SlowMotionDampsTheRig) {
    rig->SetVelocity({0, 10, 0});
    Time::Get().SetTimeScale(0.5f);
    // 0.04 s at half speed is 0.02 s of game time, one fixed step. That step takes 5 % of the
    // speed, from 10 to 9.5.
    Frames(1, 0.04f);  // one step at half speed
    EXPECT_NEAR(rig->velocity().y, 9.5f, 1e-3f);
}

// Sets up a camera on the x axis looking along +x, and a panel with a hidden template label. Each
// number shown is a copy of that label added as the panel's last child, which is where the tests
// look for it.
class DamageNumberTest : public RuntimeTest {
  protected:
    ShowDamage* numbers = nullptr;
    Camera* cam = nullptr;
    Text* sample = nullptr;

    void SetUp() override {
        RegisterPresentationTypes(runtime.assets());
        RegisterWeaponTypes();
        GameObject* camObject = scene().CreateObject("Camera");
        camObject->transform.SetLocalEulerAngles({0, 90, 0});
        camObject->transform.SetPosition({-10, 0, 0});
        cam = camObject->AddComponent<Camera>();
        GameObject* panel = scene().CreateObject("Numbers");
        numbers = panel->AddComponent<ShowDamage>();
        numbers->gameMainCamera = cam;
        numbers->moveAmount = {40, 120};
        numbers->duration = 0.8f;
        GameObject* label = scene().CreateObject("Label", &panel->transform);
        sample = label->AddComponent<Text>();
        // A text no damage value produces, so a write to the template would be noticed.
        sample->text = "-";
        label->AddComponent<TweenPosition>();
        label->AddComponent<TweenAlpha>();
        label->SetActive(false);
        numbers->sampleLabel = sample;
    }
};

// Halves go to the even number: 12.5 gives 12 while 13.5 gives 14. Headshots differ in size and
// colour only.
TEST_F(DamageNumberTest, RoundingSizeAndColour) {
    struct Case {
        float damage;
        bool headshot;
        const char* text;
        int size;
        Color colour;
    } cases[] = {{12.5f, true, "-12", 50, {1, 0.92156863f, 0.015686275f, 1}},
                 {7.6f, false, "-8", 30, {1, 1, 1, 1}},
                 {13.5f, false, "-14", 30, {1, 1, 1, 1}}};
    for (const Case& k : cases) {
        numbers->OnTakeDamage(k.damage, k.headshot, {0, 0, 0});
        Text* t = numbers->transform().children().back()->gameObject().GetComponent<Text>();
        // If no copy was made, the last child would be the template itself and the checks below
        // would read the wrong label.
        ASSERT_NE(t, sample);
        EXPECT_EQ(t->text, k.text) << k.damage;
        EXPECT_EQ(t->fontSize, k.size) << k.damage;
        EXPECT_EQ(t->color, k.colour) << k.damage;
    }
    EXPECT_EQ(sample->text, "-") << "the template label is untouched";
}

TEST_F(DamageNumberTest, PlacedFromTheScreenCentreThenDriftsAndGoes) {
    // A point 1 unit up and 2 units to screen right (world -z) of the camera's centre line.
    const Vec3 world{0, 1, -2};
    const Vec3 p = cam->WorldToScreenPoint(world);
    numbers->OnTakeDamage(10, false, world);
    GameObject& label = numbers->transform().children().back()->gameObject();
    const Vec3 at = label.transform.localPosition();
    // Screen points count from a corner of the window and the panel from its centre, hence the
    // half-size shift.
    EXPECT_FLOAT_EQ(at.x, p.x - Screen::width / 2);
    EXPECT_FLOAT_EQ(at.y, p.y - Screen::height / 2);
    EXPECT_GT(at.x, 0);
    EXPECT_GT(at.y, 0);

    auto* move = label.GetComponent<TweenPosition>();
    EXPECT_EQ(move->from, at);
    EXPECT_FLOAT_EQ(move->to.y, at.y + 120);
    // The horizontal amount is a limit in either direction, whereas the rise of 120 is exact.
    EXPECT_LE(std::fabs(move->to.x - at.x), 40.0f);
    // The drift ends at 0.6 s, the fade at 0.8 s and the label goes at 1.0 s, so it is removed
    // only once it has faded out.
    EXPECT_FLOAT_EQ(move->duration, 0.8f * 0.75f);
    EXPECT_TRUE(move->IsPlaying());
    auto* fade = label.GetComponent<TweenAlpha>();
    EXPECT_FLOAT_EQ(fade->duration, 0.8f);
    EXPECT_TRUE(fade->IsPlaying());

    Ref<GameObject> ref = &label;
    Frames(9, 0.1f);  // 0.9 s
    EXPECT_TRUE(ref);
    Frames(2, 0.1f);  // past 1.0 s = duration × 1.25
    EXPECT_FALSE(ref);
}

// On a canvas scaled to a 4:3 window the number still starts over the head: its panel position, in the
// canvas's units, lands on the head's pixel.
TEST_F(DamageNumberTest, StartsOverTheHeadOnAScaledCanvas) {
    // The screen size is global; the last line puts it back for the tests that follow.
    Screen::Set(1600, 1200);
    GameObject* root = scene().CreateObject("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    numbers->transform().SetParent(&root->transform, false);
    const float scale = canvas->ScaleFactor(1600, 1200);
    // Guards the test itself: at a scale near 1, a position left in pixels would pass the checks
    // below too.
    ASSERT_LT(scale, 0.9f) << "a 4:3 window shrinks the 1920x1080 canvas";
    const Vec3 world{0, 1, -2};
    const Vec3 p = cam->WorldToScreenPoint(world);
    numbers->OnTakeDamage(10, false, world);
    const Vec3 at = numbers->transform().children().back()->gameObject().transform.localPosition();
    // 800 and 600 are half the window. Scaling the panel position back up to pixels must give the
    // head's offset from the centre.
    EXPECT_NEAR(at.x * scale, p.x - 800, 1e-3f);
    EXPECT_NEAR(at.y * scale, p.y - 600, 1e-3f);
    Screen::Set(1920, 1080);
}

TEST_F(DamageNumberTest, NoCameraOrLabelShowsNothing) {
    numbers->gameMainCamera.Reset();
    numbers->OnTakeDamage(5, false, {});
    // The one child is the template, so nothing was added.
    EXPECT_EQ(numbers->transform().childCount(), 1);
    numbers->gameMainCamera = cam;
    numbers->sampleLabel.Reset();
    EXPECT_EQ(numbers->Show(5, false, {}), nullptr);
}

}  // namespace
