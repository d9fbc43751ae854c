/*
 * Works out the size and view offset of an orthographic camera anew each frame from the map and
 * the stickmen. Start saves the camera's resting view; LateUpdate then measures a map once when it
 * first appears, through MapFrame and Borders, and keeps the results. Each frame Required grows
 * that cached frame by the living players, Fit turns the box into a half height and a centre, and
 * LateUpdate either eases to that view or jumps to it. The current size and centre are kept in
 * members, so easing continues from the last view chosen here.
 */
#include "match/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/CharacterInformation.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "match/Map.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace rf {

namespace {
// Splits the map's box colliders between the two measurements: MapFrame skips those with this tag
// and Borders takes nothing else.
constexpr const char* kBorderTag = "KillOnTouch";

/// The box of a box collider in the play plane, from its eight corners (blocks may be turned).
PlayBox BoxOf(const BoxCollider& b) {
    PlayBox box;
    const Transform& t = b.transform();
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) gives +x, -y,
        // +z. The x corners count although x is dropped below, since a turned block can swing them
        // into y or z.
        Vec3 corner = b.center + Vec3{(i & 1 ? 0.5f : -0.5f) * b.size.x, (i & 2 ? 0.5f : -0.5f) * b.size.y,
                                      (i & 4 ? 0.5f : -0.5f) * b.size.z};
        Vec3 w = t.TransformPoint(corner);
        box.Add(w.z, w.y);
    }
    return box;
}

bool Moves(const BoxCollider& b) {
    // Crates and barrels fall and roll; only the scenery frames the map.
    const Rigidbody* body = b.gameObject().GetComponentInParent<Rigidbody>();
    return body != nullptr;
}
}  // namespace

void PlayBox::Add(float z, float y) {
    // The first point sets both ends. Without this the zeros of an empty box would count as a
    // point, and z values 3 and 5 would give 0..5 instead of 3..5.
    if (!valid) {
        zMin = zMax = z;
        yMin = yMax = y;
        valid = true;
        return;
    }
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void PlayBox::Add(const PlayBox& o) {
    if (!o.valid) return;
    Add(o.zMin, o.yMin);
    Add(o.zMax, o.yMax);
}

PlayBox CameraFraming::MapFrame(const GameObject& map, float* floorTopOut) const {
    PlayBox box;
    float floorTop = std::numeric_limits<float>::infinity();
    Vec3 origin = map.transform.position();
    for (BoxCollider* b : map.GetComponentsInChildren<BoxCollider>()) {
        if (b->gameObject().CompareTag(kBorderTag) || Moves(*b)) continue;
        PlayBox p = BoxOf(*b);
        // Taking off the root's position makes the box independent of where the map is at the
        // moment, for example while it is still sliding in.
        p.zMin -= origin.z, p.zMax -= origin.z, p.yMin -= origin.y, p.yMax -= origin.y;
        box.Add(p);
        floorTop = std::min(floorTop, p.yMax);
    }
    // Leaves before floorTop is used, as it is still infinite when no block counted; the caller's
    // floor value then stays untouched.
    if (!box.valid) return box;
    if (floorTopOut) *floorTopOut = floorTop;
    // The lowest block's top is the floor (or the lowest floe); show a strip of it, not all of its depth.
    box.yMin = std::max(box.yMin, floorTop - floorShown);
    box.yMax += headroom;
    return box;
}

PlayBox CameraFraming::Borders(const GameObject& map) {
    PlayBox inner;
    std::vector<PlayBox> walls;
    Vec3 origin = map.transform.position();
    PlayBox all;
    for (BoxCollider* b : map.GetComponentsInChildren<BoxCollider>()) {
        if (!b->gameObject().CompareTag(kBorderTag)) continue;
        PlayBox p = BoxOf(*b);
        p.zMin -= origin.z, p.zMax -= origin.z, p.yMin -= origin.y, p.yMax -= origin.y;
        walls.push_back(p);
        all.Add(p);
    }
    if (walls.empty()) return inner;
    // Each border lies along one side of the map; its inner face bounds the play.
    float cz = (all.zMin + all.zMax) * 0.5f, cy = (all.yMin + all.yMax) * 0.5f;
    // Starts from the outer extent, so a side without a border keeps that limit. Walls at z
    // -11..-10 and 10..11 have their middle at 0: the first moves zMin to -10, the second zMax to
    // 10. This needs a second pass, because the middle is known only once every wall has been
    // added.
    inner = {all.zMin, all.zMax, all.yMin, all.yMax, true};
    for (const PlayBox& w : walls) {
        float width = w.zMax - w.zMin, height = w.yMax - w.yMin;
        if (height >= width) {  // a side wall
            if (w.zMin > cz) inner.zMax = std::min(inner.zMax, w.zMin);
            else if (w.zMax < cz) inner.zMin = std::max(inner.zMin, w.zMax);
        } else {  // a ceiling or a floor
            if (w.yMin > cy) inner.yMax = std::min(inner.yMax, w.yMin);
            else if (w.yMax < cy) inner.yMin = std::max(inner.yMin, w.yMax);
        }
    }
    return inner;
}

void CameraFraming::Fit(const PlayBox& box, float floor, float band, float aspect, float& outSize,
                        Vec3& outCentre) {
    aspect = std::max(aspect, 0.1f);
    band = std::clamp(band, 0.0f, 0.6f);
    float halfW = (box.zMax - box.zMin) * 0.5f;
    // The largest of three needs wins: the width, the height, and the height above the floor when
    // the band takes its share. With z -10..10, y -1.2..7.2, floor 0, band 0.25 and aspect 2 they
    // are 5, 4.2 and 4.8, so s is 5. The bottom is then -2.5 and the view reaches 7.5. The clamps
    // above keep both divisors well away from zero.
    float s = std::max({halfW / aspect, (box.yMax - box.yMin) * 0.5f, (box.yMax - floor) / (2 * (1 - band))});
    // The bottom edge: the band below the floor, or lower when something to show is lower still.
    float bottom = std::min(box.yMin, floor - 2 * s * band);
    outSize = s;
    outCentre = {0, bottom + s, (box.zMin + box.zMax) * 0.5f};
}

float CameraFraming::BandFraction(int width, int height) const {
    const Canvas* canvas = controlsCanvas.Get();
    if (!canvas || height <= 0) return 0;
    // Canvas units times the scale give pixels: 240 units at scale 1.5 are 360 pixels, a third of
    // a 1080-pixel screen.
    return controlsBand * canvas->ScaleFactor(width, height) / static_cast<float>(height);
}

PlayBox CameraFraming::Shown(float s, Vec3 c, float aspect) {
    return {c.z - s * aspect, c.z + s * aspect, c.y - s, c.y + s, true};
}

void CameraFraming::Start() {
    if (!target) target = GetComponent<Camera>();
    if (Camera* cam = target.Get()) {
        // Has to be read before LateUpdate first writes to the camera, or the resting view would
        // be lost.
        restSize = cam->size;
        restOffset = cam->viewOffset;
    }
    restPosition = transform().position();
}

PlayBox CameraFraming::Required() {
    PlayBox need = mapFrame;
    need.zMin -= margin, need.zMax += margin, need.yMin -= margin, need.yMax += margin;
    Game* g = game.Get();
    if (!g) return need;
    for (const Ref<CharacterInformation>& p : g->players) {
        const CharacterInformation* c = p.Get();
        if (!c || !c->isAlive) continue;
        PlayBox body;
        for (const Ref<Rigidbody>& r : c->rigidbodies)
            if (const Rigidbody* rb = r.Get()) {
                Vec3 w = rb->steppedPosition();
                body.Add(w.z, w.y);
            }
        // A stickman with no live rigidbody has no position to show and is passed over.
        if (!body.valid) continue;
        // Only a stickman still in play counts; one flying out past the borders is about to die.
        float mz = (body.zMin + body.zMax) * 0.5f, my = (body.yMin + body.yMax) * 0.5f;
        if (borders.valid && (mz < borders.zMin || mz > borders.zMax || my < borders.yMin || my > borders.yMax))
            continue;
        body.zMin -= bodyMargin, body.zMax += bodyMargin, body.yMin -= bodyMargin, body.yMax += bodyMargin;
        need.Add(body);
    }
    return need;
}

void CameraFraming::LateUpdate() {
    Camera* cam = target.Get();
    if (!cam) return;
    Game* g = game.Get();
    Map* map = g ? g->playingMap.Get() : nullptr;
    if (!map) {
        // Restores the resting view once and then leaves the camera alone. Clearing framing also
        // makes the next map start with a jump instead of an ease.
        if (framing) {
            cam->size = restSize;
            cam->viewOffset = restOffset;
            framing = false;
        }
        framedMap.Reset();
        return;
    }
    GameObject& mapObject = map->gameObject();
    bool newMap = framedMap.Get() != &mapObject;
    if (newMap) {
        framedMap = &mapObject;
        mapFrame = MapFrame(mapObject, &floorTop);
        borders = Borders(mapObject);
    }
    // An invalid frame holds zeros, which Required would pad into a tiny box at the origin, so the
    // camera keeps its current view.
    if (!mapFrame.valid) return;
    float aspect = Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 16.0f / 9.0f;
    float wantSize;
    Vec3 wantCentre;
    Fit(Required(), floorTop, BandFraction(Screen::width, Screen::height), aspect, wantSize, wantCentre);
    if (!framing || newMap) {
        size = wantSize;
        centre = wantCentre;
        framing = true;
    } else {
        // Ease toward the wanted view, but never leave anyone out while easing.
        float dt = Time::Get().unscaledDeltaTime;
        // The share of the gap closed this frame: at 1/60 s and 0.5 s to settle it is 1 - e^-0.1,
        // about 0.095. After settleSeconds about 95% is closed, whatever the frame rate.
        float k = settleSeconds > 0 ? 1 - std::exp(-3 * dt / settleSeconds) : 1;
        float s = size + (wantSize - size) * k;
        Vec3 c = centre + (wantCentre - centre) * k;
        // The eased view must hold the whole wanted view. Going from size 8 to 5 about one centre,
        // 7.7 still holds it and eases; from 5 to 8, 5.3 does not, so the view jumps to 8.
        if (Shown(s, c, aspect).Contains(Shown(wantSize, wantCentre, aspect))) {
            size = s;
            centre = c;
        } else {
            size = wantSize;
            centre = wantCentre;
        }
    }
    // The rig's transform carries the shake; the framing rides on its rest position.
    cam->size = size;
    cam->viewOffset = Vec3{0, centre.y - restPosition.y, centre.z - restPosition.z};
}

}  // namespace rf
