/*
 * Forwards to the other side's object, so `gameObject` must be set before any of these calls.
 */
#include "engine/Collision.h"

#include "engine/GameObject.h"

namespace rf {

Transform& Collision::transform() const {
    return gameObject->transform;
}
const std::string& Collision::tag() const {
    return gameObject->tag;
}
const std::string& Collision::name() const {
    return gameObject->name;
}

}  // namespace rf
