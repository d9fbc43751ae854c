#pragma once
// How long the start-up waits for the network, and how it retries. The game never waits on a server for
// more than a few seconds: it goes on offline and keeps trying quietly in the background.
namespace rf::startup_tuning {

/// Seconds on the wall clock the start-up scene waits for the configuration before going on without it.
inline constexpr float OfflineAfterSeconds = 3.0f;
/// First pause before asking again after a failed configuration request; doubles per failure.
inline constexpr float FirstRetryPause = 0.25f;
/// Pause before the first background retry once the game went on, doubling per failure ...
inline constexpr float BackgroundFirstPause = 5.0f;
/// ... up to this many seconds ...
inline constexpr float BackgroundMaxPause = 300.0f;
/// ... for at most this many attempts per run of the game.
inline constexpr int BackgroundMaxAttempts = 20;
/// Seconds of game time between copies of a download's progress into the bar.
inline constexpr float ProgressInterval = 0.1f;
/// Pause after a scene bundle's download before the next bundle.
inline constexpr float SceneBundlePause = 1.0f;
/// The loading fill grows by this much per second towards its target.
inline constexpr float LoadingFillSpeed = 0.6f;
/// Added to the loading target when the bundles are ready.
inline constexpr float LoadingStep = 1.0f / 32.0f;
/// A scene load counts as ready to activate once its progress is this close to its hold-back point.
inline constexpr float ActivationTolerance = 1e-3f;
/// The platform holds a scene load back at this progress until activation is allowed.
inline constexpr float HeldLoadProgress = 0.9f;
/// Seconds (unscaled) the gameplay scene runs before a start counts as through and its mark goes.
inline constexpr float StartThroughAfterSeconds = 3.0f;
/// Bundles listed in one configuration.
inline constexpr int MaxBundlesListed = 64;
/// Local start: wait before the bundles load, and after each one (game time).
inline constexpr float LocalFirstWait = 3.0f;
inline constexpr float LocalWaitPerBundle = 1.0f;
/// Local start: how often the privacy answer is checked while the scene waits for it.
inline constexpr float PrivacyPollInterval = 0.1f;

}  // namespace rf::startup_tuning
