#pragma once
// What a contact callback receives. Filled by the physics adapter after the step; valid only during the call.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace rf {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;       ///< unit, pointing from the other side towards the receiver
    float separation;  ///< negative when penetrating
};

struct Collision {
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  ///< other's velocity minus the receiver's, before the step solved the contact
    Collider* collider = nullptr;      ///< the other side's collider
    Rigidbody* rigidbody = nullptr;    ///< the other side's body; null for static scenery
    GameObject* gameObject = nullptr;  ///< the other side's object (its body's object when it has one)
    Collider* thisCollider = nullptr;  ///< the receiver's collider in this pair

    Transform& transform() const;
    const std::string& tag() const;
    const std::string& name() const;
    /// Normal of the first contact point, or zero.
    Vec3 normal() const { return contacts.empty() ? Vec3{} : contacts.front().normal; }
};

}  // namespace rf
