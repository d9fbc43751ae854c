#pragma once
// One entry of the pre-game weapon list: the weapon's icon, name and level, or the entry without a
// weapon; the entry of the weapon in use is highlighted. Tapping it makes its weapon the one in use.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Button;
class Image;
class IngameUI;
class Text;
class Weapon;

class SelectWeaponPrefab : public Component {
  public:
    /// -1 for the entry without a weapon.
    int connectWeaponID = -1;
    Ref<Image> sprIcon;
    /// Shown on the entry whose weapon is in use.
    Ref<Image> sprHighlight;
    Ref<Text> lbName;
    /// Its parent object is hidden for the entry without a weapon.
    Ref<Text> lbLevel;
    /// The owner screen, set by SetItem.
    Ref<IngameUI> ingameUI;
    /// The entry's own control (template); clicking it runs ClickItem.
    Ref<Button> button;

    /// Fills the entry from a catalogue weapon, or as the entry without one for null.
    void SetItem(const Weapon* weaponData, IngameUI* ingameUI);
    /// Highlight on exactly when this entry's weapon is the one in use.
    void ShowUsing();
    void ClickItem();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
