/*
 * Forwards a component's sounds to the shared AudioSystem and keeps the voices it gets back: one
 * for the source's own clip and a list for the one-shots. Play replaces only the first, while
 * Stop, which also runs on disable and destroy, ends both kinds. Music holds a single voice of its
 * own, apart from the sources.
 */
#include "platform/audio/AudioSource.h"

namespace rf {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    AudioSystem& a = AudioSystem::Get();
    a.Stop(main);
    main = {};
    // The old voice has been stopped by now, so playing a muted source still silences its clip.
    if (!clip || mute) return;
    main = a.Play(clip, volume, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || mute) return;
    AudioSystem& a = AudioSystem::Get();
    // Ended shots are dropped before another is added, which keeps the list from growing with
    // every shot.
    std::erase_if(shots, [&](Voice v) { return !a.IsPlaying(v); });
    if (Voice v = a.Play(c, volume * volumeScale, false)) shots.push_back(v);
}

void AudioSource::Stop() {
    AudioSystem& a = AudioSystem::Get();
    a.Stop(main);
    main = {};
    for (Voice v : shots) a.Stop(v);
    shots.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem& a = AudioSystem::Get();
    if (a.IsPlaying(main)) return true;
    for (Voice v : shots)
        if (a.IsPlaying(v)) return true;
    return false;
}

Voice AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vec3, float volume) {
    return AudioSystem::Get().Play(c, volume, false);
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

namespace {
Voice gMusic;
}

void Music::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    AudioSystem::Get().Stop(gMusic);
    gMusic = AudioSystem::Get().Play(clip, volume, false);
}

void Music::Stop() {
    AudioSystem::Get().Stop(gMusic);
    gMusic = {};
}

bool Music::IsPlaying() {
    return AudioSystem::Get().IsPlaying(gMusic);
}

}  // namespace rf
