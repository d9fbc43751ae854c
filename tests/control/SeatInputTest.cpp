// Seats sharing one machine, through SDL's real input code: pads (SDL's virtual pads), the two keyboard
// halves (SDL key events) and the two touch halves (fingers through the pointer router) each answer for
// their own seat only; a pad seat waits for a free pad when its pad is unplugged; and two stickmen on one
// floor, each with its own controller and seat, move only when their own seat says so.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../character/StickmanFixture.h"
#include "control/ControlTypes.h"
#include "control/Controller.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "control/SeatInput.h"
#include "engine/Scene.h"
#include "platform/input/GamePads.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "support/VirtualPad.h"

using namespace rf;
using namespace rf::test;

namespace {

/// What a seat said in one frame's updates, where the controller reads it too.
struct Reading {
    // Sideways input from -1 to 1, negative towards screen left. An analogue stick or a dragged
    // touch stick gives values in between.
    float move = 0;
    bool jump = false, attack = false, powerUp = false, pause = false;
    // Compares the floats exactly, so an expected move has to be the very value the seat computes.
    // Where that can't be promised, as with the dragged touch stick, the test checks the move
    // alone with a tolerance.
    bool operator==(const Reading&) const = default;
};
// Lets gtest print a failed comparison in words, such as "{move 1 jump}". It finds the operator
// through argument-dependent lookup, so it has to stay in the same namespace as Reading.
std::ostream& operator<<(std::ostream& o, const Reading& r) {
    return o << "{move " << r.move << (r.jump ? " jump" : "") << (r.attack ? " attack" : "")
             << (r.powerUp ? " power-up" : "") << (r.pause ? " pause" : "") << "}";
}
const Reading kIdle{};
// The fields left out stay false, so comparing with this value also checks that no button was
// reported along with the move.
Reading Moving(float x) {
    return {.move = x};
}
const Reading kJump{.jump = true}, kAttack{.attack = true}, kPowerUp{.powerUp = true}, kPause{.pause = true};

// Samples a seat during the frame's updates and keeps the answers, so a test can compare them once
// the frame is over. Asking the seat from the test body would be asking at another moment than the
// one the controller sees, which matters for presses that last a single frame.
class SeatProbe : public Component {
  public:
    Ref<SeatInput> seat;
    Reading last;
    void Update() override {
        const SeatInput* s = seat.Get();
        // A seat that is gone reads as idle instead of leaving the previous frame's answers in
        // place.
        last =
            s ? Reading{s->Move(), s->JumpPressed(), s->AttackHeld(), s->PowerUpPressed(), s->PausePressed()}
              : Reading{};
    }
};

// Does its work in the constructor so that it can run as part of building the fixture, before
// SetUp is reached.
struct PadHints {
    PadHints() { UseVirtualPadsOnly(); }
};

class SeatInputTest : public StickmanTest {
  protected:
    // Members are built in the order they are declared, so this has to stay above the SdlInput
    // member. Swapped, the input system would start before the call in PadHints is made.
    PadHints hints;  // before the input system starts
    SdlInput input;

    void SetUp() override {
        StickmanTest::SetUp();
        RegisterControlTypes();
        runtime.SetInput(&input);
    }
    void TearDown() override {
        // The runtime holds a plain pointer to a member of this fixture, so it is cleared while
        // that member is still alive, before the base class takes down the rest.
        runtime.SetInput(nullptr);
        StickmanTest::TearDown();
    }

    /// A seat on `device`, wired like scene data: its fields are set before it wakes.
    SeatInput* Seat(SeatDevice device, int padId = -1, const std::function<void(SeatInput&)>& wire = {}) {
        GameObject* o = scene().CreateObject("Seat");
        // Adding a component to an active object could wake it with default fields. The object is
        // switched on again once the device, the pad id and whatever the wire callback sets are in
        // place.
        o->SetActive(false);
        auto* s = o->AddComponent<SeatInput>();
        s->device = device;
        s->padId = padId;
        if (wire) wire(*s);
        o->AddComponent<SeatProbe>()->seat = s;
        o->SetActive(true);
        return s;
    }
    // Returns a reference into the probe, not a copy: the value changes with the next frame, so
    // compare it before running another one.
    static const Reading& Read(const SeatInput* s) { return s->GetComponent<SeatProbe>()->last; }
    void Frame() { Frames(1); }

    static std::vector<std::unique_ptr<VirtualPad>> Pads(int n) {
        // Held by pointer so that a pad keeps its address while the vector grows.
        std::vector<std::unique_ptr<VirtualPad>> pads;
        for (int i = 0; i < n; ++i) {
            pads.push_back(std::make_unique<VirtualPad>());
            // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be
            // used in a function that returns the pads.
            EXPECT_TRUE(pads.back()->Plugged()) << SDL_GetError();
        }
        return pads;
    }
};

TEST_F(SeatInputTest, EachPadSeatReadsOnlyItsOwnPad) {
    // Each entry names the complete reading it should cause. The stick's range is lopsided, -32768
    // to 32767, yet full left must read exactly -1, while 16384 must read 16384 / 32767, just over
    // a half.
    struct Action {
        const char* name;
        std::function<void(VirtualPad&)> press;
        Reading want;
    } actions[] = {
        {"stick left", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768); }, Moving(-1)},
        {"stick half right", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384); },
         Moving(16384.0f / 32767)},
        {"cross right", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, Moving(1)},
        {"A", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_A, true); }, kJump},
        {"X", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_X, true); }, kAttack},
        {"B", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_B, true); }, kAttack},
        {"right trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); }, kAttack},
        {"Y", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_Y, true); }, kPowerUp},
        {"Start", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_START, true); }, kPause},
        {"Back", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_BACK, true); }, kPause},
    };
    for (int n : {2, 4}) {
        auto pads = Pads(n);
        std::vector<SeatInput*> seats;
        for (auto& p : pads) seats.push_back(Seat(SeatDevice::Pad, p->id()));
        Frame();
        for (size_t k = 0; k < std::size(actions); ++k) {
            // Deals the actions out to the pads in turn. With two pads the third action (k = 2)
            // falls to pad 0 again; with four it falls to pad 2. The remaining pads stay
            // untouched, so their seats must read idle.
            const size_t owner = k % pads.size();
            actions[k].press(*pads[owner]);
            Frame();
            for (size_t j = 0; j < seats.size(); ++j) {
                EXPECT_TRUE(seats[j]->Connected());
                EXPECT_EQ(Read(seats[j]), j == owner ? actions[k].want : kIdle)
                    << n << " pads: " << actions[k].name << " on pad " << owner << ", seat " << j;
            }
            // Back to rest, with a frame to take it in, or this input would still show when the
            // same pad gets its next turn.
            pads[owner]->Release();
            Frame();
        }
        // The seats go before their pads. One left over from the round of two would be waiting for
        // a free pad and could take one of the four plugged in next.
        for (SeatInput* s : seats) scene().Destroy(&s->gameObject());
        pads.clear();
        Frame();
    }
}

TEST_F(SeatInputTest, EachKeyboardHalfMovesOnlyItsOwnSeat) {
    SeatInput* left = Seat(SeatDevice::KeysLeft);
    SeatInput* right = Seat(SeatDevice::KeysRight);
    // Besides the keys of the two halves, the table has Escape, which pauses for both seats, and
    // keys that neither seat may answer to, such as S, Space and J.
    struct Case {
        SDL_Scancode key;
        Reading wantLeft, wantRight;
    } cases[] = {
        {SDL_SCANCODE_A, Moving(-1), kIdle},    {SDL_SCANCODE_D, Moving(1), kIdle},
        {SDL_SCANCODE_W, kJump, kIdle},         {SDL_SCANCODE_F, kAttack, kIdle},
        {SDL_SCANCODE_G, kPowerUp, kIdle},      {SDL_SCANCODE_LEFT, kIdle, Moving(-1)},
        {SDL_SCANCODE_RIGHT, kIdle, Moving(1)}, {SDL_SCANCODE_UP, kIdle, kJump},
        {SDL_SCANCODE_K, kIdle, kAttack},       {SDL_SCANCODE_L, kIdle, kPowerUp},
        {SDL_SCANCODE_ESCAPE, kPause, kPause},  {SDL_SCANCODE_S, kIdle, kIdle},
        {SDL_SCANCODE_DOWN, kIdle, kIdle},      {SDL_SCANCODE_SPACE, kIdle, kIdle},
        {SDL_SCANCODE_J, kIdle, kIdle},         {SDL_SCANCODE_1, kIdle, kIdle},
    };
    for (const Case& c : cases) {
        PushKey(c.key, true);
        Frame();
        const std::string key = SDL_GetScancodeName(c.key);
        EXPECT_EQ(Read(left), c.wantLeft) << key << ", left seat";
        EXPECT_EQ(Read(right), c.wantRight) << key << ", right seat";
        // The key is still down in this second frame. Move and attack may go on, but a jump is
        // reported for the press itself and must be over by now.
        Frame();
        EXPECT_FALSE(Read(left).jump || Read(right).jump) << key << ": a press lasts one frame";
        // Let go and run a frame, so the next key starts with both seats idle.
        PushKey(c.key, false);
        Frame();
    }
    // Both halves at once: each seat keeps its own.
    PushKey(SDL_SCANCODE_D, true);
    // Keys for both seats go down before a single frame runs, so the two readings come from the
    // same update and neither may pick up the other's move or attack.
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_EQ(Read(left), Moving(1));
    EXPECT_EQ(Read(right), (Reading{.move = -1, .attack = true}));
}

TEST_F(SeatInputTest, EachTouchHalfReadsOnlyTheControlsOnItsSide) {
    Screen::Set(1920, 1080);
    GameObject* canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // Anchors are fractions of the parent. With both anchors on one point the size is the whole
    // size of the rectangle; with the anchors apart, a size of zero fills the span between them,
    // as the stick areas do.
    auto rect = [&](GameObject* parent, const char* name, Vec2 anchor, Vec2 anchorMax, Vec2 size) {
        GameObject* o = scene().CreateObject(name, &parent->transform);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchor;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        return o;
    };
    // Plain pointers to components that belong to the scene. They hold for this test because
    // nothing here destroys the canvas or its children.
    struct Side {
        GameJoystick* stick;
        HoldButton *jump, *attack, *powerUp, *pause;
    };
    // Each half: the stick under the outer thumb, the buttons towards the middle.
    auto side = [&](float outer, float inner) {
        GameObject* area = rect(canvas, "Stick", {outer, 0}, {outer + 0.25f, 1}, {0, 0});
        Side s{};
        s.stick = area->AddComponent<GameJoystick>();
        s.stick->joyBackground = area->AddComponent<Image>();
        s.stick->joyBase = rect(area, "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200})->AddComponent<Image>();
        s.stick->joyButton =
            rect(area, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})->AddComponent<Image>();
        // A drag is measured against this radius, so the 80 to the left sent further down has to
        // read as -80 / 100 = -0.8.
        s.stick->radius = 100;
        auto button = [&](float y) {
            GameObject* o = rect(canvas, "Button", {inner, y}, {inner, y}, {120, 120});
            o->AddComponent<Image>();
            auto* hold = o->AddComponent<HoldButton>();
            o->AddComponent<Button>();
            return hold;
        };
        // On a screen 1080 high the button centres lie at 216, 432, 648 and 972. The buttons are
        // 120 tall, so no two overlap and a tap at a centre reaches one button.
        s.jump = button(0.2f);
        s.attack = button(0.4f);
        s.powerUp = button(0.6f);
        s.pause = button(0.9f);
        return s;
    };
    // At a width of 1920 the left stick covers 0 to 480 and its buttons centre on 720; the right
    // stick covers 1440 to 1920 and its buttons centre on 1200. The middle of the screen, 960, is
    // clear of both sets.
    const Side l = side(0, 0.375f), r = side(0.75f, 0.625f);
    auto seatFor = [&](SeatDevice d, const Side& s) {
        // Seat runs this callback before it returns and before the seat wakes, so capturing the
        // side by reference is enough.
        return Seat(d, -1, [&](SeatInput& seat) {
            seat.stick = s.stick;
            seat.jumpButton = s.jump;
            seat.attackButton = s.attack;
            seat.powerUpButton = s.powerUp;
            seat.pauseButton = s.pause;
        });
    };
    SeatInput* left = seatFor(SeatDevice::TouchLeft, l);
    SeatInput* right = seatFor(SeatDevice::TouchRight, r);
    Frame();

    PointerRouter router;
    auto send = [&](int finger, PointerPhase phase, Vec2 screen) {
        PointerEvent e;
        e.pointerId = finger;
        e.phase = phase;
        e.position = screen;
        router.Handle(scene(), e);
    };
    auto at = [](const Component* c) { return RectTransform::Of(c->gameObject()).ToScreen({0, 0}); };
    // Down and up are both handled before the next frame, so no finger is on the button when the
    // seat updates. The seat has to remember the tap until then.
    auto tap = [&](int finger, const Component* c) {
        send(finger, PointerPhase::Down, at(c));
        send(finger, PointerPhase::Up, at(c));
    };

    // The left thumb drags the left stick leftwards while the right thumb taps the right jump.
    const Vec2 thumb = at(l.stick);
    // Finger 0 stays down while finger 1 taps, so the two touches have to be told apart by their
    // ids.
    send(0, PointerPhase::Down, thumb);
    send(0, PointerPhase::Move, thumb + Vec2{-80, 0});
    tap(1, r.jump);
    Frame();
    EXPECT_NEAR(Read(left).move, -0.8f, 1e-3f);
    EXPECT_FALSE(Read(left).jump);
    EXPECT_EQ(Read(right), kJump) << "a tap inside one frame still jumps, on its own side";
    Frame();
    EXPECT_FALSE(Read(right).jump) << "once";

    struct Case {
        const char* name;
        HoldButton *onLeft, *onRight;
        Reading want;
    } cases[] = {{"attack", l.attack, r.attack, kAttack},
                 {"power-up", l.powerUp, r.powerUp, kPowerUp},
                 {"pause", l.pause, r.pause, kPause}};
    // The left thumb lifts before the table runs. The checks below compare complete readings, and
    // a stick still held at -0.8 would spoil the left seat's.
    send(0, PointerPhase::Up, thumb + Vec2{-80, 0});
    for (const Case& c : cases) {
        for (bool onLeft : {true, false}) {
            // Attack goes through the same quick tap as the others, so it must read as held for
            // one frame even though the finger has already gone.
            tap(2, onLeft ? c.onLeft : c.onRight);
            Frame();
            EXPECT_EQ(Read(left), onLeft ? c.want : kIdle)
                << c.name << (onLeft ? " on the left" : " on the right");
            EXPECT_EQ(Read(right), onLeft ? kIdle : c.want)
                << c.name << (onLeft ? " on the left" : " on the right");
            // Lets the remembered tap run out before the next one, so a reading can't be a
            // leftover from the previous pass.
            Frame();
        }
    }
    // Attack reads held for as long as the finger stays.
    send(3, PointerPhase::Down, at(r.attack));
    // Two frames, because a tap alone already counts as held for one. An attack still reported in
    // the second comes from the finger staying down.
    Frame();
    Frame();
    EXPECT_TRUE(Read(right).attack);
    EXPECT_FALSE(Read(left).attack);
    send(3, PointerPhase::Up, at(r.attack));
    Frame();
    EXPECT_FALSE(Read(right).attack);
}

TEST_F(SeatInputTest, APadSeatWhosePadIsUnpluggedWaitsForAFreePad) {
    auto pads = Pads(3);  // two seated, one spare
    SeatInput* first = Seat(SeatDevice::Pad, pads[0]->id());
    SeatInput* second = Seat(SeatDevice::Pad, pads[1]->id());
    int lost = 0, back = 0;
    // The counters pin the number of calls as well as the fact of them: an event fired twice for
    // one unplugging would fail the test just as a missing one would.
    first->OnDeviceLost.Add(this, [&] { ++lost; });
    first->OnDeviceBack.Add(this, [&] { ++back; });
    second->OnDeviceLost.Add(this, [] { ADD_FAILURE() << "the second seat kept its pad"; });
    Frame();

    pads[0]->Unplug();
    Frame();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(first->Connected());
    EXPECT_TRUE(second->Connected());

    // The second seat's pad asking to join stays the second seat's.
    pads[1]->Button(SDL_CONTROLLER_BUTTON_A, true);
    // The press on a pad that is already taken must not seat it anew, yet it still has to reach
    // its own seat as a jump.
    Frame();
    EXPECT_EQ(back, 0);
    EXPECT_EQ(second->padId, pads[1]->id());
    EXPECT_EQ(Read(second), kJump);
    pads[1]->Release();

    // The spare pad joins, and now plays the first seat.
    pads[2]->Button(SDL_CONTROLLER_BUTTON_START, true);
    // Start on the one pad without a seat is the request to join. The waiting seat takes over that
    // pad's id, and from here on input from pads[2] belongs to the first seat.
    Frame();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(first->padId, pads[2]->id());
    EXPECT_TRUE(first->Connected());
    pads[2]->Release();
    pads[2]->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame();
    EXPECT_EQ(Read(first), Moving(1));
    EXPECT_EQ(Read(second), kIdle);

    // Unplugged again, the seat takes the next pad plugged in, with no press needed.
    pads[2]->Unplug();
    Frame();
    EXPECT_EQ(lost, 2);
    // Building the pad plugs it in. The first and third pads are out and the second is taken, so
    // this is the one free pad the seat can pick up.
    VirtualPad replug;
    Frame();
    EXPECT_EQ(back, 2);
    EXPECT_EQ(first->padId, replug.id());
    replug.Button(SDL_CONTROLLER_BUTTON_X, true);
    Frame();
    EXPECT_EQ(Read(first), kAttack);
    EXPECT_EQ(Read(second), kIdle);
}

TEST_F(SeatInputTest, ASeatGoneWithItsSceneLeavesNoListenerOnThePads) {
    // The sum is compared with where it started rather than with zero, so listeners already there
    // from elsewhere don't matter.
    const int before =
        GamePads::OnPadAttached.Count() + GamePads::OnPadDetached.Count() + GamePads::OnPadJoin.Count();
    {
        Scene gone;
        gone.CreateObject("Seat")->AddComponent<SeatInput>()->device = SeatDevice::Pad;
        // Shows that the seat did subscribe. Without this, the equality after the scene is gone
        // would also hold for a seat that never listened at all.
        EXPECT_GT(
            GamePads::OnPadAttached.Count() + GamePads::OnPadDetached.Count() + GamePads::OnPadJoin.Count(),
            before);
    }
    EXPECT_EQ(GamePads::OnPadAttached.Count() + GamePads::OnPadDetached.Count() + GamePads::OnPadJoin.Count(),
              before);
    VirtualPad pad;  // would call the freed seat
    Frame();
}

TEST_F(SeatInputTest, TwoStickmenEachFollowOnlyTheirOwnSeat) {
    Ground();
    using PadList = std::vector<std::unique_ptr<VirtualPad>>;
    struct Setup {
        const char* name;
        SeatDevice a, b;
        // Holds seat 0's right or seat 1's left; then jump and attack together.
        std::function<void(PadList&, int seat, bool down)> walk, jumpAndAttack;
    } setups[] = {
        {"keyboard halves", SeatDevice::KeysLeft, SeatDevice::KeysRight,
         [](PadList&, int seat, bool down) { PushKey(seat == 0 ? SDL_SCANCODE_D : SDL_SCANCODE_LEFT, down); },
         [](PadList&, int seat, bool down) {
             PushKey(seat == 0 ? SDL_SCANCODE_W : SDL_SCANCODE_UP, down);
             PushKey(seat == 0 ? SDL_SCANCODE_F : SDL_SCANCODE_K, down);
         }},
        {"pads", SeatDevice::Pad, SeatDevice::Pad,
         [](PadList& pads, int seat, bool down) {
             // Seat 0 pushes its stick right and seat 1 left; letting go puts the axis back to 0.
             pads[seat]->Axis(SDL_CONTROLLER_AXIS_LEFTX, down ? (seat == 0 ? 32767 : -32768) : 0);
         },
         [](PadList& pads, int seat, bool down) {
             pads[seat]->Button(SDL_CONTROLLER_BUTTON_A, down);
             pads[seat]->Button(SDL_CONTROLLER_BUTTON_X, down);
         }},
    };
    for (const Setup& setup : setups) {
        // Plugged in for the keyboard set-up too, where they stay idle and no seat is given their
        // ids.
        auto pads = Pads(2);
        // Apart, and each walks away from the other, so no push between them reads as a move.
        CharacterInformation* men[] = {SpawnAlive(100, {0, 0, -3}, 9), SpawnAlive(100, {0, 0, 3}, 10)};
        Controller* controllers[2];
        const SeatDevice devices[] = {setup.a, setup.b};
        for (int i = 0; i < 2; ++i) {
            SeatInput* s = Seat(devices[i], devices[i] == SeatDevice::Pad ? pads[i]->id() : -1);
            controllers[i] = scene().CreateObject("Controller")->AddComponent<Controller>();
            controllers[i]->useKeys = false;
            controllers[i]->seat = s;
            controllers[i]->SetControl(men[i], nullptr);
            controllers[i]->canControl = true;
        }
        // Settling after the spawn moves the bodies, so it has to be over before the first
        // positions are noted.
        Frames(30);  // stand up
        auto z = [&](int i) { return men[i]->mainRig->position().z; };
        for (int mover = 0; mover < 2; ++mover) {
            // Both positions are noted, since the stickman that should stand still is checked as
            // well as the one that walks.
            const float before[] = {z(0), z(1)};
            setup.walk(pads, mover, true);
            Frames(60);
            setup.walk(pads, mover, false);
            const float moved[] = {z(0) - before[0], z(1) - before[1]};
            // Seat 0 holds screen right (world -z), seat 1 screen left (+z).
            const float want = mover == 0 ? -1.0f : 1.0f;
            // Multiplying by the wanted direction makes one check serve both ways: for seat 0 a
            // move of -2.6 becomes 2.6 and passes, while walking the wrong way comes out negative
            // and fails. The bystander's move is taken without its sign, as a drift either way
            // counts.
            EXPECT_GT(moved[mover] * want, 2.0f) << setup.name << ": seat " << mover << " walks its stickman";
            EXPECT_LT(std::abs(moved[1 - mover]), 0.5f)
                << setup.name << ": seat " << mover << " leaves the other stickman alone";
            // This walker is the bystander in the next pass, where sliding on by 0.5 or more would
            // fail it.
            Frames(120);  // come to rest: a walker slides on a little
        }
        for (int actor = 0; actor < 2; ++actor) {
            setup.jumpAndAttack(pads, actor, true);
            // Long enough for the input to arrive, short enough that the jump is still fresh for
            // the check on sinceJumped.
            Frames(2);
            for (int i = 0; i < 2; ++i) {
                const std::string at = std::string(setup.name) + ": seat " + std::to_string(actor) +
                                       " jumps and attacks, stickman " + std::to_string(i);
                // Comparing with i == actor checks both halves of the rule at once: the actor must
                // attack and jump, and the other must do neither.
                EXPECT_EQ(controllers[i]->holdAttack, i == actor) << at;
                EXPECT_EQ(men[i]->sinceJumped < 0.1f, i == actor) << at;
            }
            setup.jumpAndAttack(pads, actor, false);
            // By the other seat's turn this jump has to lie more than 0.1 back, or it would be
            // counted as one the bystander made.
            Frames(90);
            EXPECT_FALSE(controllers[actor]->holdAttack) << setup.name << ": let go";
        }
        // The next set-up spawns at the same places and makes seats of its own, so the stickmen,
        // controllers and seats of this one have to be out of the scene first.
        for (int i = 0; i < 2; ++i) {
            scene().Destroy(&men[i]->gameObject());
            scene().Destroy(&controllers[i]->gameObject());
            scene().Destroy(&controllers[i]->seat->gameObject());
        }
        pads.clear();
        Frame();
    }
}

}  // namespace
