#pragma once
// A tappable control: a finger that goes down on it and lifts over it clicks it. While pressed its
// target graphic takes the pressed tint and the control sinks a little (pressedScale about its pivot);
// a click plays the click sound. While not interactable the disabled tint, and taps do nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

class AudioClip;

class Button : public Component, public IPointerHandler {
  public:
    bool interactable = true;
    /// The graphic that shows the pressed look; the Graphic on this object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    /// Scale of the control while a finger holds it; 1 keeps it still.
    float pressedScale = 0.94f;
    /// Played on every click; empty uses the game's "sounds/click.wav" when there is one.
    std::shared_ptr<AudioClip> clickSound;
    /// 0..1.
    float clickVolume = 0.8f;
    /// False keeps this button silent (controls that make their own sound).
    bool playClickSound = true;

    Event<> onClick;

    /// Asked before every click sound; the game points it at its sound switch. Empty always plays.
    static std::function<bool()> soundGate;

    bool IsPressed() const { return pressedBy != kNone; }
    /// Clicks it as a tap would (keys that stand for a button): sound and onClick, when interactable
    /// and shown. True when it clicked.
    bool Click();
    /// True while the last click's sound still plays.
    bool ClickSounding() const;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    static constexpr int kNone = -1000;
    void ApplyTint();
    void Sink();
    void Rise();
    void PlayClick();
    int pressedBy = kNone;
    uint64_t clickVoice = 0;
    bool sunk = false;
    Vec3 restScale{1, 1, 1}, sunkScale{1, 1, 1};
};

}  // namespace rf
