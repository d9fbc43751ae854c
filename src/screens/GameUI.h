#pragma once
// Base of the full-screen panels: one Panel object shown and hidden as a whole. The back key (Escape)
// presses a screen's back button, so backing out does whatever that button does.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Button;

class GameUI : public Component {
  public:
    /// Root of the screen.
    Ref<GameObject> Panel;
    /// The control the back key stands for while the screen shows (close, back); none ignores the key.
    Ref<Button> backButton;

    virtual void Show();
    virtual void Hide();
    /// The back key: presses backButton when the screen shows. True when it did something.
    virtual bool Back();
};

}  // namespace rf
