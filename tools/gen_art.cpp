// Draws the game's sprites, backgrounds, UI pieces and icons into DATA_DIR as PNG files.
// Everything is white or light where the game tints it (heads, squares, particles, buttons).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ArtCanvas.h"

using art::Canvas;
using art::Hex;
using art::RGBA;

// Paints each picture on a canvas of its own and writes it as a PNG below the folder given on the
// command line. The drawing functions share only the output folder and the failure count, so they
// can run in any order once main has set the folder. Within one picture order matters, since later
// shapes cover earlier ones: outlines come before fills and far scenery before near. Coordinates
// are pixels with y running down. Scatter comes from Hash rather than a random generator, so
// repeated runs draw the same shapes.
float art_pi();

namespace {

std::string gOut;
int gFailures = 0;

void Save(const Canvas& c, const std::string& rel) {
    if (!c.WritePng(gOut + "/" + rel)) {
        // A failed write is counted and the drawing goes on, so one run names every path it could
        // not write; main turns the count into the exit status.
        std::fprintf(stderr, "gen_art: cannot write %s\n", rel.c_str());
        ++gFailures;
    }
}

/// Repeatable pseudo-random numbers in [0, 1) from an integer.
float Hash(int n) {
    // The unsigned type makes the multiplications wrap, and lets a negative n through. Zero stays
    // zero in every step, so Hash(0) is exactly 0 and the first item of a scattered row sits at
    // its lowest value.
    uint32_t x = static_cast<uint32_t>(n) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // 24 bits fit a float exactly, so the largest result is just below 1 and never rounds up to
    // it.
    return (x & 0xffffff) / float(0x1000000);
}

const RGBA kWhite{1, 1, 1, 1};
const RGBA kInk = Hex(0x2b2b33);

void Head() {
    // White so the stickman's colour tints it; the face stays dark under any tint.
    Canvas c(128, 128);
    // A dark rim keeps the head apart from any sky, and from the white of a hit flash.
    c.Disc(64, 64, 62, kInk);
    c.Disc(64, 64, 54, kWhite);
    // The face looks to the right: both eyes sit right of the centre at 64, and the far one is
    // smaller.
    c.Disc(80, 54, 8, kInk);
    c.Disc(82, 51, 2.5f, kWhite);
    c.Disc(102, 56, 6, kInk);
    c.Segment(78, 86, 100, 84, 3.5f, kInk);
    Save(c, "sprites/head.png");
}

void Basics() {
    Canvas sq(32, 32);
    sq.Fill(kWhite);
    Save(sq, "sprites/square.png");

    Canvas dot(64, 64);
    dot.SoftDisc(32, 32, 31, kWhite);
    Save(dot, "sprites/particle.png");

    Canvas disc(64, 64);
    disc.Disc(32, 32, 30, kWhite);
    Save(disc, "sprites/circle.png");
}

void Ui() {
    // Buttons and panels are opaque with a dark frame, so nothing of the map shows through and they stand
    // off any background; the fill is white or light so the game's tint gives the colour. Sliced with a
    // 24 px border.
    const RGBA frame = Hex(0x1c1f2a);
    Canvas b(96, 96);
    b.RoundRect(0, 4, 96, 96, 24, frame);              // the frame, thicker below: a lip the button sits on
    b.RoundRect(0, 0, 96, 90, 24, frame);
    // The shade reaches down to 85 and the face only to 78, which leaves a 7 px band showing. Both
    // use radius 19, the frame's 24 less the 5 px inset, so the corners run parallel.
    b.RoundRect(5, 5, 91, 85, 19, Hex(0xd9d9d9));      // shade of the face's lower half
    b.RoundRect(5, 5, 91, 78, 19, kWhite);             // the face
    b.RoundRect(12, 10, 84, 30, 10, RGBA{1, 1, 1, 1});  // highlight band (white on white until tinted)
    Save(b, "ui/button.png");

    Canvas p(96, 96);
    // The radii shrink with the insets, 26, then 20 at 6 px and 17 at 9 px, which keeps the rim
    // equally wide round the corners.
    p.RoundRect(0, 0, 96, 96, 26, frame);
    p.RoundRect(6, 6, 90, 90, 20, Hex(0x9aa3b5));
    p.RoundRect(9, 9, 87, 87, 17, Hex(0xf2f4f8));
    Save(p, "ui/panel.png");

    Canvas round(128, 128);
    round.Disc(64, 64, 62, kWhite);
    round.Ring(64, 64, 62, 6, Hex(0xcfcfcf));
    Save(round, "ui/button_round.png");

    Canvas ring(256, 256);
    ring.Ring(128, 128, 126, 10, kWhite);
    // The low alpha lets what lies behind the joystick show through.
    ring.Disc(128, 128, 112, RGBA{1, 1, 1, 0.25f});
    Save(ring, "ui/joystick_ring.png");

    Canvas knob(128, 128);
    knob.Disc(64, 64, 62, RGBA{1, 1, 1, 0.95f});
    knob.Ring(64, 64, 62, 5, Hex(0xbdbdbd));
    Save(knob, "ui/joystick_knob.png");

    Canvas bar(64, 24);
    // A radius of 12 is half the height, so the ends are full half circles.
    bar.RoundRect(0, 0, 64, 24, 12, kWhite);
    Save(bar, "ui/bar.png");
}

void Icons() {
    Canvas heal(128, 128);
    heal.Disc(64, 64, 60, Hex(0x3cb95a));
    // Two bars of 24 by 76 px, both centred on 64, make the cross.
    heal.RoundRect(52, 26, 76, 102, 6, kWhite);
    heal.RoundRect(26, 52, 102, 76, 6, kWhite);
    Save(heal, "icons/heal.png");

    Canvas shield(128, 128);
    auto shieldShape = [](float x, float y) {
        // A shield: flat top, sides curving to a point at the bottom.
        float nx = (x - 64) / 48, ny = (y - 14) / 104;
        if (ny < 0 || ny > 1) return false;
        // Full width down to 45% of the height, then a quarter ellipse to the point. At ny = 0.725
        // the half width is sqrt(1 - 0.5^2) = 0.866, about 42 px each side. The max keeps a
        // rounding error at the tip from putting a negative number under the root.
        float half = ny < 0.45f ? 1.0f : std::sqrt(std::max(0.0f, 1 - std::pow((ny - 0.45f) / 0.55f, 2.0f)));
        return std::fabs(nx) <= half;
    };
    // The callback does two jobs: it sets the pixel's colour and returns how much of the pixel is
    // covered, from 0 to 1.
    shield.Shade([&](float x, float y, RGBA& c) {
        c = Hex(0x3b82f6);
        int inside = 0;
        // The shape test only says yes or no, so four points a quarter pixel off the middle are
        // tested; an edge pixel with two of them inside gets coverage 0.5.
        for (int s = 0; s < 4; ++s)
            inside += shieldShape(x + (s % 2) * 0.5f - 0.25f, y + (s / 2) * 0.5f - 0.25f);
        return inside / 4.0f;
    });
    shield.Segment(64, 30, 64, 100, 5, RGBA{1, 1, 1, 0.8f});
    shield.Segment(32, 52, 96, 52, 5, RGBA{1, 1, 1, 0.8f});
    Save(shield, "icons/shield.png");

    Canvas freeze(128, 128);
    freeze.Disc(64, 64, 60, Hex(0x7dd3fc));
    for (int i = 0; i < 6; ++i) {
        float a = i * art_pi() / 3;
        float ex = 64 + std::cos(a) * 46, ey = 64 + std::sin(a) * 46;
        freeze.Segment(64, 64, ex, ey, 4, kWhite);
        for (int side : {-1, 1}) {
            // Two barbs leave each arm 30 px out, turned 0.6 radians to either side. They reach 30
            // + 14 * cos(0.6), about 41.6 px along the arm, and so end short of its 46 px tip.
            float b = a + side * 0.6f;
            float mx = 64 + std::cos(a) * 30, my = 64 + std::sin(a) * 30;
            freeze.Segment(mx, my, mx + std::cos(b) * 14, my + std::sin(b) * 14, 3, kWhite);
        }
    }
    Save(freeze, "icons/freeze.png");

    Canvas coin(128, 128);
    // A rimmed gold disc with a star: a bar in the middle reads as the digit one.
    coin.Disc(64, 64, 62, Hex(0x8a5a0b));
    coin.Disc(64, 64, 57, Hex(0xd99a1e));
    coin.Disc(64, 64, 47, Hex(0xf7c948));
    coin.Ring(64, 64, 47, 3, Hex(0xc98512));
    coin.Shade([](float x, float y, RGBA& c) {
        c = Hex(0xd99a1e);
        float dx = x - 64, dy = y - 66;
        // The quarter turn puts angle 0 straight up, so one point of the star faces upwards.
        float a = std::atan2(dy, dx) + art_pi() / 2;
        float r = std::sqrt(dx * dx + dy * dy);
        // Five points: the radius swings between 14 and 30 around the centre.
        float k = std::fabs(std::fmod(a * 5 / (2 * art_pi()) + 10.0f, 1.0f) - 0.5f) * 2;
        // The 10 added above keeps the fmod argument positive, as the angle term alone goes down
        // to -1.25. Straight up gives k = 1 and a radius of 30; 36 degrees further k is 0 and the
        // radius 14.
        float edge = 14 + 16 * k;
        // Coverage falls from 1 to 0 across one pixel at the edge, which smooths the outline.
        return std::clamp(edge - r + 0.5f, 0.0f, 1.0f);
    });
    coin.SoftDisc(46, 42, 14, RGBA{1, 1, 1, 0.45f});
    Save(coin, "icons/coin.png");
}

// ---- weapons and things that blow up ----------------------------------------------------------------

/// A weapon seen from the side, muzzle to the right, as lines of a given thickness on a 256x128 canvas.
struct GunPart {
    float ax, ay, bx, by, r;
    RGBA c;
};

void Gun(const char* file, std::initializer_list<GunPart> parts) {
    Canvas c(256, 128);
    // A soft light disc behind keeps dark guns readable on dark panels.
    c.SoftDisc(128, 64, 64, RGBA{1, 1, 1, 0.4f});
    // All outlines go down before any fill. Outlining and filling part by part would draw the ink
    // of a later part across an earlier one.
    for (const GunPart& p : parts) c.Segment(p.ax, p.ay, p.bx, p.by, p.r + 3, kInk);
    for (const GunPart& p : parts) c.Segment(p.ax, p.ay, p.bx, p.by, p.r, p.c);
    Save(c, std::string("sprites/") + file + ".png");
}

void Weapons() {
    const RGBA dark = Hex(0x2a2d35), steel = Hex(0x7b828e), wood = Hex(0x8d5a2b), teal = Hex(0x1c8c8c),
               glow = Hex(0x5cf5e6), olive = Hex(0x556b3a);
    // Parts are filled in list order, so the dark grip covers the steel body where they meet.
    Gun("weapon_pistol", {{96, 58, 180, 58, 11, steel}, {104, 62, 92, 100, 9, dark}});
    Gun("weapon_shotgun", {{20, 72, 80, 58, 13, wood}, {80, 56, 240, 56, 8, dark}, {130, 70, 190, 70, 8, wood}});
    Gun("weapon_rifle",
        {{20, 72, 80, 58, 13, dark}, {80, 56, 236, 56, 10, steel}, {140, 62, 152, 104, 8, dark}});
    Gun("weapon_bouncer", {{70, 56, 200, 56, 15, teal}, {170, 56, 212, 56, 19, glow}, {90, 62, 80, 100, 9, dark}});
    Gun("weapon_grenade",
        {{24, 74, 84, 60, 13, dark}, {84, 54, 226, 54, 20, olive}, {110, 66, 100, 104, 9, dark}});
    Gun("weapon_sniper", {{12, 72, 70, 60, 12, wood}, {70, 60, 246, 60, 6, dark}, {100, 40, 160, 40, 9, steel},
                          {112, 44, 112, 58, 4, steel}});
    Gun("weapon_minigun", {{40, 64, 110, 64, 24, Hex(0x4a4d57)}, {104, 52, 236, 52, 5, steel},
                           {104, 64, 236, 64, 5, steel}, {104, 76, 236, 76, 5, steel}, {60, 40, 96, 40, 5, dark}});

    // Bare fists: the choice of going without a weapon.
    Canvas fist(256, 128);
    fist.SoftDisc(128, 64, 64, RGBA{1, 1, 1, 0.4f});
    fist.RoundRect(92, 34, 164, 98, 16, kInk);
    fist.RoundRect(97, 39, 159, 93, 12, Hex(0xf1c27d));
    // Lines at x = 112, 128 and 144 split the face, 97 to 159, into four fingers of 15 or 16 px.
    for (int i = 0; i < 3; ++i) fist.Segment(112 + i * 16, 42, 112 + i * 16, 62, 2.5f, Hex(0xb9844a));
    fist.Segment(100, 74, 140, 74, 3, Hex(0xb9844a));
    Save(fist, "sprites/weapon_none.png");

    Canvas grenade(64, 64);
    grenade.Disc(32, 34, 26, kInk);
    grenade.Disc(32, 34, 22, olive);
    grenade.RoundRect(26, 4, 38, 14, 3, steel);
    grenade.Disc(24, 28, 6, RGBA{1, 1, 1, 0.3f});
    Save(grenade, "sprites/grenade.png");

    Canvas crate(128, 128);
    crate.RoundRect(4, 4, 124, 124, 8, Hex(0x5a3414));
    crate.RoundRect(12, 12, 116, 116, 5, Hex(0xb8742f));
    crate.Segment(18, 18, 110, 110, 7, Hex(0x7a4a1c));
    crate.Segment(110, 18, 18, 110, 7, Hex(0x7a4a1c));
    crate.Disc(64, 64, 26, Hex(0xd7261e));
    crate.Disc(64, 64, 20, Hex(0xf5d90a));
    crate.RoundRect(60, 48, 68, 68, 2, kInk);
    crate.Disc(64, 76, 4, kInk);
    Save(crate, "sprites/crate.png");

    Canvas turret(128, 128);
    turret.Disc(64, 64, 56, kInk);
    turret.Disc(64, 64, 48, Hex(0x6b7280));
    turret.Disc(64, 64, 20, Hex(0xef4444));
    turret.Disc(58, 58, 6, RGBA{1, 1, 1, 0.6f});
    Save(turret, "sprites/turret.png");

    Canvas spikes(128, 64);
    for (int i = 0; i < 4; ++i) {
        float x0 = i * 32.0f;
        // One triangle for each 32 px slot, with its tip at y = 4.
        spikes.Shade([&](float x, float y, RGBA& col) {
            col = Hex(0x9aa3ad);
            float t = (64 - y) / 60;  // 0 at the base, 1 at the tip
            if (t < 0 || t > 1) return 0.0f;
            // The half width shrinks from 16 at the base to 0 at the tip: at y = 34, t is 0.5 and
            // the spike reaches 8 px to each side of its middle.
            return std::clamp(16 * (1 - t) - std::fabs(x - x0 - 16) + 0.5f, 0.0f, 1.0f);
        });
    }
    // Drawn last, so the strip covers the feet of the spikes and joins them into one piece.
    spikes.Rect(0, 56, 128, 64, Hex(0x4b5563));
    Save(spikes, "sprites/spikes.png");
}

/// The drop below a map's floors: a dark void, 30 m deep at 16 px a metre, that closes in from a shade at
/// the floors' level to black a metre down, so a fatal drop never reads as more ground.
void Void() {
    Canvas c(16, 480);
    c.Shade([](float, float y, RGBA& col) {
        col = Hex(0x07080f);
        // 16 rows are one metre, so t reaches 1 there and the remaining 29 metres are fully
        // opaque.
        const float t = std::clamp(y / 16.0f, 0.0f, 1.0f);
        // A smooth step from 0.45 to 1: row 0 gives 0.45, row 8 gives 0.725 and row 16 gives 1,
        // without a visible kink at either end.
        return 0.45f + 0.55f * t * t * (3 - 2 * t);
    });
    Save(c, "sprites/void.png");
}

// ---- backgrounds: side-view scenery, 1280x720 ---------------------------------------------------

constexpr int kBgW = 1280, kBgH = 720;

// The three weights add up to 1, so the result stays within amp of base; 430 with 60 lies between
// 370 and 490. A smaller result is higher on the screen, and the seed shifts the phases so ridges
// do not run parallel.
float Wave(float x, float base, float amp, float freq, int seed) {
    return base + amp * (std::sin(x * freq + seed) * 0.6f + std::sin(x * freq * 2.3f + seed * 1.7f) * 0.3f +
                         std::sin(x * freq * 5.1f + seed * 0.3f) * 0.1f);
}

void Hills() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0x7ec8f2), Hex(0xd9f1ff));
    c.SoftDisc(1030, 140, 150, RGBA{1, 0.97f, 0.8f, 0.6f});
    c.Disc(1030, 140, 60, Hex(0xfff4c2));
    for (int i = 0; i < 5; ++i) {
        float cx = 120 + i * 260 + Hash(i) * 80, cy = 90 + Hash(i + 9) * 90;
        // Four overlapping puffs make a cloud, every second one 10 px lower. The step of 7 between
        // clouds is larger than k, so no two puffs share a hash input.
        for (int k = 0; k < 4; ++k)
            c.Disc(cx + k * 34, cy + (k % 2) * 10, 30 + Hash(i * 7 + k) * 12, RGBA{1, 1, 1, 0.85f});
    }
    // Ridges run from far to near, each lower, flatter and darker than the one it is painted over.
    c.Profile([](float x) { return Wave(x, 430, 60, 0.006f, 1); }, Hex(0x9fd38a));
    c.Profile([](float x) { return Wave(x, 500, 45, 0.009f, 4); }, Hex(0x6fbf5e));
    c.Profile([](float x) { return Wave(x, 590, 25, 0.013f, 7); }, Hex(0x4a9a44));
    Save(c, "backgrounds/bg0.png");
}

void Desert() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0xf59e5b), Hex(0xfde2b3));
    c.Disc(300, 330, 90, Hex(0xffd27a));
    c.Profile([](float x) { return Wave(x, 460, 50, 0.004f, 2); }, Hex(0xe8a96a));
    c.Profile([](float x) { return Wave(x, 540, 35, 0.007f, 5); }, Hex(0xd98e4f));
    for (int i = 0; i < 6; ++i) {
        // The foot follows the second dune, 20 px below its crest, so this Wave call must keep the
        // same arguments as the one above. Feet lie at 595 at the lowest, above the front dune's
        // highest crest at 615.
        float x = 90 + i * 220 + Hash(i + 3) * 90, base = Wave(x, 540, 35, 0.007f, 5) + 20,
              h = 70 + Hash(i) * 50;
        RGBA green = Hex(0x5b7f3a);
        c.Segment(x, base, x, base - h, 11, green);
        c.Segment(x, base - h * 0.5f, x - 24, base - h * 0.55f, 7, green);
        c.Segment(x - 24, base - h * 0.55f, x - 24, base - h * 0.8f, 7, green);
        c.Segment(x, base - h * 0.4f, x + 22, base - h * 0.45f, 7, green);
        c.Segment(x + 22, base - h * 0.45f, x + 22, base - h * 0.7f, 7, green);
    }
    c.Profile([](float x) { return Wave(x, 630, 15, 0.011f, 8); }, Hex(0xc47a3d));
    Save(c, "backgrounds/bg1.png");
}

void City() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0x0f1736), Hex(0x3b3f75));
    // The offsets 500 and 900 exceed the star count, so position and size are drawn from separate
    // hash inputs.
    for (int i = 0; i < 160; ++i)
        c.Disc(Hash(i) * kBgW, Hash(i + 500) * 380, 0.8f + Hash(i + 900) * 1.4f, RGBA{1, 1, 1, 0.8f});
    c.Disc(1050, 120, 48, Hex(0xf2f0d8));
    // A disc in roughly the sky's colour at this height bites the crescent out of the moon. It is
    // a flat colour, so moving the moon or changing the gradient needs a new one.
    c.Disc(1068, 108, 44, Hex(0x182048));
    for (int layer = 0; layer < 2; ++layer) {
        RGBA body = layer == 0 ? Hex(0x2a2f5c) : Hex(0x161a3a);
        // Starting left of the canvas leaves no gap at the edge, as a building is at least 60 px
        // wide.
        float x = -20;
        int n = 0;
        while (x < kBgW) {
            // A building takes at least 66 px with its gap, so a row has at most 20. That keeps n
            // below the offset of 50 for heights and the 100 between layers, and no hash input is
            // used twice.
            float bw = 60 + Hash(layer * 100 + n) * 90,
                  bh = (layer == 0 ? 220 : 150) + Hash(layer * 100 + n + 50) * 200;
            // Far roofs lie between y = 220 and 420, near ones between 350 and 550, so the far row
            // shows above the near one.
            float top = kBgH - 80 - bh + layer * 60;
            c.Rect(x, top, x + bw, kBgH, body);
            // The last row of windows ends above y = 642, clear of the ground strip that starts at
            // 650.
            for (float wy = top + 16; wy < kBgH - 90; wy += 26)
                for (float wx = x + 10; wx < x + bw - 14; wx += 20)
                    if (Hash(int(wx * 7 + wy * 13) + layer) > 0.55f)
                        c.Rect(wx, wy, wx + 9, wy + 12, RGBA{1, 0.85f, 0.45f, 0.8f});
            x += bw + 6;
            ++n;
        }
    }
    c.Rect(0, kBgH - 70, kBgW, kBgH, Hex(0x0b0d1f));
    Save(c, "backgrounds/bg2.png");
}

void Mountains() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0xb7d3ea), Hex(0xf1f6fb));
    auto peaks = [](float x, float base, float height, float period, int seed) {
        float t = x / period + seed;
        float f = t - std::floor(t);
        // A triangle wave: 0 at both ends of a period and 1 in its middle. Neighbouring peaks of
        // different height thus meet at base without a step.
        float tri = 1 - std::fabs(f * 2 - 1);
        // The whole part of t picks the peak, so one height holds for its full width, between 55%
        // and 100% of height. With base 520 and height 330 the summits lie between y = 190 and
        // 338.5.
        return base - height * (0.55f + 0.45f * Hash(int(std::floor(t)) + seed * 31)) * tri;
    };
    c.Profile([&](float x) { return peaks(x, 520, 330, 380, 1); }, Hex(0x8ea4bd));
    c.Shade([&](float x, float y, RGBA& col) {
        col = RGBA{1, 1, 1, 0.95f};
        // These must be the arguments of the range just drawn, or the snow leaves its ridge.
        float top = peaks(x, 520, 330, 380, 1);
        // Snow is at most 40 px deep and stops at y = 330, so a peak whose summit is lower than
        // that stays bare.
        return (y > top && y < top + 40 && y < 330) ? 1.0f : 0.0f;
    });
    c.Profile([&](float x) { return peaks(x, 600, 220, 260, 7); }, Hex(0x6c819b));
    c.Profile([](float x) { return Wave(x, 640, 12, 0.01f, 3); }, Hex(0xeef3f8));
    Save(c, "backgrounds/bg3.png");
}

void Forest() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0xa8dcc4), Hex(0xe6f5e0));
    for (int layer = 0; layer < 3; ++layer) {
        RGBA col = layer == 0 ? Hex(0x87b89a) : layer == 1 ? Hex(0x4f8a63) : Hex(0x2f5e40);
        float base = 470 + layer * 80;
        int count = 14 - layer * 3;
        for (int i = 0; i < count; ++i) {
            // Each tree keeps to its own slot, moved by up to 0.8 of its width. The far layer has
            // 14 trees in slots of about 98 px; the last slot begins at the right edge, so its
            // tree is at least half cut off.
            float x = (i + Hash(i + layer * 40) * 0.8f) * kBgW / (count - 1),
                  h = 160 + Hash(i * 3 + layer) * 120 - layer * 20;
            float wdt = 50 + layer * 15;
            c.Shade([&](float px, float py, RGBA& cc) {
                cc = col;
                float t = (py - (base - h)) / h;
                if (t < 0 || t > 1) return 0.0f;
                // The half width grows from 0 at the tip to wdt at the foot: 25 px halfway down a
                // far tree, where wdt is 50.
                return std::clamp(wdt * t - std::fabs(px - x) + 0.5f, 0.0f, 1.0f);
            });
        }
        // The ground comes after its own trees and in their colour, so their feet merge with it;
        // the next layer then covers both.
        c.Profile([&](float x) { return Wave(x, base, 10, 0.01f, layer); }, col);
    }
    Save(c, "backgrounds/bg4.png");
}

void MenuBackground() {
    Canvas c(kBgW, kBgH);
    c.VerticalGradient(Hex(0x3b1d6e), Hex(0xe0607e));
    // Soft lights with their centres in the upper 70% of the picture. The offsets of 20 and 40
    // exceed the 12 lights, so place and size do not share hash inputs.
    for (int i = 0; i < 12; ++i)
        c.SoftDisc(Hash(i) * kBgW, Hash(i + 20) * kBgH * 0.7f, 80 + Hash(i + 40) * 160,
                   RGBA{1, 0.8f, 0.95f, 0.25f});
    c.Profile([](float x) { return Wave(x, 560, 40, 0.005f, 9); }, Hex(0x5a2a6b));
    c.Profile([](float x) { return Wave(x, 630, 20, 0.009f, 2); }, Hex(0x2d1540));
    Save(c, "backgrounds/bg5.png");
}

}  // namespace

float art_pi() {
    return 3.14159265f;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_art DATA_DIR\n");
        return 2;
    }
    // Has to be set before the first drawing function, because Save builds its paths from it.
    gOut = argv[1];
    Head();
    Basics();
    Ui();
    Icons();
    Weapons();
    Void();
    Hills();
    Desert();
    City();
    Mountains();
    Forest();
    MenuBackground();
    // Status 1 means at least one picture was not written; 2 above is kept for a missing argument.
    return gFailures == 0 ? 0 : 1;
}
