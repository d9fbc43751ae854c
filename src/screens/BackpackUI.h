#pragma once
// The in-match weapon switcher: a fold-out row with one button per owned weapon. Tapping one puts that
// weapon straight into the player's hands and takes it out of the backpack until the next wave or match
// fills it again. Only a living, unfrozen player in the fight draws; an id the backpack does not hold, or
// a weapon not owned, draws nothing. The buttons are made from the catalog, one per listed weapon.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class MatchControl;

class BackPackItemPrefab;
class Button;
class Template;
class Text;
class TweenAlpha;

class BackpackUI : public Component {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    /// Fades the open row in (forward) and out (reverse).
    Ref<TweenAlpha> backpackTweener;
    /// Parent of the weapon buttons (a grid lays them out).
    Ref<GameObject> backpackGrid;
    /// The whole backpack, hidden when it holds no weapon.
    Ref<GameObject> backPackGroup;
    /// The open row; shown only while the backpack is open, so its buttons take taps only then.
    Ref<GameObject> itemsRow;
    /// A hint shown while the backpack is open.
    Ref<Text> lbGuide;
    /// The toggle.
    Ref<Button> toggleButton;
    /// Template of one weapon button; its root carries a BackPackItemPrefab.
    std::shared_ptr<Template> itemPrefab;
    std::vector<Ref<BackPackItemPrefab>> listItems;
    /// The backpack is open.
    bool show = false;
    /// Ids of the weapons still in the backpack.
    std::vector<int> backPackWeapons;

    /// Fills the backpack with the ids of the owned weapons, in catalogue order.
    void InitBackPack(const std::vector<int>& weapons);
    void SetBackPackButtons();
    void ClickBackPack();
    void ShowBackPack();
    void HideBackPack();
    /// Draws weapon `id` (see above); true when the weapon went into the player's hands.
    bool EquipWeapon(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void MakeButtons();
    void FitRow(int buttons);
};

}  // namespace rf
