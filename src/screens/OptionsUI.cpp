/*
 * Turns clicks on the options screen into changes of the stored sound and music settings, and
 * draws the switches from those settings. The screen keeps no copy of either value: a click flips
 * the setting in PersistenData, calls Ledger::Save and then reads the setting back to redraw.
 * Awake adds the click handlers with this object as their key, and OnDestroy removes them by the
 * same key.
 */
#include "screens/OptionsUI.h"

#include "engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "progress/Ledger.h"
#include "match/MatchControl.h"
#include "screens/ScreenTuning.h"

namespace rf {

namespace {

void ShowSwitch(Transform* knob, Text* label, bool on) {
    if (knob) knob->SetLocalPosition(Vec3{on ? tune::screens::kSwitchKnobX : -tune::screens::kSwitchKnobX, 0, 0});
    if (label) label->text = on ? "ON" : "OFF";
}

}  // namespace

void OptionsUI::Awake() {
    if (Button* b = soundButton.Get()) b->onClick.Add(this, [this] { SoundButton(); });
    if (Button* b = musicButton.Get()) b->onClick.Add(this, [this] { MusicButton(); });
    if (Button* b = closeButton.Get()) b->onClick.Add(this, [this] { ClickHide(); });
}

void OptionsUI::OnDestroy() {
    // The handlers capture this, so they must be gone before the object is. An empty button
    // reference is skipped, as in Awake.
    for (const Ref<Button>& r : {soundButton, musicButton, closeButton})
        if (Button* b = r.Get()) b->onClick.Remove(this);
}

void OptionsUI::Start() {
    checkShowSound();
    checkShowMusic();
}

void OptionsUI::ClickShow() {
    Show();
    // Reads both settings again on each showing, so a change made while the screen was hidden is
    // drawn.
    checkShowSound();
    checkShowMusic();
}

void OptionsUI::ClickHide() {
    Hide();
    if (MatchControl* m = match.Get()) m->LoadMenu(false);
}

void OptionsUI::SoundButton() {
    PersistenData::SetSound(!PersistenData::Sound());
    Ledger::Save();
    checkShowSound();
}

void OptionsUI::MusicButton() {
    PersistenData::SetMusic(!PersistenData::Music());
    Ledger::Save();
    checkShowMusic();
}

void OptionsUI::checkShowSound() {
    ShowSwitch(soundTransform.Get(), soundLabel.Get(), PersistenData::Sound());
}

void OptionsUI::checkShowMusic() {
    ShowSwitch(musicTransform.Get(), musicLabel.Get(), PersistenData::Music());
}

}  // namespace rf
