#pragma once
// The weapon whose projectile or blast is dealing damage at this moment, so a death inside that call can
// be put down to the weapon (kill statistics). -1 outside such a call: punches, hazards, crates.
namespace rf {

class WeaponHit {
  public:
    static int Current() { return current; }

    /// Marks `weaponId` as the source of every hit made while the scope lives; scopes nest.
    class Scope {
      public:
        explicit Scope(int weaponId) : previous(current) { current = weaponId; }
        ~Scope() { current = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        int previous;
    };

  private:
    static inline int current = -1;
};

}  // namespace rf
