#pragma once
// The options screen: the sound and music switches, saved at once. Each switch's knob sits right when on
// and left when off, and its label reads ON or OFF.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class MatchControl;

class Button;
class Text;

class OptionsUI : public GameUI {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    /// The knobs of the sound and music switches.
    Ref<Transform> soundTransform, musicTransform;
    /// "ON" / "OFF" beside each switch.
    Ref<Text> soundLabel, musicLabel;
    Ref<Button> soundButton, musicButton, closeButton;

    void ClickShow();
    /// Back to the main menu.
    void ClickHide();
    void SoundButton();
    void MusicButton();
    void checkShowSound();
    void checkShowMusic();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace rf
