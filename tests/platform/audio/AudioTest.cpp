// Audio on SDL's dummy driver (a real mixer that plays into nothing, in real time) and with no device
// at all, where plays are tracked by time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "support/PresentationFixture.h"

namespace rf::test {
namespace {

// Plays clips through AudioSource, Music and bare voices, and checks when each counts as playing.
// Without an open device, playing is judged from AudioSystem's clock, which tests replace with a
// local variable they move by hand; with the dummy driver open, real time has to pass. AudioSystem
// is a shared singleton, so TearDown closes it and puts the clock back. The probe test at the end
// stands apart from the fixture and changes the process environment instead.
class Audio : public PresentationFixture {
  protected:
    void SetUp() override {
        // The group's environment names the dummy driver, but gtest_discover_tests splits the
        // ENVIRONMENT list so only its first variable arrives; name it here too.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PresentationFixture::SetUp();
    }
    void TearDown() override {
        // A device left open would break the next test that relies on having none.
        AudioSystem::Get().Close();
        AudioSystem::Get().clock = nullptr;
        // Tests install clocks that refer to their own local variables, so the clock has to be
        // replaced before anything asks for the time again.
        AudioSystem::Get().clock = [] { return static_cast<double>(Time::Get().realtimeSinceStartup); };
        PresentationFixture::TearDown();
    }
    std::shared_ptr<AudioClip> Clip(const char* path) {
        auto c = runtime->assets().Load<AudioClip>(path);
        EXPECT_TRUE(c) << path;
        return c;
    }
    AudioSource* Source() { return scene().CreateObject("Speaker")->AddComponent<AudioSource>(); }
};

TEST_F(Audio, ClipsKnowTheirLength) {
    EXPECT_NEAR(Clip("sounds/click.wav")->length(), 0.05f, 0.002f);
    EXPECT_NEAR(Clip("sounds/explosion.wav")->length(), 1.2f, 0.002f);
    EXPECT_NEAR(Clip("music/loop.ogg")->length(), 16.0f, 0.01f);
    // Both broken inputs start with the right four letters, so the loaders have to refuse on what
    // follows and return null.
    EXPECT_FALSE(AudioClip::FromWav("RIFF nonsense", "sounds/broken.wav"));
    EXPECT_FALSE(AudioClip::FromFile(std::string("OggS") + std::string(80, '\0'), "music/broken.ogg"));
}

TEST_F(Audio, MusicIsCompressedAndMixes) {
    EXPECT_LT(std::filesystem::file_size(RAGFIGHT_DATA_DIR "/music/loop.ogg"), 200u * 1024)
        << "16 s of music; as 16-bit WAV it would be 0.7 MB";
    ASSERT_TRUE(AudioSystem::Get().Open());
    auto loop = Clip("music/loop.ogg");
    EXPECT_NE(loop->Chunk(), nullptr) << "the mixer decodes Ogg Vorbis";
}

TEST_F(Audio, WithoutADevicePlaysLastTheClipsLength) {
    // The timing below holds only without a device, so the test stops here if one is open.
    ASSERT_FALSE(AudioSystem::Get().HasDevice());
    double now = 100;
    AudioSystem::Get().clock = [&] { return now; };
    AudioSource* s = Source();
    s->clip = Clip("sounds/jump.wav");  // 0.22 s
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // 0.2 s is just inside the 0.22 s clip, and the 0.03 s added next goes just past it.
    now += 0.2;
    EXPECT_TRUE(s->isPlaying());
    now += 0.03;
    EXPECT_FALSE(s->isPlaying());
    // One-shots layer: the source plays while any of them does.
    s->PlayOneShot(Clip("sounds/click.wav"));
    s->PlayOneShot(Clip("sounds/explosion.wav"), 0.5f);
    // The 0.05 s click is over by now but the 1.2 s explosion is not, so the source must follow
    // the longest sound still running and not the first or the last to end.
    now += 0.1;
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Looping never ends by itself; hiding the object stops it.
    s->loop = true;
    s->Play();
    now += 1000;
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, MusicReportsItsEnd) {
    double now = 0;
    AudioSystem::Get().clock = [&] { return now; };
    auto loop = Clip("music/loop.ogg");
    Music::Play(loop, 0.75f);
    EXPECT_TRUE(Music::IsPlaying());
    // The clip lasts 16 s, so 15.9 and 16.1 sit on either side of its end.
    now = 15.9;
    EXPECT_TRUE(Music::IsPlaying());
    now = 16.1;
    EXPECT_FALSE(Music::IsPlaying()) << "music plays once per call";
    // Started again at 16.1 on the same clock, so its time has to count from this call and not
    // from the first one.
    Music::Play(loop);
    EXPECT_TRUE(Music::IsPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::IsPlaying());
}

TEST_F(Audio, DummyDevicePlaysInRealTime) {
    ASSERT_TRUE(AudioSystem::Get().Open()) << "the dummy audio driver should open";
    AudioSource* s = Source();
    s->clip = Clip("sounds/click.wav");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // This sound belongs to no source of the test; the returned voice is the handle for asking
    // about it.
    Voice v = AudioSource::PlayClipAtPoint(Clip("sounds/punch.wav"), {0, 0, 0});
    EXPECT_TRUE(AudioSystem::Get().IsPlaying(v));
    // The mixer drains the 0.05 s click and 0.18 s punch within a second on the dummy device.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The two-second limit turns a mixer that never finishes into a failed check below, not a test
    // that hangs.
    while ((s->isPlaying() || AudioSystem::Get().IsPlaying(v)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioSystem::Get().IsPlaying(v));
    // Stopping a long sound ends it at once.
    s->clip = Clip("sounds/explosion.wav");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, MutedSourceAndMissingClipPlayNothing) {
    AudioSource* s = Source();
    s->Play();  // no clip
    EXPECT_FALSE(s->isPlaying());
    s->clip = Clip("sounds/coin.wav");
    s->mute = true;
    s->Play();
    // Mute has to hold on both paths, the source's own clip and one-shots.
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(runtime->assets().Load<AudioClip>("sounds/none.wav"));
}

}  // namespace
}  // namespace rf::test

namespace rf::test {

// Builds an environment in which the answer is known, then adds one reason at a time for a device
// to exist. The variables belong to the whole process, so they are saved first and put back at the
// end for the tests that follow.
TEST(AudioProbe, TriesOnlyWhereADeviceCanAnswer) {
    namespace fs = std::filesystem;
    struct Saved {
        const char* name;
        std::string value;
        // Tells a variable that was unset from one set to an empty string; the value alone is
        // empty in both cases.
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* n : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "XDG_RUNTIME_DIR"}) {
        const char* v = std::getenv(n);
        // The value is copied before unsetenv, since the pointer from getenv may not stay valid
        // after the environment changes.
        saved.push_back({n, v ? v : "", v != nullptr});
        unsetenv(n);
    }
    const fs::path run = fs::temp_directory_path() / "rf_audio_probe";
    fs::remove_all(run);
    fs::create_directories(run / "pulse");
    // Points the probe at an empty folder, so a sound server in the user's real session cannot
    // affect the result.
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);

    std::error_code ec;
    bool card = fs::exists("/run/pulse/native", ec);
    // With an error code passed in, a missing folder gives an empty loop and no exception. Only
    // names that start with "pcm" count as a card; other entries there do not.
    for (const auto& e : fs::directory_iterator("/dev/snd", ec))
        card = card || e.path().filename().string().rfind("pcm", 0) == 0;
    EXPECT_EQ(AudioSystem::MayHaveDevice(), card) << "nothing to connect to but what the machine has";
    // Opening is tried only where nothing could answer, since the quick failure cannot be expected
    // on a machine with a card.
    if (!card) {
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(AudioSystem::Get().Open());
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50)) << "fails at once";
    }
    // A plain file is enough here: the probe is expected to go by the path being present, without
    // connecting to it.
    std::ofstream(run / "pulse" / "native").put('x');  // a sound server's socket
    EXPECT_TRUE(AudioSystem::MayHaveDevice());
    // Taken away so that it cannot be the reason for the next answer.
    fs::remove(run / "pulse" / "native");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(AudioSystem::MayHaveDevice()) << "a driver named by the user is always tried";

    for (const Saved& s : saved)
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    fs::remove_all(run);
}

}  // namespace rf::test
