/*
 * Passes a component's enabling, routines and delayed calls on to the scene holding its owner.
 * Without an owner or a scene these requests are dropped, though SetEnabled still records the flag
 * and StartRoutine warns and returns an empty id.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace rf {

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    // Set before the scene is told, so hooks it runs already see the new state.
    isEnabled = value;
    if (owner && owner->scene()) owner->scene()->OnComponentEnabledChanged(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    Scene* s = owner ? owner->scene() : nullptr;
    // Only the object's visibility counts; a disabled component can still start a routine.
    if (!s || !owner->activeInHierarchy()) {
        log::Warning("routine not started: '{}' is not a shown scene object", owner ? owner->name : "?");
        return {};
    }
    return s->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner && owner->scene()) owner->scene()->StopRoutine(this, id);
}

void Component::StopAllRoutines() {
    if (owner && owner->scene()) owner->scene()->StopAllRoutines(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return id && owner && owner->scene() && owner->scene()->IsRoutineRunning(id);
}

void Component::Invoke(std::function<void()> fn, float seconds) {
    if (owner && owner->scene()) owner->scene()->Invoke(this, std::move(fn), seconds);
}

void Component::CancelInvokes() {
    if (owner && owner->scene()) owner->scene()->CancelInvokes(this);
}

std::string Component::TypeName() const {
    // typeid(*this) yields the most derived type, even from this base method.
    const TypeInfo* t = Registry::Get().Find(typeid(*this));
    return t ? t->name : typeid(*this).name();
}

}  // namespace rf
