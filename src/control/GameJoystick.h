#pragma once
// A floating on-screen stick: where a finger lands on the touch area the ring appears, and dragging moves
// the knob up to `radius` away from it. Value is the knob's offset as a direction of length at most 1,
// zero while untouched. One finger holds the stick; others landing on the area are ignored until it lifts.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

class Image;

class GameJoystick : public Component, public IPointerHandler {
  public:
    /// The touch area; its rectangle gives the stick's coordinates (pivot at the origin).
    Ref<Image> joyBackground;
    /// The knob. Knob and ring are children of the background anchored at its pivot, so their local
    /// positions are points of the background's rectangle.
    Ref<Image> joyButton;
    /// The ring under the knob.
    Ref<Image> joyBase;
    /// How far (background units) the knob may leave the ring's centre.
    float radius = 100;
    /// A finger is on the stick.
    bool isButtonDown = false;

    /// Knob minus ring, in background units.
    Vec2 RawValue() const;
    /// RawValue / radius while a finger is on the stick, else zero.
    Vec2 Value() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    bool ToLocal(const PointerEvent& e, Vec2& p) const;
    void Reset();
    static constexpr int kNoFinger = -1000;
    int finger = kNoFinger;
};

}  // namespace rf
