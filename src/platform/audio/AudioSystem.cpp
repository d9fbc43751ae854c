/*
 * Starts, tracks and stops plays, each under a rising id, on SDL_mixer channels or, without a
 * device, by an end time on the clock. plays holds the records and channelOwner the id that last
 * took each channel; a play on a channel counts as running only while the two agree. Ended records
 * stay until the next Play prunes them. Opening or closing the device drops all records, since the
 * two ways of keeping time do not mix.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"

namespace rf {

static constexpr int kChannels = 32;

AudioSystem& AudioSystem::Get() {
    static AudioSystem s;
    return s;
}

AudioSystem::AudioSystem() {
    clock = [] { return static_cast<double>(Time::Get().realtimeSinceStartup); };
}

AudioSystem::~AudioSystem() = default;

double AudioSystem::Now() const {
    return clock ? clock() : 0.0;
}

bool AudioSystem::MayHaveDevice() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || std::getenv("PIPEWIRE_REMOTE"))
        return true;  // a driver or server named by the user is always tried
    std::error_code ec;
    namespace fs = std::filesystem;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (fs::exists(fs::path(run) / "pulse" / "native", ec) || fs::exists(fs::path(run) / "pipewire-0", ec))
            return true;
    if (fs::exists("/run/pulse/native", ec)) return true;
    // ALSA names its sample streams pcmC0D0p and the like, so a folder with only control or timer
    // nodes does not count as a sound card.
    for (const auto& e : fs::directory_iterator("/dev/snd", ec))
        if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool AudioSystem::Open() {
    if (device) return true;
    if (!MayHaveDevice()) {
        log::Warning("no audio device (no sound server or sound card); running silent");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::Warning("no audio device ({}); running silent", SDL_GetError());
            return false;
        }
        // Remembers that the subsystem was started here, so that Close shuts it down only then and
        // leaves one started elsewhere running.
        audioInit = true;
    }
    // Float mixing does not saturate as channels add up, so the limiter after it sees the true peaks.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        log::Warning("no audio device ({}); running silent", Mix_GetError());
        if (audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInit = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than asked for, so the limiter is set
    // up from what the mixer reports.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_F32SYS) {
        limiter = std::make_unique<Limiter>(rate);
        limiterChannels = channels;
        Mix_SetPostMix(
            [](void* self, Uint8* stream, int bytes) {
                // Runs on the mixer's thread as soon as the hook is set, which is why the limiter
                // and its channel count are stored first. A stereo buffer of 8192 bytes is 8192 /
                // 4 / 2 = 1024 frames.
                auto* a = static_cast<AudioSystem*>(self);
                a->limiter->Process(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(sizeof(float)) / a->limiterChannels,
                                    a->limiterChannels);
            },
            this);
    } else {
        log::Warning("audio mixes in format {:#x}, not float; loud moments may clip", format);
    }
    channelOwner.assign(kChannels, 0);
    device = true;
    StopAll();  // silent books from before do not carry over to real channels
    log::Info("audio on '{}'", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown");
    return true;
}

void AudioSystem::Close() {
    if (!device) return;
    // StopAll halts channels only while device is still set, so it has to come before the flag is
    // cleared.
    StopAll();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    if (audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit = false;
    device = false;
}

// Each record shares ownership of its clip, so dropping ended ones also lets go of clips nobody
// else holds.
void AudioSystem::Prune() {
    std::erase_if(plays, [this](const Play_& p) { return !IsPlaying(Voice{p.id}); });
}

// Gives an empty voice when there is no clip, its chunk cannot be made or every channel is busy. A
// silent play is just a record: a clip of 2.5 seconds started at 10 reads as playing until 12.5.
Voice AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) return {};
    Prune();
    Play_ p;
    p.id = nextId++;
    p.clip = clip;
    if (device) {
        Mix_Chunk* chunk = clip->Chunk();
        if (!chunk) return {};
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            log::Warning("no free channel for '{}'", clip->Name());
            return {};
        }
        // The mixer's scale ends at 128: volume 0.5 under a master of 0.8 gives 51.2, rounded to
        // 51.
        Mix_Volume(ch, static_cast<int>(std::clamp(volume * master, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
        p.channel = ch;
        p.chunk = chunk;
        channelOwner[ch] = p.id;
    } else {
        p.end = loop ? std::numeric_limits<double>::infinity() : Now() + clip->length();
    }
    plays.push_back(std::move(p));
    return {plays.back().id};
}

const AudioSystem::Play_* AudioSystem::Find(uint64_t id) const {
    for (const Play_& p : plays)
        if (p.id == id) return &p;
    return nullptr;
}

// An empty voice has id 0, which is never handed out because nextId starts at 1, so it finds no
// record and reads as not playing.
bool AudioSystem::IsPlaying(Voice v) const {
    const Play_* p = Find(v.id);
    if (!p) return false;
    if (device) {
        // A channel reused by a later play no longer belongs to this one.
        return p->channel >= 0 && channelOwner[p->channel] == p->id && Mix_Playing(p->channel) &&
               Mix_GetChunk(p->channel) == p->chunk;
    }
    return Now() < p->end;
}

void AudioSystem::Stop(Voice v) {
    auto it = std::find_if(plays.begin(), plays.end(), [&](const Play_& p) { return p.id == v.id; });
    if (it == plays.end()) return;
    // The mixer may have given the channel to a later play, which must not be cut off by stopping
    // this one.
    if (device && it->channel >= 0 && channelOwner[it->channel] == it->id) {
        Mix_HaltChannel(it->channel);
        channelOwner[it->channel] = 0;
    }
    plays.erase(it);
}

void AudioSystem::StopAll() {
    if (device) {
        Mix_HaltChannel(-1);
        std::fill(channelOwner.begin(), channelOwner.end(), 0);
    }
    plays.clear();
}

void AudioSystem::SetMasterVolume(float v) {
    float old = master;
    master = std::clamp(v, 0.0f, 1.0f);
    if (!device || old == master) return;
    for (const Play_& p : plays)
        if (p.channel >= 0 && channelOwner[p.channel] == p.id) {
            int cur = Mix_Volume(p.channel, -1);
            float base = old > 0 ? cur / old : cur;
            Mix_Volume(p.channel, static_cast<int>(std::min<float>(MIX_MAX_VOLUME, base * master) + 0.5f));
        }
}

// Halts channels still sounding the chunk, because the mixer reads its samples until the channel
// stops.
void AudioSystem::Forget(Mix_Chunk* chunk) {
    if (!device) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == chunk && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

}  // namespace rf
