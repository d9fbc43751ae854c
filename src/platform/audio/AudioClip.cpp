#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"
#include "platform/audio/AudioSystem.h"

namespace rf {

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string data, const std::string& name) {
    SDL_AudioSpec format{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buf, &len)) {
        log::Error("sound '{}' is not a readable WAV file: {}", name, SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buf);
    int frameBytes = (SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->bytes = std::move(data);
    c->name = name;
    c->seconds = frameBytes > 0 && format.freq > 0 ? static_cast<float>(len) / frameBytes / format.freq : 0;
    return c;
}

AudioClip::~AudioClip() {
    if (chunk) {
        AudioSystem::Get().Forget(chunk);
        Mix_FreeChunk(chunk);
    }
}

Mix_Chunk* AudioClip::Chunk() {
    if (chunk || chunkFailed || !AudioSystem::Get().HasDevice()) return chunk;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        chunkFailed = true;
        log::Error("sound '{}' cannot be mixed: {}", name, Mix_GetError());
    }
    return chunk;
}

}  // namespace rf
