#pragma once
// What a versus match shows over the fight: a slim strip with each taken seat's name in its colour and its
// round wins, the scoreboard after each round (the match's end with REMATCH and MENU), the pause panel, and
// the on-screen stick and buttons of each touch half a seat plays with.
#include <vector>

#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Button;
class Game;
class GameJoystick;
class HoldButton;
class Image;
class Text;
class VersusMatch;
struct VersusRound;

class VersusHud : public GameUI {
  public:
    /// Per seat (kMaxSeats each): its strip entry with name and wins.
    std::vector<Ref<GameObject>> stripEntries;
    std::vector<Ref<Text>> stripNames, stripWins;
    /// Canvas units between the centres of neighbouring strip entries; the shown ones sit centred.
    float stripSpacing = 230;

    /// The scoreboard: its title, the goal line and a row per seat (swatch, name, wins bar and count).
    Ref<GameObject> board;
    Ref<Text> boardTitle, boardGoal;
    /// After a round (not the match's end): the seconds to the next round.
    Ref<Text> boardNext;
    std::vector<Ref<GameObject>> boardRows;
    std::vector<Ref<Image>> boardSwatches, boardBars;
    std::vector<Ref<Text>> boardNames, boardWins;
    /// REMATCH and MENU, shown once a seat has won the match.
    Ref<GameObject> matchButtons;
    Ref<Button> rematchButton, menuButton;

    Ref<GameObject> pausePanel;
    /// The line naming the seat whose pad is waited for.
    Ref<Text> pauseWaiting;
    Ref<Button> resumeButton, quitButton;

    /// Each touch half's controls: its root, stick and buttons.
    Ref<GameObject> touchLeftRoot, touchRightRoot;
    Ref<GameJoystick> leftStick, rightStick;
    Ref<HoldButton> leftJump, leftAttack, leftPowerUp, leftPause;
    Ref<HoldButton> rightJump, rightAttack, rightPowerUp, rightPause;
    /// The line under each half's stick area: whose half it is, in that seat's colour.
    Ref<Text> leftHint, rightHint;

    /// Shows this match from now on: hands it the touch halves' controls (the presenter calls this as the
    /// match begins, before its seats are made), shows the halves its seats use and listens to its rounds
    /// and pauses.
    void Attach(VersusMatch& match);
    /// The scoreboard of a round just over.
    void ShowRound(const VersusRound& round);
    void ShowMatchEnd(int seat);
    void ShowPause(bool paused);
    void HideBoard();
    /// The strip's names and wins.
    void RefreshStrip();
    void Rematch();
    /// Back to the main menu.
    void Quit();
    VersusMatch* Match() const { return versus.Get(); }

    void Hide() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Listen(bool on);
    void FillRows();
    Color SeatColor(int seat) const;

    Ref<VersusMatch> versus;
    Ref<Game> listenedGame;
    /// The scoreboard was up when the pause began: it is back when the pause ends.
    bool boardUnderPause = false;
};

}  // namespace rf
