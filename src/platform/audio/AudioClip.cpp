/*
 * Builds clips from WAV or Ogg Vorbis bytes and works out their playing time while loading. The
 * clip keeps the encoded bytes, and Chunk decodes them for the mixer on first use once a device is
 * open, remembering the chunk or the failure. The destructor lets AudioSystem stop the chunk
 * before it is freed.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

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
    // The decoded samples served only to prove the file readable and to give len; the clip keeps
    // the file's own bytes.
    SDL_FreeWAV(buf);
    int frameBytes = (SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->bytes = std::move(data);
    c->name = name;
    // len counts sample bytes: 176400 bytes of 16-bit stereo at 44100 Hz make 4 bytes a frame,
    // 44100 frames, 1 second.
    c->seconds = frameBytes > 0 && format.freq > 0 ? static_cast<float>(len) / frameBytes / format.freq : 0;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string data, const std::string& name) {
    // The first page carries the identification header ("\x01vorbis", version, channels, rate); the
    // granule position of the last page is the stream's length in samples.
    auto fail = [&](const char* why) {
        log::Error("sound '{}' is not a readable Ogg Vorbis file: {}", name, why);
        return nullptr;
    };
    // Reads a little-endian number, so the loop starts from the last byte: 44 AC 00 00 gives
    // 0xAC44, a rate of 44100.
    auto le = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
        return v;
    };
    // A 27-byte page header, one segment entry and the 30-byte identification packet make 58; the
    // check also keeps data[26] in range.
    if (data.size() < 58 || data.compare(0, 4, "OggS") != 0) return fail("no Ogg page");
    size_t segments = static_cast<uint8_t>(data[26]);
    size_t packet = 27 + segments;
    if (packet + 16 > data.size() || data.compare(packet, 7, "\x01vorbis") != 0) return fail("no Vorbis stream");
    uint64_t rate = le(packet + 12, 4);
    if (rate == 0) return fail("a sample rate of 0");
    size_t last = data.rfind("OggS");
    if (last == std::string::npos || last + 14 > data.size()) return fail("no last page");
    uint64_t samples = le(last + 6, 8);
    // All bits set is Ogg's mark for a page on which no packet ends, so it holds no usable
    // position.
    if (samples == ~0ull) return fail("no length on the last page");
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->bytes = std::move(data);
    c->name = name;
    c->seconds = static_cast<float>(static_cast<double>(samples) / static_cast<double>(rate));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string data, const std::string& name) {
    if (data.compare(0, 4, "OggS") == 0) return FromOgg(std::move(data), name);
    return FromWav(std::move(data), name);
}

AudioClip::~AudioClip() {
    if (chunk) {
        AudioSystem::Get().Forget(chunk);
        Mix_FreeChunk(chunk);
    }
}

Mix_Chunk* AudioClip::Chunk() {
    // Lacking a device is not recorded as a failure, so a later call can still decode; a failed
    // decode is not tried again.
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
