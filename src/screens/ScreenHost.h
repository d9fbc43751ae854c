#pragma once
// What the screens ask of the match controller. The match sits above the screens, so it registers itself
// here when it is created and the screens call through this interface; with no match (tests of a lone
// screen, tools) the calls do nothing.
namespace rf {

class IScreenHost {
  public:
    virtual ~IScreenHost() = default;
    /// Back to the main menu (clears any match); start is true only for the first showing of a run.
    virtual void ShowMenu(bool start) = 0;
    /// From the menu into a quick-play match.
    virtual void StartQuickPlay() = 0;
    /// A match is being played (not the menu).
    virtual bool InMatch() const = 0;
    /// The player's stickman is alive, not frozen, and the fight is on (not the count-down, a pause or
    /// the end of a level).
    virtual bool CanDrawWeapon() const = 0;
    /// Puts a new weapon `weaponID` at `level` into the player's hands; false when none could be made.
    virtual bool DrawWeapon(int weaponID, int level) = 0;
};

class ScreenHost {
  public:
    ScreenHost() = delete;
    /// The registered host, or null.
    static IScreenHost* Get() { return host; }
    static void Set(IScreenHost* h) { host = h; }
    /// Clears the host only if it is still `h` (a newer match may have replaced it).
    static void Clear(IScreenHost* h) {
        if (host == h) host = nullptr;
    }

  private:
    static inline IScreenHost* host = nullptr;
};

}  // namespace rf
