#pragma once
// What a held weapon asks of whoever holds it. The stickman's fighting component implements it, so a
// weapon never needs to know what a stickman is.
namespace rf {

class Transform;

class WeaponHolder {
  public:
    /// Lets go of the held weapon.
    virtual void DropWeapon() = 0;
    /// The point the holder aims at, or null.
    virtual Transform* AimTarget() const = 0;

  protected:
    ~WeaponHolder() = default;
};

}  // namespace rf
