/*
 * Keeps a tree of local poses and works out world values on demand. Setters store a local value
 * and call Changed, which marks the caches of the whole subtree stale; each getter then rebuilds
 * its value from the parent's and clears its own bit. World setters convert to local space first,
 * so the local pose is the one source of truth. Parent and child links are plain pointers, and
 * both ends must change together.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace rf {

void Transform::Changed() {
    ++ver;
    MarkStale();
}

void Transform::MarkStale() const {
    if (stale == kAllStale) return;
    stale = kAllStale;
    for (const Transform* k : kids) k->MarkStale();
}

void Transform::SetLocalPosition(Vec3 p) {
    lpos = p;
    Changed();
}
void Transform::SetLocalRotation(Quat r) {
    // Kept at unit length so that chained products and inverses remain pure rotations.
    lrot = r.Normalized();
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    lscale = s;
    Changed();
}

Vec3 Transform::position() const {
    if (stale & kPosition) {
        // The parent's full matrix applies, scale included: an unrotated parent at x = 1 with
        // scale 2 puts a child at local x = 3 at 1 + 2 * 3 = 7.
        worldPosition = parentT ? parentT->LocalToWorld().MultiplyPoint(lpos) : lpos;
        stale &= ~kPosition;
    }
    return worldPosition;
}

Quat Transform::rotation() const {
    if (stale & kRotation) {
        worldRotation = parentT ? parentT->rotation() * lrot : lrot;
        stale &= ~kRotation;
    }
    return worldRotation;
}

Vec3 Transform::lossyScale() const {
    if (stale & kScale) {
        worldScale = parentT ? Scale(parentT->lossyScale(), lscale) : lscale;
        stale &= ~kScale;
    }
    return worldScale;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parentT ? parentT->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
    // Solves parent * local = world for the local rotation.
    SetLocalRotation(parentT ? parentT->rotation().Inverse() * r : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

Mat4 Transform::LocalToWorld() const {
    if (stale & kMatrix) {
        Mat4 local = Mat4::TRS(lpos, lrot, lscale);
        worldMatrix = parentT ? parentT->LocalToWorld() * local : local;
        stale &= ~kMatrix;
    }
    return worldMatrix;
}

Mat4 Transform::WorldToLocal() const {
    if (stale & kInverse) {
        worldInverse = LocalToWorld().Inverse();
        stale &= ~kInverse;
    }
    return worldInverse;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentT) return;
    // The walk starts at newParent itself, so parenting a transform to itself is refused as well.
    // A cycle would make the upward loops endless.
    for (Transform* p = newParent; p; p = p->parentT)
        if (p == this) return;  // would make a cycle
    // Read before the links change, since both depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parentT) std::erase(parentT->kids, this);
    parentT = newParent;
    if (parentT) parentT->kids.push_back(this);
    Changed();
    // Position and rotation are restored but the local scale is left alone, so the world size can
    // change under a scaled parent.
    if (worldPositionStays) SetPositionAndRotation(wp, wr);
    owner->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    // "Hip/Torso" takes two rounds: "Hip" from 0, then "Torso" from 4. A missing name makes `at`
    // null and ends the search.
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Among siblings with the same name the first in order wins.
        for (Transform* k : at->kids)
            if (k->owner->name == part) {
                next = k;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentT) t = t->parentT;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentT)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentT) return 0;
    auto it = std::find(parentT->kids.begin(), parentT->kids.end(), this);
    return static_cast<int>(it - parentT->kids.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentT) return;
    auto& v = parentT->kids;
    std::erase(v, this);
    // The index counts positions after this child is taken out: moving A to 2 in A, B, C gives B,
    // C, A. Values out of range land at the nearest end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

std::string Transform::Path() const {
    return parentT ? parentT->Path() + "/" + owner->name : owner->name;
}

}  // namespace rf
