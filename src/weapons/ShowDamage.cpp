/*
 * Turns a damage event into a short-lived copy of a sample label. OnTakeDamage projects the world
 * point to the screen, converts it to panel units around the centre and hands it to Show, which
 * copies the sample under this component, writes the number, starts its tweens and books its
 * removal. Without a camera or a sample nothing appears.
 */
#include "weapons/ShowDamage.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponTuning.h"

namespace rf {

void ShowDamage::OnTakeDamage(float damage, bool isHeadshot, Vec3 worldPosition) {
    const Camera* cam = gameMainCamera.Get();
    if (!cam) return;
    const Vec3 p = cam->WorldToScreenPoint(worldPosition);
    // Moves the origin to the screen centre: on a 1920 by 1080 screen the point (1160, 840)
    // becomes (200, 300), and at a canvas scale of 2 it ends as (100, 150).
    Vec2 centred{p.x - static_cast<float>(Screen::width / 2), p.y - static_cast<float>(Screen::height / 2)};
    // The panel lies on a canvas scaled to the screen: pixels become its units, so the number starts over
    // the head at every window shape, not only at the canvas's reference size.
    if (const Canvas* canvas = GetComponentInParent<Canvas>()) {
        const float scale = canvas->ScaleFactor(Screen::width, Screen::height);
        if (scale > 0) centred = centred * (1 / scale);
    }
    // A tie goes to the even number: 2.5 shows as 2 and 3.5 as 4.
    Show(RoundHalfEven(damage), isHeadshot, centred);
}

Text* ShowDamage::Show(int damage, bool isCritical, Vec2 position) {
    const Text* sample = sampleLabel.Get();
    if (!sample) return nullptr;
    const Vec3 local{position.x, position.y, 0};
    GameObject* o = Instantiate(sample->gameObject(), Vec3{}, Quat::Identity(), &transform());
    o->SetActive(true);
    o->transform.SetLocalPosition(local);
    o->transform.SetLocalRotation(Quat::Identity());

    Text* label = o->GetComponent<Text>();
    if (!label) {
        log::Warning("damage label '{}' lost its text when copied; no number shown", sample->name());
        Destroy(o);
        return nullptr;
    }
    label->fontSize = static_cast<int>(isCritical ? tune::weapons::kDamageNumberCriticalSize
                                                  : tune::weapons::kDamageNumberSize);
    label->text = sample->text + std::to_string(damage);
    label->color = isCritical ? kCriticalColor : Color::White();

    if (auto* move = o->GetComponent<TweenPosition>()) {
        const float r = Random::Global().Range(moveAmount.x, -moveAmount.x);
        // Starts the drift where the label was just placed; otherwise the tween would play from
        // the position stored in the sample.
        move->from = local;
        move->to = {position.x + r, position.y + moveAmount.y, 0};
        move->duration = duration * tune::weapons::kDamageNumberMoveShare;
        move->ResetToBeginning();
        move->PlayForward();
    }
    if (auto* fade = o->GetComponent<TweenAlpha>()) {
        fade->duration = duration;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    Destroy(o, duration * tune::weapons::kDamageNumberLifeShare);
    return label;
}

}  // namespace rf
