/*
 * Moves a factor between 0 and 1 over time and passes it to Apply, where each subclass turns it
 * into a position, scale or alpha. The play methods only set up direction and delay; Update does
 * the stepping and raises OnFinished at the end. RegisterEngineTypes ties these components and
 * their fields to the names used in JSON.
 */
#include "engine/Tween.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace rf {

float AlphaGroup::Effective(const GameObject& object) {
    float a = 1;
    // A disabled group counts as 1, but those above it still apply. Two nested groups at 0.5 give
    // 0.25.
    for (const Transform* t = &object.transform; t; t = t->parent())
        for (auto* g : t->gameObject().GetComponents<AlphaGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

// The factor is left where it is, so a tween stopped halfway goes on from there, after waiting the
// delay again.
void Tween::PlayForward() {
    direction = 1;
    playing = true;
    delayLeft = delay;
    passes = 0;
}

void Tween::PlayReverse() {
    direction = -1;
    playing = true;
    delayLeft = delay;
    passes = 0;
}

void Tween::ResetToBeginning() {
    playing = false;
    direction = 1;
    SetFactor(0);
}

void Tween::Restart() {
    SetFactor(0);
    PlayForward();
}

void Tween::SetFactor(float f) {
    factor = Clamp01(f);
    Apply(factor);
}

void Tween::OnEnable() {
    if (playOnEnable) Restart();
}

void Tween::Update() {
    if (!playing) return;
    const Time& t = Time::Get();
    float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    if (delayLeft > 0) {
        delayLeft -= dt;
        if (delayLeft > 0) return;
        // Time beyond the delay goes into the animation: 0.01 s left and a 0.03 s frame leave 0.02
        // s to play.
        dt = -delayLeft;
        delayLeft = 0;
    }
    // A duration of zero or less covers the whole range in one step and avoids dividing by zero.
    float step = duration > 0 ? dt / duration : 1.0f;
    float f = factor + direction * step;
    bool finished = false;
    if (f >= 1.0f || f <= 0.0f) {
        // How far the step went past the end, carried into the next pass so that looping keeps its
        // pace.
        float over = f >= 1.0f ? f - 1.0f : -f;
        f = f >= 1.0f ? 1.0f : 0.0f;
        switch (loop) {
            case TweenLoop::Once:
                finished = true;
                break;
            case TweenLoop::Loop:
                // Wraps round: 0.9 plus a step of 0.3 gives 1.2 and goes on at 0.2. In reverse,
                // -0.2 goes on at 0.8.
                f = direction > 0 ? over : 1.0f - over;
                break;
            case TweenLoop::Yoyo:
                ++passes;
                // Each end reached counts as one pass, so a loopCount of 2 plays there and back.
                // On the last pass f stays exactly at the end.
                if (loopCount > 0 && passes >= loopCount)
                    finished = true;
                else {
                    // Bounces back: 1.2 going forward becomes 0.8 going in reverse.
                    direction = -direction;
                    f = direction > 0 ? over : 1.0f - over;
                }
                break;
        }
    }
    SetFactor(f);
    if (finished) {
        // Cleared before the event, so a handler that calls Restart leaves the tween playing.
        playing = false;
        OnFinished.Raise();
    }
}

void TweenPosition::Apply(float f) {
    transform().SetLocalPosition(Lerp(from, to, f));
}

void TweenScale::Apply(float f) {
    transform().SetLocalScale(Lerp(from, to, f));
}

void TweenAlpha::Apply(float f) {
    AlphaGroup* g = GetComponent<AlphaGroup>();
    // The group is added on first use, so the object needs none in its JSON.
    if (!g) g = gameObject().AddComponent<AlphaGroup>();
    g->alpha = Lerp(from, to, f);
}

void RegisterEngineTypes() {
    auto& r = Registry::Get();
    r.Register<AlphaGroup>("AlphaGroup").Field("alpha", &AlphaGroup::alpha);
    // Registers the settings shared by all tweens. The lambda is generic because each registered
    // type may have its own builder type, and it returns the builder so that the type's own fields
    // can follow.
    auto tweenFields = [](auto b) {
        b.Field("duration", &Tween::duration)
            .Field("delay", &Tween::delay)
            .Field("loop", &Tween::loop)
            .Field("loopCount", &Tween::loopCount)
            .Field("ignoreTimeScale", &Tween::ignoreTimeScale)
            .Field("playOnEnable", &Tween::playOnEnable);
        return b;
    };
    tweenFields(r.Register<TweenPosition>("TweenPosition"))
        .Field("from", &TweenPosition::from)
        .Field("to", &TweenPosition::to);
    tweenFields(r.Register<TweenScale>("TweenScale"))
        .Field("from", &TweenScale::from)
        .Field("to", &TweenScale::to);
    tweenFields(r.Register<TweenAlpha>("TweenAlpha"))
        .Field("from", &TweenAlpha::from)
        .Field("to", &TweenAlpha::to);
}

}  // namespace rf
