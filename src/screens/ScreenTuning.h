#pragma once
// Numbers that shape the screens between matches, each with its unit.
namespace rf::screentuning {

/// Real seconds a notice stays up before it closes itself (its close control closes it sooner).
inline constexpr float kNoticeSeconds = 3.0f;
/// The notice's pulse: scale factor, seconds per pass, one-way passes (out and back once).
inline constexpr float kNoticePulseScale = 1.1f;
inline constexpr float kNoticePulseSeconds = 0.2f;
inline constexpr int kNoticePulsePasses = 2;
/// Volume scale of the music clips, 0..1.
inline constexpr float kMusicVolume = 0.75f;
/// Local x of a switch knob when on (off is the negative), canvas units.
inline constexpr float kSwitchKnobX = 45.0f;
/// Frames the coin counter takes to reach a new balance (changes of at least this many coins).
inline constexpr int kCoinCountFrames = 15;
/// Coins a completed advert pays in the shop.
inline constexpr int kShopAdvertCoins = 250;
/// The highest saved weapon level (shown as one more).
inline constexpr int kMaxWeaponLevel = 19;
/// Icon scales of shop entries for weapons, power-ups and outfits; the outfit picture in the details.
inline constexpr float kWeaponIconScale = 0.7f, kPowerUpIconScale = 1.0f, kOutfitIconScale = 0.65f;
inline constexpr float kOutfitDetailScale = 0.9f;
/// Alpha of the dark silhouette of an item not owned.
inline constexpr float kNotOwnedAlpha = 120.0f / 255.0f;
/// Detail bars: damage per full bar, recoil per full bar; outfit bars fill to modifier / divisor + base.
inline constexpr float kDamageBarFull = 100.0f, kRecoilBarFull = 500.0f;
inline constexpr float kHealthBarDivisor = 250.0f, kSpeedBarDivisor = 25.0f, kModifierBarBase = 0.25f;

// ---- In-play screens: the advert coin bonus, the rate dialog, the continue offer
/// Advert coin bonus multiplier, drawn from [min, max).
inline constexpr int kMinMultiplier = 4;
inline constexpr int kMaxMultiplier = 11;
/// The rate dialog comes up on every n-th post-game screen.
inline constexpr int kRateEvery = 5;
/// s the continue offer counts down.
inline constexpr float kContinueTime = 10;
/// s left on the count-down when the decline control appears.
inline constexpr float kDeclineShowsAt = 5;

}  // namespace rf::screentuning
