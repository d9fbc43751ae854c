/*
 * Keeps background music going while the music switch is on. Start and switching on pick a random
 * clip, and Update moves to the next one once the source has fallen silent. The switch arrives as
 * an event from the stored settings, and OnDestroy ends that subscription.
 */
#include "screens/MusicBox.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/audio/AudioSource.h"
#include "progress/PersistenData.h"
#include "screens/ScreenTuning.h"

namespace rf {

void MusicBox::Start() {
    if (!musicSource) musicSource.Reset(GetComponent<AudioSource>());
    if (!musicSource) log::Warning("music box '{}' has no audio source; no music plays", name());
    PersistenData::OnMusicChange.Add(this, [self = Ref<MusicBox>(this)](bool on) {
        if (MusicBox* m = self.Get()) m->OnMusicChange(on);
    });
    if (PersistenData::Music()) PlayRandom();
}

void MusicBox::OnDestroy() {
    PersistenData::OnMusicChange.Remove(this);
}

void MusicBox::PlayRandom() {
    if (clips.empty()) return;
    PlayMusic(Random::Global().Range(0, static_cast<int>(clips.size())));
}

void MusicBox::PlayMusic(int index) {
    AudioSource* source = musicSource.Get();
    // A rejected index leaves currentIndex as it was.
    if (!source || index < 0 || index >= static_cast<int>(clips.size()) || !clips[index]) return;
    currentIndex = index;
    source->PlayOneShot(clips[index], tune::screens::kMusicVolume);
}

void MusicBox::OnMusicChange(bool flag) {
    AudioSource* source = musicSource.Get();
    if (!source) return;
    if (!flag)
        source->Stop();
    else if (!source->isPlaying())  // writing "on" again must not layer a second clip
        PlayRandom();
}

void MusicBox::Update() {
    AudioSource* source = musicSource.Get();
    // A source stopped by the switch is silent too, so the setting is checked here; without that
    // the next frame would start a clip again.
    if (!source || clips.empty() || source->isPlaying() || !PersistenData::Music()) return;
    // Wraps at the end: with three clips, index 2 is followed by (2 + 1) % 3 = 0. The empty test
    // above also rules out a division by zero.
    PlayMusic((currentIndex + 1) % static_cast<int>(clips.size()));
}

}  // namespace rf
