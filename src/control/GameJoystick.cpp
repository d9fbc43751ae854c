/*
 * Turns pointer events on the touch area into knob and ring positions, which Value then reads back
 * as the stick's direction. The two images hold that state together with isButtonDown and finger:
 * OnDrag sets it, and OnPointerUp and Reset let it go. A press and a drag take the same path, and
 * ToLocal first puts the screen point into the background's units.
 */
#include "control/GameJoystick.h"

#include "control/ControlTuning.h"
#include "engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rf {

namespace {
Vec2 LocalXY(const Ref<Image>& img) {
    if (!img) return {};
    const Vec3 p = img->transform().localPosition();
    return {p.x, p.y};
}

void Place(const Ref<Image>& img, Vec2 p, Color c) {
    if (Image* i = img.Get()) {
        i->transform().SetLocalPosition({p.x, p.y, 0});
        i->color = c;
    }
}
}  // namespace

Vec2 GameJoystick::RawValue() const {
    return LocalXY(joyButton) - LocalXY(joyBase);
}

Vec2 GameJoystick::Value() const {
    if (!isButtonDown || radius <= 0) return {};
    // With radius 100, a knob 30 right of the ring and 40 above it reads (0.3, 0.4).
    return RawValue() * (1 / radius);
}

void GameJoystick::Start() {
    // Touches go through the knob to the background.
    if (Image* knob = joyButton.Get()) knob->raycastTarget = false;
    if (radius <= 0) log::Warning("stick '{}' has radius {}; it reads as untouched", name(), radius);
}

void GameJoystick::OnEnable() {
    Reset();
}

void GameJoystick::OnDisable() {
    // A finger lifted while hidden is never reported, so the stick lets go here.
    Reset();
}

void GameJoystick::Reset() {
    isButtonDown = false;
    finger = kNoFinger;
    Place(joyButton, {}, {1, 1, 1, 0});
    Place(joyBase, {}, {1, 1, 1, 0});
}

bool GameJoystick::ToLocal(const PointerEvent& e, Vec2& p) const {
    const Image* bg = joyBackground.Get();
    const RectTransform* rect = bg ? bg->GetComponent<RectTransform>() : nullptr;
    return rect && rect->ScreenPointToLocalPoint(e.position, e.pressEventCamera, p);
}

void GameJoystick::OnPointerDown(const PointerEvent& e) {
    // A press whose point ToLocal cannot place takes nothing, but a later drag of that finger can
    // still take the free stick.
    OnDrag(e);
}

void GameJoystick::OnDrag(const PointerEvent& e) {
    if (isButtonDown && e.pointerId != finger) return;
    Vec2 p;
    if (!ToLocal(e, p)) return;
    if (!isButtonDown) {
        // First contact: the ring appears under the finger and stays there.
        Place(joyButton, p, {1, 1, 1, 1});
        Place(joyBase, p, {1, 1, 1, tune::control::kJoystickRingAlpha});
        isButtonDown = true;
        finger = e.pointerId;
        return;
    }
    const Vec2 ring = LocalXY(joyBase);
    const Vec2 v = p - ring;
    // At radius 100 an offset of (300, 400) has length 500 and is cut to (60, 80), so the knob
    // stops on the circle in the finger's direction.
    if (v.Magnitude() >= radius) p = ring + v.Normalized() * radius;
    if (Image* knob = joyButton.Get()) knob->transform().SetLocalPosition({p.x, p.y, 0});
}

void GameJoystick::OnPointerUp(const PointerEvent& e) {
    if (!isButtonDown || e.pointerId != finger) return;
    Vec2 p;
    if (!ToLocal(e, p)) return;  // cannot tell where it lifted: the stick stays down
    isButtonDown = false;
    finger = kNoFinger;
    Place(joyButton, {}, {1, 1, 1, 0});
    // The ring only turns invisible and keeps its place while the knob goes back to the origin, so
    // RawValue can be non-zero from here on; Value relies on isButtonDown.
    if (Image* ring = joyBase.Get()) ring->color = {1, 1, 1, 0};
}

}  // namespace rf
