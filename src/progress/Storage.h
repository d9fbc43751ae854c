#pragma once
// The item catalog: every weapon, power-up and outfit the player can own, loaded once from a data file
// (catalog.json) and unchanged afterwards, so pointers into the lists stay valid for the whole game.
// Ownership and levels are not here; they are saved data (PersistenData).
//
// One Storage lives across scene loads: the first one created registers itself and survives; any later
// one destroys its own scene object.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "progress/CatalogWeapon.h"
#include "progress/OutfitData.h"
#include "progress/PowerUp.h"

namespace rf {

class Assets;
class Template;

class Storage : public Component {
  public:
    /// The registered instance.
    static inline Ref<Storage> _mInstance;
    /// The registered instance, else any Storage in the loaded scene (not registered), else null.
    static Storage* instance();

    /// Catalog file loaded when the component is created; empty keeps the lists given in the scene data.
    std::string catalogFile;
    /// Every weapon, in shop order.
    std::vector<CatalogWeapon> weapons;
    std::vector<PowerUp> powerUps;
    /// The outfit with id n stands at position n; outfit 0 is the plain starting outfit.
    std::vector<OutfitData> outfits;

    void Awake() override;

    /// Reads and checks a catalog file ({"weapons": [...], "powerUps": [...], "outfits": [...]}). On any
    /// error: an error line naming the file and field, the lists stay as they were, and false.
    bool LoadCatalog(Assets& assets, const std::string& path);

    /// The weapon with `id`, or null.
    const CatalogWeapon* FindWeapon(int id) const;
    /// The template of weapon `id`, or null (with a warning) while there is none.
    std::shared_ptr<Template> WeaponTemplate(int id) const;
    const PowerUp* FindPowerUp(PowerUpType type) const;
    /// outfits[id]; an id outside the list (a damaged save) gets outfit 0 with a warning.
    const OutfitData& GetOutfit(int id) const;
    /// An outfit drawn uniformly from the whole list.
    const OutfitData& RandomOutfit() const;

  private:
    const OutfitData& FirstOutfit() const;
};

}  // namespace rf
