#include "match/Map.h"

#include "platform/physics/Rigidbody.h"

namespace rf {

void Map::PrepareToTween() {
    SetBodiesKinematic(true);
}

void Map::DoneTween() {
    SetBodiesKinematic(false);
}

void Map::SetBodiesKinematic(bool kinematic) {
    // Active objects only; the name test is case-sensitive on purpose ("bomb" is switched).
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(false))
        if (body->name().find("Bomb") == std::string::npos) body->SetIsKinematic(kinematic);
}

}  // namespace rf
