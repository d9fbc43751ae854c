#include "character/PartCheckCollision.h"

#include "character/CharacterInformation.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"

namespace rf {

void PartCheckCollision::FixedUpdate() {
    // Runs before the step's contacts arrive: a part stays grounded while contacts keep coming and lets
    // go on the second step without one.
    if (JustSwitched)
        JustSwitched = false;
    else
        isGrounded = false;
}

void PartCheckCollision::OnCollisionEnter(const Collision& c) {
    CheckContact(c);
}

void PartCheckCollision::OnCollisionStay(const Collision& c) {
    CheckContact(c);
}

void PartCheckCollision::CheckContact(const Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Ground") || c.contacts.empty()) return;
    const ContactPoint& first = c.contacts.front();
    const float a = Angle(Vec3::Up(), first.normal);
    if (a > tune::character::kWallAngle) return;
    if (a > tune::character::kGroundAngle) {
        if (CharacterInformation* hub = info.Get()) {
            hub->sinceWall = 0;
            hub->wallNormal = first.normal;
        }
        return;
    }
    JustSwitched = true;
    isGrounded = true;
    collisionPosition = first.point;
}

}  // namespace rf
