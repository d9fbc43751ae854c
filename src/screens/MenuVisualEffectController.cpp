/*
 * Stages the demo fight behind the menu and takes it down again. Show activates the scene, then
 * places, colours, dresses and unfreezes the stickmen; Hide freezes them and deactivates the
 * scene. Both finish their switch by updating the camera's shake suppression, which follows the
 * visibility of the demo root. Update keeps the stickmen's mute flag in step with the covering
 * panels.
 */
#include "screens/MenuVisualEffectController.h"

#include <string>

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "progress/Storage.h"
#include "screens/ScreenTuning.h"
#include "weapons/CameraShakeController.h"

namespace rf {

namespace {

/// Physics layer of demo stickman 0; stickman i is on this + i, as in a match.
constexpr int kFirstDemoLayer = 9;

// A layer belongs to a single object, so the whole tree below the stickman is walked.
void SetLayerRecursively(GameObject& o, int layer) {
    o.SetLayer(layer);
    for (Transform* child : o.transform.children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace

void MenuVisualEffectController::Show(bool start) {
    if (visualObject) visualObject->SetActive(true);
    // Has to follow the activation, because it reads whether the demo root is active in the
    // hierarchy.
    HoldCamera();
    const Storage* catalog = Storage::instance();
    for (size_t i = 0; i < demoPlayers.size(); ++i) {
        CharacterInformation* p = demoPlayers[i].Get();
        if (!p) continue;
        if (i < demoSpawns.size() && demoSpawns[i]) {
            // The tweener's object is moved when there is one, otherwise the character itself.
            TweenPosition* tw = p->tweener.Get();
            Transform& root = tw ? tw->transform() : p->transform();
            root.SetPosition(demoSpawns[i]->position());
        }
        p->gameObject().name = "DemoPlayer" + std::to_string(i);
        p->isDemo = true;
        if (i < playerColors.size()) p->SetColor(playerColors[i]);
        // Stickman 2, for example, goes on layer 9 + 2 = 11.
        SetLayerRecursively(p->gameObject(), kFirstDemoLayer + static_cast<int>(i));
        AIController* ai = p->GetComponent<AIController>();
        if (ai) {
            ai->SetEnabled(true);
            ai->RegisterEnemies(demoPlayers);
        }
        if (CharacterHealth* h = p->GetComponent<CharacterHealth>()) {
            h->Respawn(tune::screens::kDemoHealth);
            h->CanTakeDamage = false;
            h->SetHealthBar(0, Color::White());
        }
        // The test for an empty list keeps RandomOutfit from picking out of nothing; the stickman
        // then keeps what it wears.
        if (catalog && !catalog->outfits.empty()) p->SetOutFit(&catalog->RandomOutfit());
        if (start && ai) ai->ResetDelay();
        // Undoes the freeze that Hide left on the stickman.
        p->DeFreeze();
    }
}

void MenuVisualEffectController::Hide() {
    for (const Ref<CharacterInformation>& p : demoPlayers)
        if (p) p->Freeze(false);
    if (visualObject) visualObject->SetActive(false);
    // Comes after the deactivation, so the camera may shake again in the match.
    HoldCamera();
}

bool MenuVisualEffectController::CanPlaySound() const {
    for (const Ref<GameObject>& p : topPanel)
        if (p && p->activeInHierarchy()) return false;
    return true;
}

bool MenuVisualEffectController::IsDemoShowing() const {
    return visualObject && visualObject->activeInHierarchy();
}

void MenuVisualEffectController::Start() {
    HoldCamera();
}

void MenuVisualEffectController::Update() {
    // Polled every frame, so panels need not report when they open or close.
    const bool muted = !CanPlaySound();
    for (const Ref<CharacterInformation>& p : demoPlayers)
        if (CharacterInformation* c = p.Get()) c->muted = muted;
}

void MenuVisualEffectController::HoldCamera() {
    if (CameraShakeController* s = cameraShake.Get()) s->shakeSuppressed = IsDemoShowing();
}

}  // namespace rf
