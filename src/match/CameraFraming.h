#pragma once
// Keeps the whole playable area of the map on screen at any window shape (wall to wall, the floor up to
// above the highest platform), and widens the view at once when a living stickman inside the map's kill
// borders would leave it; the view eases back once everyone is home. Maps rest at the origin, so the
// frame is taken from the map's resting shape and stays still while a new map slides in.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class Camera;
class Canvas;
class Game;
class GameObject;

/// An axis-aligned box in the play plane: z across (screen right is -z), y up.
struct PlayBox {
    float zMin = 0, zMax = 0, yMin = 0, yMax = 0;
    bool valid = false;
    void Add(float z, float y);
    void Add(const PlayBox& o);
    bool Contains(const PlayBox& o) const {
        return !o.valid || (valid && o.zMin >= zMin && o.zMax <= zMax && o.yMin >= yMin && o.yMax <= yMax);
    }
};

class CameraFraming : public Component {
  public:
    /// The camera to frame with; the one on this object when empty.
    Ref<Camera> target;
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<Game> game;
    /// World units kept clear around the framed box.
    float margin = 0.5f;
    /// World units shown above the highest platform: a stickman standing on it, plus a jump.
    float headroom = 3.2f;
    /// World units of the floor shown below its top.
    float floorShown = 1.2f;
    /// World units around each body part of a stickman that must stay on screen.
    float bodyMargin = 0.8f;
    /// Seconds (real time) for the view to close most of the way back after it widened.
    float settleSeconds = 0.5f;
    /// Canvas units at the bottom of the screen kept under the floor's top for the on-screen controls,
    /// so they cover ground rather than the fight; scaled like the controls' canvas.
    float controlsBand = 240;
    /// The canvas the controls are on; without it no band is kept.
    Ref<Canvas> controlsCanvas;

    /// The map's playable area (static colliders, the kill borders left out) with headroom, relative to the
    /// map's root: where it shows once the map rests at the origin.
    PlayBox MapFrame(const GameObject& map, float* floorTop = nullptr) const;
    /// The map's kill borders' inner box: a stickman inside it is still in play. Invalid without borders.
    static PlayBox Borders(const GameObject& map);
    /// Orthographic half height and centre that show `box` on a screen of the given aspect (width /
    /// height), centred across, with the floor's top at least `band` (a fraction of the screen height)
    /// above the bottom edge; spare height goes above.
    static void Fit(const PlayBox& box, float floorTop, float band, float aspect, float& size, Vec3& centre);
    /// The fraction of the screen height the controls' band takes on a screen of this size.
    float BandFraction(int width, int height) const;
    /// The world box a camera of this size and centre shows at this aspect.
    static PlayBox Shown(float size, Vec3 centre, float aspect);

    void Start() override;
    void LateUpdate() override;

  private:
    PlayBox Required();
    Ref<GameObject> framedMap;
    PlayBox mapFrame, borders;
    float floorTop = 0;
    float restSize = 0;
    Vec3 restOffset{0, 0, 0};
    Vec3 restPosition{0, 0, 0};
    float size = 0;
    Vec3 centre{0, 0, 0};
    bool framing = false;
};

}  // namespace rf
