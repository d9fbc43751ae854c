#pragma once
// The versus seat screen, opened from the main menu: four seat cards (tap one to change who sits there, its
// outfit control to change what it wears), the rounds a seat needs to win, and FIGHT. A pad's A or Start
// takes the first seat no person holds; unplugging a seated pad gives that seat back to the computer.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "match/VersusSeats.h"
#include "screens/GameUI.h"

namespace rf {

class Button;
class Game;
class Image;
class Text;

class VersusUI : public GameUI {
  public:
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<Game> game;
    /// Per seat card (kMaxSeats each): the card itself, its name, device and outfit labels, its colour swatch
    /// and its outfit control.
    std::vector<Ref<Button>> seatButtons, outfitButtons;
    std::vector<Ref<Text>> seatNames, seatDevices, outfitLabels;
    /// The line above each outfit's name: what the outfit changes in a fight (its speed; versus sets
    /// everyone's health alike).
    std::vector<Ref<Text>> outfitNotes;
    std::vector<Ref<Image>> seatSwatches;
    Ref<Button> roundsButton, fightButton, closeButton;
    Ref<Text> roundsLabel;
    /// Why FIGHT is off, empty while it is on.
    Ref<Text> whyLabel;

    // What the cards show: the match FIGHT starts is set from these.
    std::vector<SeatKind> seats;
    /// The pad of each pad seat (a GamePads id), -1 elsewhere.
    std::vector<int> seatPads;
    /// The catalogue outfit of each seat; every seat starts in the first.
    std::vector<int> seatOutfits;
    int roundsToWin = 5;

    /// The short device line of a seat card.
    static const char* DeviceLabel(SeatKind kind);

    /// Hides the menu's buttons and shows the seats as a fresh screen sets them.
    void Open();
    /// Back to the main menu.
    void Close();
    /// Off, computer, keys left, keys right, touch left, touch right, off again; a keyboard or touch half
    /// another seat holds is skipped, and a pad seat gives its pad up.
    void CycleSeat(int seat);
    void CycleOutfit(int seat);
    /// First to 3, 5 or 10.
    void CycleRounds();
    /// A pad asked to play (its A or START): it takes the first seat no person holds, else a keyboard half's
    /// seat nobody has pressed a key of since the screen opened; unless it sits already.
    void PadJoined(int id);
    /// A pad went: its seat goes back to the computer.
    void PadGone(int id);
    /// Two seats taken and one of them a person's; otherwise false with `why` saying what is missing.
    bool CanFight(std::string* why = nullptr) const;
    /// Starts the match with these seats.
    void Fight();
    /// Redraws every card and control from the seats.
    void Refresh();

    /// A scene torn down whole sends no OnDestroy: the pads' events must not keep calling a freed screen.
    ~VersusUI() override;
    void Awake() override;
    /// A seated pad's START starts the fight and its B gives its seat back to the computer, so people with
    /// pads alone can set a match up.
    void Update() override;
    void OnDestroy() override;

  private:
    /// Pads seated in this frame: the START that seated one does not start the fight as well.
    std::vector<int> joinedThisFrame;
    /// A key of the left or right keyboard half was pressed since the screen opened: someone sits there.
    bool keysUsed[2] = {false, false};
    void LeavePads();
    bool HalfTakenByOther(SeatKind kind, int seat) const;
    void SizeSeats();
};

}  // namespace rf
