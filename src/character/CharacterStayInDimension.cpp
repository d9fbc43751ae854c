#include "character/CharacterStayInDimension.h"

namespace rf {

void CharacterStayInDimension::LateUpdate() {
    Transform& t = transform();
    if (type == Type::position || type == Type::positionAndRotation) {
        Vec3 p = t.position();
        if (p.x != 0) t.SetPosition({0, p.y, p.z});
    }
    if (type == Type::rotation || type == Type::positionAndRotation) {
        if (const Transform* parent = t.parent()) {
            Vec3 f = parent->forward();
            f.x = 0;
            if (!IsZero(f)) t.SetRotation(Quat::LookRotation(f, Vec3::Up()));
        }
    }
}

}  // namespace rf
