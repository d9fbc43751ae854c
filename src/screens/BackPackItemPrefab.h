#pragma once
// One weapon button of the backpack.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class BackpackUI;
class Button;
class Image;
class Text;

class BackPackItemPrefab : public Component {
  public:
    /// Catalog weapon id.
    int id = 0;
    Ref<BackpackUI> backpack;
    Ref<Button> button;
    Ref<Image> icon;
    Ref<Text> label;

    /// Draws this weapon.
    void ClickThisItem();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
