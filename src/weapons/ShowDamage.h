#pragma once
// Floating damage numbers: a text label per hit, at the head's screen point, drifting up and fading.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class Camera;
class Text;

class ShowDamage : public Component {
  public:
    /// Template label; its own text is the prefix of every number. Carries a position and an alpha tween.
    Ref<Text> sampleLabel;
    /// Sideways drift range (x) and upward drift (y), in panel units.
    Vec2 moveAmount{40, 120};
    /// Fade time in seconds.
    float duration = 1;
    Ref<Camera> gameMainCamera;

    static constexpr Color kCriticalColor{1, 0.92156863f, 0.015686275f, 1};

    /// damage as taken; shown rounded half to even at the screen point of worldPosition.
    void OnTakeDamage(float damage, bool isHeadshot, Vec3 worldPosition);
    /// A label at `position` relative to the screen centre, in pixels. Returns it (for tests), or null.
    Text* Show(int damage, bool isCritical, Vec2 position);
};

}  // namespace rf
