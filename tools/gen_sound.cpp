// Synthesises the game's sound effects into DATA_DIR as 16-bit mono WAV files, and a short music loop as
// Ogg Vorbis (a 16 s loop is 0.7 MB as WAV).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by the sample maths, the WAV header and the Vorbis encoder, so a change here moves them
// together. One second of sound is 22050 samples.
constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;
std::string gOut;
int gFailures = 0;
// A fixed seed, so each run draws the same noise.
uint32_t gNoise = 12345;

// Steps the shared generator and maps its upper 24 bits to the range -1 up to, but not including,
// 1. Every sound draws from the one sequence, so adding, moving or lengthening a noisy sound
// changes the noise in those made after it.
float Noise() {
    gNoise = gNoise * 1664525u + 1013904223u;
    return (gNoise >> 8) / float(1 << 24) * 2 - 1;
}

using Samples = std::vector<float>;

void WriteWav(const std::string& rel, const Samples& s) {
    std::string path = gOut + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "gen_sound: cannot write %s\n", rel.c_str());
        ++gFailures;
        return;
    }
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t data = static_cast<uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36. The 1102 samples of the click give 2204 data bytes
    // and a size of 2240.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per sample frame: two for one 16-bit channel.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : s) {
        // Clamping comes first because mixed sounds may pass 1, and an int16_t could not hold the
        // result. Full scale is 32000, so 0.5 becomes 16000.
        int16_t q = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000);
        std::fwrite(&q, 2, 1, f);
    }
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // file.
    if (std::fclose(f) != 0) ++gFailures;
}

/// Mono Ogg Vorbis at the generator's rate, variable bit rate of the given quality (0..1).
void WriteOgg(const std::string& rel, const Samples& s, float quality) {
    std::string path = gOut + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "gen_sound: cannot write %s\n", rel.c_str());
        ++gFailures;
        return;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        std::fprintf(stderr, "gen_sound: the Vorbis encoder refuses %s\n", rel.c_str());
        ++gFailures;
        vorbis_info_clear(&vi);
        std::fclose(f);
        return;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "ragfight gen_sound");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // one stream; a fixed serial keeps the file the same from build to build
    // Pages and packets only point into memory the libraries hold, so each page is written out
    // before the next call that could reuse it.
    ogg_page og;
    ogg_packet op, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &op, &comments, &codebooks);
    ogg_stream_packetin(&os, &op);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    auto writePage = [&] {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    };
    while (ogg_stream_flush(&os, &og) != 0) writePage();  // the headers on pages of their own

    const size_t chunk = 1024;
    bool eos = false;
    // The music's 352800 samples go in as 344 full chunks and one of 544; the pass after that
    // finds n at 0 and signals the end.
    for (size_t at = 0; !eos;) {
        size_t n = std::min(chunk, s.size() - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(s[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        // One chunk may complete no block or several, so blocks, packets and pages are each
        // drained in a loop before more samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here: the block goes through the bitrate manager, which hands
            // packets out below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Once the end has been signalled, whatever is still held is flushed, and the loop stops
        // even if no page carried the end mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) writePage();
            eos = true;
        }
    }
    // Torn down in reverse order of setup; vi goes last because vd was built on it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::fclose(f) != 0) ++gFailures;
}

/// A sound of `seconds`, each sample from fn(t, i).
Samples Make(float seconds, const std::function<float(float t)>& fn) {
    // fn runs once per sample in rising time order. The callers' closures rely on this, as they
    // carry phase and filter state from one sample to the next.
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = fn(i / float(kRate));
    // Short fade at both ends so nothing clicks.
    size_t fade = std::min<size_t>(s.size() / 4, kRate / 200);
    // The fade is 110 samples, about 5 ms, or a quarter of a very short sound so that the two ends
    // cannot overlap. The first and last samples become 0. With no samples the loop is skipped,
    // and with it the division by zero.
    for (size_t i = 0; i < fade; ++i) {
        float k = i / float(fade);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
    return s;
}

// Rises in a straight line to 1 at `attack`, then falls exponentially, reaching about 0.37 after
// another `decay` seconds. Both are in seconds, and decay must not be 0.
float Env(float t, float attack, float decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

/// Frequency sweep from f0 to f1 over `len` seconds, as a phase accumulator.
struct Sweep {
    float phase = 0;
    float Next(float f) {
        // Adding up small steps keeps the wave continuous when f changes between calls; at 440 Hz
        // a step is about 0.125 radians. Call it once per sample, and give each simultaneous tone
        // its own Sweep.
        phase += kTau * f / kRate;
        return std::sin(phase);
    }
};

// Each block owns its oscillators and filter state, so every sound starts from phase 0; only the
// noise sequence carries over.
void Effects() {
    {  // punch hit: low thump plus a noise crack
        Sweep s;
        WriteWav("sounds/punch.wav", Make(0.18f, [&](float t) {
                     return 0.9f * s.Next(140 - 300 * t) * Env(t, 0.002f, 0.05f) +
                            0.5f * Noise() * Env(t, 0.001f, 0.015f);
                 }));
    }
    {  // jump: rising chirp
        Sweep s;
        WriteWav("sounds/jump.wav",
                 Make(0.22f, [&](float t) { return 0.5f * s.Next(300 + 900 * t) * Env(t, 0.01f, 0.09f); }));
    }
    {  // fall: falling whistle
        Sweep s;
        WriteWav("sounds/fall.wav",
                 Make(0.7f, [&](float t) { return 0.45f * s.Next(900 - 1100 * t) * Env(t, 0.02f, 0.4f); }));
    }
    {  // shot: sharp noise burst with a low body
        Sweep s;
        float lp = 0;
        WriteWav("sounds/shot.wav", Make(0.3f, [&](float t) {
                     // A one-pole low-pass: lp moves half of the way to each new noise value. A
                     // smaller factor gives a duller sound, a larger one a brighter one.
                     lp += (Noise() - lp) * 0.5f;
                     return 0.8f * lp * Env(t, 0.001f, 0.05f) +
                            0.5f * s.Next(110 - 150 * t) * Env(t, 0.001f, 0.08f);
                 }));
    }
    {  // explosion: filtered noise rumble
        float lp = 0;
        Sweep s;
        WriteWav("sounds/explosion.wav", Make(1.2f, [&](float t) {
                     // The filter closes as the blast fades: the factor is 0.38 at the start,
                     // about 0.19 after 0.125 s, and nears 0.08.
                     lp += (Noise() - lp) * (0.08f + 0.3f * std::exp(-t * 8));
                     // Filtering takes level out of the noise, hence a gain above 1; peaks beyond
                     // full scale are clamped in WriteWav.
                     return 1.6f * lp * Env(t, 0.003f, 0.35f) +
                            0.4f * s.Next(55 - 20 * t) * Env(t, 0.005f, 0.3f);
                 }));
    }
    {  // heavy shot (sniper): a long crack with a deep tail
        Sweep s;
        float lp = 0;
        WriteWav("sounds/sniper_shot.wav", Make(0.6f, [&](float t) {
                     lp += (Noise() - lp) * 0.35f;
                     return 0.9f * lp * Env(t, 0.001f, 0.09f) + 0.6f * s.Next(80 - 60 * t) * Env(t, 0.002f, 0.2f);
                 }));
    }
    {  // light shot (minigun): a short tick
        float lp = 0;
        WriteWav("sounds/light_shot.wav", Make(0.09f, [&](float t) {
                     lp += (Noise() - lp) * 0.7f;
                     return 0.6f * lp * Env(t, 0.0005f, 0.02f);
                 }));
    }
    {  // launcher: a hollow thump
        Sweep s;
        WriteWav("sounds/launcher.wav", Make(0.35f, [&](float t) {
                     return 0.8f * s.Next(180 - 260 * t) * Env(t, 0.002f, 0.07f) +
                            0.25f * Noise() * Env(t, 0.001f, 0.02f);
                 }));
    }
    {  // bouncer: a springy zap
        Sweep s;
        WriteWav("sounds/bounce_shot.wav", Make(0.25f, [&](float t) {
                     // The inner sine swings the falling pitch by 200 Hz either way, about 25
                     // times a second.
                     return 0.45f * s.Next(1400 - 4000 * t + 200 * std::sin(t * 160)) * Env(t, 0.002f, 0.08f);
                 }));
    }
    {  // pickup: two quick rising tones
        Sweep s;
        WriteWav("sounds/pickup.wav", Make(0.2f, [&](float t) {
                     return 0.45f * s.Next(t < 0.08f ? 660 : 990) * Env(t, 0.005f, 0.08f);
                 }));
    }
    {  // click: tiny tick
        Sweep s;
        WriteWav("sounds/click.wav",
                 Make(0.05f, [&](float t) { return 0.5f * s.Next(1800) * Env(t, 0.001f, 0.008f); }));
    }
    {  // coin: bright two-note ping
        Sweep a, b;
        WriteWav("sounds/coin.wav", Make(0.4f, [&](float t) {
                     // Both notes share one envelope, so the second continues the decay. The
                     // octave needs its own Sweep, since a second Next on the first would advance
                     // it twice per sample.
                     float f = t < 0.07f ? 988 : 1319;
                     return 0.35f * (a.Next(f) + 0.4f * b.Next(f * 2)) * Env(t, 0.002f, 0.12f);
                 }));
    }
    {  // heal: soft rising arpeggio
        Sweep s;
        WriteWav("sounds/heal.wav", Make(0.6f, [&](float t) {
                     const float notes[] = {523, 659, 784, 1047};
                     // The sound lasts five slots of 0.12 s but has four notes, so the index is
                     // capped: at 0.5 s it is 4 and becomes 3, holding the top note.
                     float f = notes[std::min(3, int(t / 0.12f))];
                     // The remainder restarts the envelope on every note, while the last factor
                     // fades the whole run to nothing.
                     return 0.35f * s.Next(f) * Env(std::fmod(t, 0.12f), 0.01f, 0.15f) * (1 - t / 0.6f);
                 }));
    }
    {  // freeze: shimmering high noise and a glassy tone
        Sweep s, v;
        float hp = 0, prev = 0;
        WriteWav("sounds/freeze.wav", Make(0.8f, [&](float t) {
                     float n = Noise();
                     // A high-pass: it follows changes between neighbouring noise values and lets
                     // steady levels die away, so prev must be updated after this line.
                     hp = 0.9f * (hp + n - prev);
                     prev = n;
                     return (0.2f * hp + 0.35f * s.Next(1568 + 40 * v.Next(7))) * Env(t, 0.02f, 0.35f);
                 }));
    }
}

// Computes each sample straight from its time, with no carried state, and skips the end fades of
// Make.
void MusicLoop() {
    // Eight bars at 120 beats per minute: bass, a plucked arpeggio and a soft kick.
    const float beat = 0.5f;
    const int bars = 8;
    const float chords[4][3] = {{220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f},
                                {196.0f, 246.9f, 293.7f},
                                {164.8f, 207.7f, 246.9f}};
    float len = bars * 4 * beat;
    Samples s(static_cast<size_t>(len * kRate), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / float(kRate);
        int b = int(t / beat);
        // Each chord lasts eight beats, two bars, so the 32 beats play the four chords once.
        const float* ch = chords[(b / 8) % 4];
        float tb = std::fmod(t, beat);
        // Half the root's frequency is an octave down: 110 Hz under the first chord.
        float bass = 0.25f * std::sin(kTau * ch[0] * 0.5f * t) * Env(tb, 0.01f, 0.3f);
        float eighth = std::fmod(t, beat / 2);
        int step = int(t / (beat / 2)) % 4;
        // Steps 0 to 2 play the chord's notes and step 3 the root an octave higher, all doubled:
        // 440, 523.2, 659.2 and 880 Hz on the first chord.
        float arpF = ch[step % 3] * (step == 3 ? 2.0f : 1.0f) * 2;
        float arp = 0.12f * (std::sin(kTau * arpF * t) + 0.3f * std::sin(kTau * arpF * 2 * t)) *
                    Env(eighth, 0.003f, 0.08f);
        // Sounds on every other beat. Using the time within the beat starts each stroke at phase
        // 0, with a factor dropping from 160 towards 60 Hz.
        float kick =
            b % 2 == 0 ? 0.4f * std::sin(kTau * (60 + 100 * std::exp(-tb * 30)) * tb) * Env(tb, 0.001f, 0.08f)
                       : 0;
        // The peaks add up to at most about 0.81, so the mix stays below the encoder's clamp.
        s[i] = bass + arp + kick;
    }
    WriteOgg("music/loop.ogg", s, 0.3f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_sound DATA_DIR\n");
        return 2;
    }
    // Must be set before either generator runs, as both writers build their paths from it. A file
    // that cannot be opened is counted and the others are still made; the exit code then becomes
    // 1.
    gOut = argv[1];
    Effects();
    MusicLoop();
    return gFailures == 0 ? 0 : 1;
}
