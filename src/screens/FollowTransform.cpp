/*
 * Copies the target's world position on each update; without a target the object stays put.
 */
#include "screens/FollowTransform.h"

#include "engine/GameObject.h"

namespace rf {

void FollowTransform::Update() {
    if (Transform* t = transformToFollow.Get()) transform().SetPosition(t->position());
}

}  // namespace rf
