#pragma once
// Position, scale and alpha animations between a start and an end value over a duration.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace rf {

enum class TweenLoop { Once = 0, Yoyo = 1, Loop = 2 };

/// Multiplies the alpha of everything drawn in its subtree; renderers take the product up the parents.
class AlphaGroup : public Component {
  public:
    float alpha = 1;
    /// Product of every AlphaGroup from `object` up to its root.
    static float Effective(const GameObject& object);
};

class Tween : public Component {
  public:
    float duration = 1;
    float delay = 0;
    TweenLoop loop = TweenLoop::Once;
    /// Yoyo: how many one-way passes before stopping (0 = forever).
    int loopCount = 0;
    bool ignoreTimeScale = false;
    bool playOnEnable = false;

    Event<> OnFinished;

    /// Plays from the current point towards the end.
    void PlayForward();
    /// Plays from the current point back towards the start.
    void PlayReverse();
    /// Back to the start value, stopped.
    void ResetToBeginning();
    /// From the start, forward.
    void Restart();
    bool IsPlaying() const { return playing; }
    /// 0 at the start value, 1 at the end value.
    float Factor() const { return factor; }
    void SetFactor(float f);

    void OnEnable() override;
    void Update() override;

  protected:
    virtual void Apply(float f) = 0;

  private:
    float factor = 0;
    int direction = 1;
    int passes = 0;
    float delayLeft = 0;
    bool playing = false;
};

class TweenPosition : public Tween {
  public:
    Vec3 from, to;  ///< local positions
  protected:
    void Apply(float f) override;
};

class TweenScale : public Tween {
  public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};

  protected:
    void Apply(float f) override;
};

/// Drives the AlphaGroup of its object (adding one when missing), so a whole subtree fades.
class TweenAlpha : public Tween {
  public:
    float from = 1, to = 0;

  protected:
    void Apply(float f) override;
};

}  // namespace rf
