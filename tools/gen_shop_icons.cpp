// Draws the shop's outfit pictures into DATA_DIR as sprites/outfit_<name>.png: a head wearing the outfit's
// headgear in the colours the stickman wears it in.
#include <cstdio>
#include <string>

#include "ArtCanvas.h"

using art::Canvas;
using art::Hex;
using art::RGBA;

namespace {

std::string gOut;
int gFailures = 0;

const RGBA kSkin = Hex(0xf2f2f2);
const RGBA kLine = Hex(0x9aa3b5);

void Save(const Canvas& c, const std::string& rel) {
    if (!c.WritePng(gOut + "/" + rel)) {
        std::fprintf(stderr, "gen_shop_icons: cannot write %s\n", rel.c_str());
        ++gFailures;
    }
}

/// Shoulders and head; the headgear is drawn over it. Rows run from the top.
Canvas Head() {
    Canvas c(128, 128);
    c.Segment(64, 88, 64, 122, 7, kLine);
    c.Segment(30, 108, 98, 108, 7, kLine);
    c.Disc(64, 58, 32, kLine);
    c.Disc(64, 58, 28, kSkin);
    return c;
}

void Outfits() {
    Canvas plain = Head();
    Save(plain, "sprites/outfit_plain.png");

    Canvas runner = Head();  // a headband across the brow
    runner.RoundRect(34, 44, 94, 56, 4, RGBA{0.95f, 0.3f, 0.3f, 1});
    Save(runner, "sprites/outfit_runner.png");

    Canvas guard = Head();  // a helmet over the top half
    guard.RoundRect(30, 22, 98, 52, 14, RGBA{0.35f, 0.45f, 0.3f, 1});
    Save(guard, "sprites/outfit_guard.png");

    Canvas scout = Head();  // a cap with its peak to the front
    scout.RoundRect(34, 22, 94, 42, 10, RGBA{0.9f, 0.7f, 0.2f, 1});
    scout.RoundRect(84, 36, 112, 44, 4, RGBA{0.9f, 0.7f, 0.2f, 1});
    Save(scout, "sprites/outfit_scout.png");

    Canvas brawler = Head();  // a bandana with its knot behind
    brawler.RoundRect(32, 26, 96, 46, 8, RGBA{0.8f, 0.15f, 0.15f, 1});
    brawler.Disc(28, 44, 9, RGBA{0.8f, 0.15f, 0.15f, 1});
    Save(brawler, "sprites/outfit_brawler.png");

    Canvas knight = Head();  // a full helm with a dark visor slit
    knight.RoundRect(30, 24, 98, 92, 18, RGBA{0.7f, 0.72f, 0.78f, 1});
    knight.RoundRect(44, 54, 90, 62, 3, RGBA{0.15f, 0.15f, 0.2f, 1});
    Save(knight, "sprites/outfit_knight.png");

    Canvas ninja = Head();  // a mask across the eyes
    ninja.RoundRect(32, 52, 96, 68, 6, RGBA{0.1f, 0.1f, 0.12f, 1});
    Save(ninja, "sprites/outfit_ninja.png");

    Canvas titan = Head();  // a crown with a jewel
    titan.RoundRect(42, 18, 86, 34, 2, RGBA{1, 0.82f, 0.1f, 1});
    for (float x : {44.0f, 64.0f, 84.0f}) titan.Disc(x, 16, 6, RGBA{1, 0.82f, 0.1f, 1});
    titan.Disc(64, 26, 5, RGBA{0.9f, 0.1f, 0.3f, 1});
    Save(titan, "sprites/outfit_titan.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_shop_icons DATA_DIR\n");
        return 2;
    }
    gOut = argv[1];
    Outfits();
    return gFailures == 0 ? 0 : 1;
}
