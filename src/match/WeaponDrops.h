#pragma once
// What a match puts on the map besides the stickmen: the weapon pool, every weapon made for the match
// (handed out, drawn from the backpack or dropped), the weapon drops at the drop points, and the exploding
// crates some waves rain. A plain part of Game, not a scene component; its routines run on Game.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace rf {

class CharacterInformation;
class Game;
class GameObject;
class Template;
class Weapon;

class WeaponDrops {
  public:
    explicit WeaponDrops(Game& game) : game(game) {}

    /// Every weapon created for the match, held or lying on the map.
    std::vector<Ref<Weapon>> weaponCreated;
    /// The weapons of the last drop.
    std::vector<Ref<Weapon>> previousSpawn;
    std::vector<Ref<GameObject>> createdBox;
    RoutineId spawnWeaponCoro, SpawnExplodingBoxCoro;
    /// Seconds to the next exploding box.
    float sinceSpawnBox = 5;
    /// Seconds to the next weapon drop.
    float sinceSpawnWeapon = 0;
    /// Whether the drops run: only between the end of a count-down and the end of its wave.
    bool allowSpawn = false;

    /// The spawn list from the catalog, when the scene gives none.
    void FillWeaponPool();
    /// The pool template whose weapon has `weaponID` (first in pool order), or null.
    const Template* FindWeaponPrefab(int weaponID) const;
    /// Ids of the pool weapons the player owns, in pool order.
    std::vector<int> OwnedWeaponIds() const;
    /// A new weapon from the pool, put in `holder`'s hands or left spinning at `position`; null when no
    /// pool weapon has that id.
    Weapon* SpawnWeapon(int weaponID, CharacterInformation* holder, Vec3 position, bool forcePick, int level);

    /// Whether the player may draw a weapon from the backpack now: alive and free in a running fight.
    bool CanDraw() const;
    /// A weapon of the pool in the player's hands, from the backpack; false when there is none to draw.
    bool Draw(int weaponID, int level);
    /// A random pool weapon at `level` in `holder`'s hands (a debug key).
    void HandRandomWeapon(CharacterInformation* holder, int level);

    /// The drop routine of a new match; it drops nothing until the fight opens.
    void StartDropping();
    /// The end of a count-down: a drop at once, and on some waves the crates.
    void OpenForFight();
    /// The wave is won: no more drops, and the crates stop and go.
    void CloseForWaveChange();
    /// Every weapon of the match goes, the last drop with them.
    void DestroyWeapons();
    /// The level is over: neither routine runs any more.
    void StopRoutines();
    /// Every weapon and crate of the match goes (a new match, the menu).
    void DestroyAll();

  private:
    Routine coroSpawnWeapon(float delayTime);
    Routine coroSpawnExplodingBox(float delayTime);
    void DestroyCrates();

    Game& game;
};

}  // namespace rf
