/*
 * Finds a place on screen for the pre-game card by measuring rectangles in pixels and trying a
 * grid of positions. Each LateUpdate calls Place, which measures the card, the fighters and the
 * furniture to keep clear, and returns early while a card already placed is still fine. Otherwise
 * ChooseCentre scores the grid and Place turns the pixel move into the card's own units. OnEnable
 * clears the placed flag, so each new showing gets a fresh search.
 */
#include "screens/PreGamePlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/CharacterInformation.h"
#include "control/MatchView.h"
#include "screens/ScreenTuning.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "match/MatchControl.h"

namespace rf {

namespace {
// Spots tried per screen side.
constexpr int kSteps = 48;
}  // namespace

void ScreenRect::Add(Vec2 p) {
    // The first point sets both corners, so whatever lo and hi held before does not stretch the
    // rectangle.
    if (!valid) {
        lo = hi = p;
        valid = true;
        return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

void ScreenRect::Add(const ScreenRect& r) {
    // The corners of an invalid rectangle mean nothing; adding them would pull this one towards a
    // false point.
    if (!r.valid) return;
    Add(r.lo);
    Add(r.hi);
}

ScreenRect ScreenRect::Grown(float by) const {
    ScreenRect r = *this;
    r.lo = r.lo - Vec2{by, by};
    r.hi = r.hi + Vec2{by, by};
    return r;
}

ScreenRect ScreenRect::Moved(Vec2 by) const {
    ScreenRect r = *this;
    r.lo = r.lo + by;
    r.hi = r.hi + by;
    return r;
}

float ScreenRect::Overlap(const ScreenRect& o) const {
    if (!valid || !o.valid) return 0;
    // Example: (0,0)-(10,10) and (6,4)-(20,8) share w = 10 - 6 = 4 and h = 8 - 4 = 4, so 16 square
    // pixels. A negative w or h means a gap; both are tested, since two negatives would multiply
    // to a positive area.
    const float w = std::min(hi.x, o.hi.x) - std::max(lo.x, o.lo.x);
    const float h = std::min(hi.y, o.hi.y) - std::max(lo.y, o.lo.y);
    return w > 0 && h > 0 ? w * h : 0;
}

std::vector<ScreenRect> PreGamePlacement::FighterRects(const Camera& camera, const MatchView& match) {
    std::vector<ScreenRect> out;
    for (const Ref<CharacterInformation>& ref : match.Fighters()) {
        const CharacterInformation* c = ref.Get();
        if (!c) continue;
        ScreenRect r;
        float pixelsPerMetre = 0;
        for (const Ref<Rigidbody>& rb : c->rigidbodies) {
            if (!rb) continue;
            const Vec3 p = rb->position();
            const Vec3 s = camera.WorldToScreenPoint(p);
            r.Add(Vec2{s.x, s.y});
            // Height in pixels of one world unit at this body's place. Each body overwrites it, so
            // the last one sets the scale for the whole fighter.
            pixelsPerMetre = std::abs(camera.WorldToScreenPoint(p + Vec3{0, 1, 0}).y - s.y);
        }
        if (!r.valid) continue;
        r.lo = r.lo -
               Vec2{tune::screens::kPlacementBodySide, tune::screens::kPlacementBodyBelow} * pixelsPerMetre;
        r.hi = r.hi +
               Vec2{tune::screens::kPlacementBodySide, tune::screens::kPlacementBodyAbove} * pixelsPerMetre;
        out.push_back(r);
    }
    return out;
}

ScreenRect PreGamePlacement::CardRect() const {
    ScreenRect r;
    for (Graphic* g : GetComponentsInChildren<Graphic>()) {
        // Hidden or disabled graphics do not count, so the measured card follows what is shown at
        // the moment.
        if (!g->enabled() || !g->gameObject().activeInHierarchy()) continue;
        const RectLayout l = RectTransform::Of(g->gameObject());
        if (!l.valid) continue;
        ScreenRect one;
        l.ScreenBounds(one.lo, one.hi);
        // ScreenBounds is given only the corners; without this flag Add would drop the rectangle.
        one.valid = true;
        r.Add(one);
    }
    return r;
}

Vec2 PreGamePlacement::ChooseCentre(Vec2 size, Vec2 screen, Vec2 homeCentre, float edge,
                                    const std::vector<ScreenRect>& hard,
                                    const std::vector<ScreenRect>& soft) {
    const Vec2 half = size * 0.5f;
    // Range of the card's centre. A 400 by 200 card on a 1280 by 720 screen with edge 16 gives lo
    // (216, 116) and hi (1064, 604); the upper-half rule below then raises the lowest centre from
    // 116 to 360.
    const Vec2 lo = half + Vec2{edge, edge}, hi = screen - half - Vec2{edge, edge};
    // A card larger than the screen stays centred on that axis.
    // The card keeps to the upper half: a top band or a side, never over the floor the stickmen run on.
    const Vec2 from{std::min(lo.x, screen.x * 0.5f), std::min(std::max(lo.y, screen.y * 0.5f), hi.y)};
    const Vec2 to{std::max(hi.x, screen.x * 0.5f), std::max(hi.y, screen.y * 0.5f)};
    Vec2 best = {std::clamp(homeCentre.x, from.x, to.x), std::clamp(homeCentre.y, from.y, to.y)};
    // An infinite bestHard lets the first grid spot win whatever it overlaps, so the zeros beside
    // it are not compared before real values replace them.
    float bestHard = std::numeric_limits<float>::infinity(), bestSoft = 0, bestDistance = 0;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const Vec2 c{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * j / kSteps};
            ScreenRect card;
            card.Add(c - half);
            card.Add(c + half);
            float h = 0, s = 0;
            for (const ScreenRect& r : hard) h += card.Overlap(r);
            for (const ScreenRect& r : soft) s += card.Overlap(r);
            const Vec2 d = c - homeCentre;
            const float distance = d.x * d.x + d.y * d.y;
            // Overlaps within half a square pixel count as equal, so rounding noise does not
            // outrank the next test. With no hard overlap at two spots, one covering 0 soft pixels
            // beats one covering 900, even if it is farther from home.
            const bool better = h < bestHard - 0.5f ||
                                (h < bestHard + 0.5f &&
                                 (s < bestSoft - 0.5f || (s < bestSoft + 0.5f && distance < bestDistance)));
            if (better) {
                best = c;
                bestHard = h;
                bestSoft = s;
                bestDistance = distance;
            }
        }
    return best;
}

void PreGamePlacement::OnEnable() {
    placed = false;
}

void PreGamePlacement::LateUpdate() {
    Place();
}

void PreGamePlacement::Place() {
    const Camera* camera = Camera::main();
    const MatchControl* match = this->match.Get();
    RectTransform* own = GetComponent<RectTransform>();
    if (!camera || !match || !own) return;
    const ScreenRect card = CardRect();
    const RectLayout layout = own->Layout();
    // The scale is a divisor at the end. Returning here leaves placed as it was, so a first
    // placement is tried again next frame.
    if (!card.valid || !layout.valid || layout.scale.x == 0 || layout.scale.y == 0) return;
    // Pixels per canvas unit: at scale 1.5 a margin of 16 becomes 24 pixels.
    const float unit = std::abs(layout.scale.y);
    std::vector<ScreenRect> fighters = FighterRects(*camera, *match);
    for (ScreenRect& r : fighters) r = r.Grown(margin * unit);
    std::vector<ScreenRect> soft;
    for (const Ref<GameObject>& o : keepClear) {
        if (!o || !o->activeInHierarchy()) continue;
        const RectLayout l = RectTransform::Of(*o);
        if (!l.valid) continue;
        ScreenRect r;
        l.ScreenBounds(r.lo, r.hi);
        r.valid = true;
        soft.push_back(r.Grown(margin * unit));
    }
    const Vec2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    // The card stays only if the screen size is the same, the card fits and no grown fighter
    // rectangle reaches it. The soft rectangles are not asked, so furniture alone does not move a
    // placed card.
    if (placed && screen.x == placedOn.x && screen.y == placedOn.y && card.lo.x >= 0 && card.lo.y >= 0 &&
        card.hi.x <= screen.x && card.hi.y <= screen.y) {
        float under = 0;
        for (const ScreenRect& r : fighters) under += card.Overlap(r);
        if (under < 0.5f) return;
    }
    placed = true;
    placedOn = screen;
    const Vec2 centre = ChooseCentre(card.hi - card.lo, screen, Vec2{home.x * screen.x, home.y * screen.y},
                                     margin * unit, fighters, soft);
    const Vec2 move = centre - card.Centre();
    if (std::abs(move.x) < 0.5f && std::abs(move.y) < 0.5f) return;
    // The move is in pixels and the anchored position is not: 30 pixels at scale 1.5 are 20 units.
    // Adding a difference works wherever the card's pivot lies.
    own->SetAnchoredPosition(own->anchoredPosition() +
                             Vec2{move.x / layout.scale.x, move.y / layout.scale.y});
}

}  // namespace rf
