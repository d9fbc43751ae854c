#pragma once
// Keeps the pre-game card (the hint, the weapon choice or the free-try offer, and start) off the
// stickmen. When it shows, it looks where each stickman of the match stands on screen and moves the card
// to the free spot nearest its home near the top, keeping clear of the other screen furniture (the
// legend, the corner buttons) when there is room. After that it stays put unless a stickman comes under
// it: a card that jumps when its own button is pressed (a pressed button draws smaller) loses the tap.
// Works at any screen shape and on any map.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class MatchControl;

class Camera;
class MatchView;

/// A screen rectangle in pixels, origin bottom-left.
struct ScreenRect {
    Vec2 lo, hi;
    bool valid = false;
    void Add(Vec2 p);
    void Add(const ScreenRect& r);
    ScreenRect Grown(float by) const;
    ScreenRect Moved(Vec2 by) const;
    /// Area shared with `o` (0 when apart or either is invalid).
    float Overlap(const ScreenRect& o) const;
    Vec2 Centre() const { return (lo + hi) * 0.5f; }
};

class PreGamePlacement : public Component {
  public:
    /// The match these controls drive; the match controller of the scene hands itself over when it wakes.
    Ref<MatchControl> match;
    /// Screen furniture the card leaves clear when it can (scene data).
    std::vector<Ref<GameObject>> keepClear;
    /// Where the card rests when nothing is in the way: its centre, as fractions of the screen.
    Vec2 home{0.5f, 0.72f};
    /// Gap kept to the screen edges and around each stickman, in canvas units.
    float margin = 16;

    void OnEnable() override;
    void LateUpdate() override;
    /// Moves the card for the stickmen as they stand: to the best spot the first time after it shows,
    /// later only when one of them is under it, the card no longer fits the screen or the screen changed.
    void Place();

    /// Where each stickman of `match` is drawn: its bodies, grown by its limbs' thickness and, above, its
    /// health bar.
    static std::vector<ScreenRect> FighterRects(const Camera& camera, const MatchView& match);
    /// The screen rectangle covered by the card's shown pictures and texts.
    ScreenRect CardRect() const;
    /// The centre for a card of `size` pixels on a `screen`, in its upper half: off every `hard` rectangle
    /// when any spot is, then off the `soft` ones as far as it can, then nearest `homeCentre`; inside the
    /// screen by `edge`.
    static Vec2 ChooseCentre(Vec2 size, Vec2 screen, Vec2 homeCentre, float edge,
                             const std::vector<ScreenRect>& hard, const std::vector<ScreenRect>& soft);

  private:
    bool placed = false;
    Vec2 placedOn;  // the screen size it was placed for
};

}  // namespace rf
