#pragma once
// Position, rotation and scale relative to a parent, with ordered children.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class GameObject;

class Transform : public Object {
  public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return lpos; }
    Quat localRotation() const { return lrot; }
    Vec3 localScale() const { return lscale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return lrot.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    /// Product of the scales up the chain (no shear), as a rough world scale.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }

    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
    /// World point to local space, through the inverse of the full matrix (scale included).
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(lrot * Quat::Euler(eulerDegrees)); }

    Transform* parent() const { return parentT; }
    /// Re-parents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return kids; }
    int childCount() const { return static_cast<int>(kids.size()); }
    Transform* GetChild(int i) const { return kids.at(i); }
    /// Direct child by name, or a path of names ("Hip/Torso").
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The path of names from the root ("Stickman/Hip/Torso").
    std::string Path() const;

    /// Moves on with every change of this transform's local pose; physics compares it to see edits.
    uint32_t version() const { return ver; }

  private:
    friend class GameObject;
    friend class Scene;
    /// World values cached until this transform or one above it changes.
    enum CacheBit : uint8_t {
        kMatrix = 1,
        kInverse = 2,
        kPosition = 4,
        kRotation = 8,
        kScale = 16,
        kAllStale = 31,
    };
    /// A local change: moves the version on and makes this subtree's world values stale.
    void Changed();
    void MarkStale() const;

    GameObject* owner;
    Transform* parentT = nullptr;
    std::vector<Transform*> kids;
    Vec3 lpos{};
    Quat lrot{};
    Vec3 lscale{1, 1, 1};
    uint32_t ver = 0;
    // A fresh value needs fresh values above it, so a transform whose cache is all stale has a subtree
    // whose caches are all stale too: marking stops there.
    mutable uint8_t stale = kAllStale;
    mutable Mat4 worldMatrix;
    mutable Mat4 worldInverse;
    mutable Vec3 worldPosition{};
    mutable Quat worldRotation{};
    mutable Vec3 worldScale{1, 1, 1};
};

}  // namespace rf
