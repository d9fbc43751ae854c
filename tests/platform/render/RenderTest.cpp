// Offscreen rendering read back pixel by pixel: where the camera puts things, draw order, debug lines,
// particles and screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Tween.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/PresentationFixture.h"

namespace rf::test {
namespace {

// Scenes are built, drawn offscreen with Draw(w, h) and checked through single pixels read by
// At(x, y), where y counts up from the bottom row. MakeCamera(5) shows 10 world units from bottom
// to top and world -z runs to the right, so in a 200x100 draw a point (y, z) lands on pixel (100 -
// 10z, 50 + 10y). A change to a component reaches the pixels only with the next Draw, so tests
// that alter something draw again before reading. The particle tests instead step time by hand
// with Simulate and count, except the last one, which runs whole frames.
class Render : public PresentationFixture {};

const Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// Both ends get the same colour, so a test that wants a gradient changes endColor afterwards. The
// width is in world units: 1 is 10 pixels in a 200x100 draw, 5 on each side of the centre line.
LineRenderer* AddLine(Scene& s, std::vector<Vec3> pts, Color c, float width) {
    auto* l = s.CreateObject("Line")->AddComponent<LineRenderer>();
    l->positions = std::move(pts);
    l->startColor = l->endColor = c;
    l->width = width;
    return l;
}

TEST_F(Render, RunsOnOpenGlOffscreen) {
    MakeCamera();
    Draw(64, 32);
    EXPECT_EQ(device->RendererName(), "opengl") << "offscreen OpenGL context expected on this machine";
}

TEST_F(Render, CameraMapsWorldMinusZToScreenRightAndYUp) {
    // 200x100 pixels, size 5: 10 pixels per world unit, the camera's position at the centre.
    MakeCamera(5);
    // z -2 and -4 become x 120 and 140, and y 2 becomes 70, so (130, 70) is the middle of the
    // line. A flipped horizontal axis would put it at x 70 and a flipped vertical one at y 30,
    // which are the two places checked for black.
    AddLine(scene(), {{0, 2, -2}, {0, 2, -4}}, {1, 0, 0, 1}, 1);
    Draw(200, 100);
    EXPECT_TRUE(Near(At(130, 70), kRed)) << "a line at z -2..-4, y 2 belongs right of and above the centre";
    EXPECT_TRUE(Near(At(70, 70), kBlack)) << "nothing at the mirrored place (+z)";
    EXPECT_TRUE(Near(At(130, 30), kBlack)) << "nothing below the centre";
    // Width 1 world unit = 10 px: covered 4 px from the centre line, not 7 px.
    EXPECT_TRUE(Near(At(130, 74), kRed));
    EXPECT_TRUE(Near(At(130, 77), kBlack));
}

TEST_F(Render, CameraPositionMovesTheView) {
    GameObject* cam = MakeCamera(5);
    cam->transform.SetPosition({-10, 0, -3});  // look at z = -3
    // Seen from z = -3 the line spans x 95 to 105, across the centre. With the camera left at the
    // origin it would lie at x 125 to 135 and miss the pixel read below.
    AddLine(scene(), {{0, 0, -2.5f}, {0, 0, -3.5f}}, {0, 1, 0, 1}, 1);
    Draw(200, 100);
    EXPECT_TRUE(Near(At(100, 50), kGreen));
    // z -4 is one unit to the right of the camera's -3, so x is 100 + 10 = 110.
    EXPECT_NEAR(cam->GetComponent<Camera>()->WorldToScreenPoint({0, 1, -4}).x, 110.0f, 1e-3f);
}

TEST_F(Render, LineJoinsAreRound) {
    // A right-angle bend: the outer corner of a round join is covered at radius, not at the square's corner.
    MakeCamera(5);
    // The bend is at pixel (80, 50) and the half width is 10 px. (72, 58) is 11.3 px from the
    // bend, outside the round join but inside a square corner reaching (70, 60); (74, 54) is 7.2
    // px away and covered. The end at (80, 30) has a cap of the same radius, so (80, 21), 9 px
    // below it, is covered too.
    AddLine(scene(), {{0, -2, 2}, {0, 0, 2}, {0, 0, -2}}, {1, 0, 0, 1}, 2);
    Draw(200, 100);
    EXPECT_TRUE(Near(At(80 - 8, 50 + 8), kBlack)) << "a square corner would cover this";
    EXPECT_TRUE(Near(At(80 - 6, 50 + 4), kRed)) << "inside the round join";
    EXPECT_TRUE(Near(At(80, 50 - 20 - 9), kRed)) << "round cap beyond the last point";
}

TEST_F(Render, OutlinedLinesShareOneEdgeUnderEveryFill) {
    // White lines on a white sky: only the outline shows where they are. 10 px per unit, width 1.
    MakeCamera(5, {1, 1, 1, 1});
    auto* a = AddLine(scene(), {{0, 0, 4}, {0, 0, -4}}, {1, 1, 1, 1}, 1);
    auto* b = AddLine(scene(), {{0, 3, 0}, {0, -3, 0}}, {1, 1, 1, 1}, 1);
    Draw(200, 100);
    EXPECT_TRUE(Near(At(130, 56), {255, 255, 255, 255})) << "no outline: the line vanishes";
    // Both lines get the same order, so neither is simply drawn over the other. The fill reaches 5
    // px from the centre line and the outline adds 3: y 56 is in the edge and y 60, 10 px out, is
    // past it. At the crossing, an edge drawn together with its own line would cut through the
    // other's fill; white there means the edges lie under both fills.
    for (LineRenderer* l : {a, b}) {
        l->outlineWidth = 0.3f;
        l->sortingOrder = 1;
    }
    Draw(200, 100);
    EXPECT_TRUE(Near(At(130, 50), {255, 255, 255, 255})) << "the fill";
    EXPECT_TRUE(Near(At(130, 56), kBlack, 30)) << "the edge just outside the fill";
    EXPECT_TRUE(Near(At(130, 60), {255, 255, 255, 255})) << "nothing beyond the edge";
    EXPECT_TRUE(Near(At(100, 50), {255, 255, 255, 255})) << "where the lines cross, no edge cuts through a fill";
    // The outline has to fade with the line's own alpha; drawn at full strength it would leave a
    // black frame around an invisible line.
    a->startColor.a = a->endColor.a = 0;
    b->startColor.a = b->endColor.a = 0;
    Draw(200, 100);
    EXPECT_TRUE(Near(At(130, 56), {255, 255, 255, 255})) << "a faded-out line leaves no edge";
}

TEST_F(Render, LineColourRunsFromStartToEnd) {
    MakeCamera(5);
    auto* l = AddLine(scene(), {{0, 0, 4}, {0, 0, -4}}, {1, 0, 0, 1}, 1);
    l->endColor = {0, 0, 1, 1};
    Draw(200, 100);
    // The line runs from x 60 to 140, so these pixels sit 5% and 95% along it, where an even blend
    // gives about 242 of one colour and 13 of the other.
    Pixel left = At(64, 50), right = At(136, 50);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
}

TEST_F(Render, LocalLinePointsFollowTheTransform) {
    MakeCamera(5);
    auto* l = AddLine(scene(), {{0, 0, 0}, {0, 0, -1}}, {0, 1, 0, 1}, 1);
    l->useWorldSpace = false;
    // The local points become z -5 to -6 at y -2, which is x 150 to 160 on row 30. Taken as world
    // points they would start at the centre pixel, so that pixel must stay black.
    l->transform().SetPosition({0, -2, -5});
    Draw(200, 100);
    EXPECT_TRUE(Near(At(155, 30), kGreen));
    EXPECT_TRUE(Near(At(100, 50), kBlack));
}

struct SortCase {
    const char* name;
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;
};

class SortOrder : public Render, public ::testing::WithParamInterface<SortCase> {};

// Both sprites are 40 px squares centred on the same pixel, so the colour at (50, 50) names the
// winner: A is red, B is blue.
TEST_P(SortOrder, DecidesWhichSpriteIsOnTop) {
    const SortCase& c = GetParam();
    MakeCamera(5);
    auto make = [&](const char* layer, int order, Color col) {
        auto* s = scene().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        s->color = col;
        s->size = {4, 4};
        s->sortingLayerName = layer;
        s->sortingOrder = order;
    };
    // The one expected on top is created first, so creation order cannot be what decides.
    if (c.aOnTop) {
        make(c.layerA, c.orderA, {1, 0, 0, 1});
        make(c.layerB, c.orderB, {0, 0, 1, 1});
    } else {
        make(c.layerB, c.orderB, {0, 0, 1, 1});
        make(c.layerA, c.orderA, {1, 0, 0, 1});
    }
    Draw(100, 100);
    EXPECT_TRUE(Near(At(50, 50), c.aOnTop ? kRed : kBlue)) << c.name;
}

// Test names may hold only letters, digits and underscores, so the readable case name goes into
// the failure message instead. The index keeps names apart when layerA repeats: Default0,
// Default1, Top2, Default3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrder,
    ::testing::Values(SortCase{"higher order wins", "Default", 2, "Default", 1, true},
                      SortCase{"lower order loses", "Default", -1, "Default", 0, false},
                      SortCase{"Top layer beats any Default order", "Top", 0, "Default", 50, true},
                      SortCase{"Default under Top", "Default", 9, "Top", -9, false}),
    [](const auto& info) { return std::string(info.param.layerA) + std::to_string(info.index); });

TEST_F(Render, SpriteSizeAndMirrorByNegativeScale) {
    MakeCamera(5);
    // A picture that is red on its left half and blue on its right half.
    std::vector<uint8_t> px(4 * 1 * 4);
    // Only red, blue and alpha are written; green keeps the vector's zero.
    for (int x = 0; x < 4; ++x) {
        px[x * 4 + 0] = x < 2 ? 255 : 0;
        px[x * 4 + 2] = x < 2 ? 0 : 255;
        px[x * 4 + 3] = 255;
    }
    auto pic = std::make_shared<Sprite>(4, 1, px, "halves");
    auto* s = scene().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    s->sprite = pic;
    // The size sets the world extent whatever the picture's own 4x1 shape: 60 by 20 px, x 70 to
    // 130 and y 40 to 60. x 75 and 125 lie well inside the two halves, away from the blend where
    // they meet.
    s->size = {6, 2};
    Draw(200, 100);
    EXPECT_TRUE(Near(At(75, 50), kRed, 40));
    EXPECT_TRUE(Near(At(125, 50), kBlue, 40));
    EXPECT_TRUE(Near(At(100, 65), kBlack)) << "2 world units tall is 20 px";
    s->transform().SetLocalScale({-1, 1, 1});
    Draw(200, 100);
    EXPECT_TRUE(Near(At(75, 50), kBlue, 40)) << "negative x scale mirrors";
    EXPECT_TRUE(Near(At(125, 50), kRed, 40));
}

TEST_F(Render, AlphaGroupFadesWorldRenderers) {
    MakeCamera(5);
    GameObject* parent = scene().CreateObject("Group");
    // The group sits on the parent and the renderer on the child, so the fade has to come down the
    // hierarchy. White at half alpha over the black background gives 255 * 0.5, about 128.
    parent->AddComponent<AlphaGroup>()->alpha = 0.5f;
    GameObject* child = scene().CreateObject("Sprite", &parent->transform);
    child->AddComponent<SpriteRenderer>()->size = {4, 4};
    Draw(100, 100);
    Pixel p = At(50, 50);
    EXPECT_NEAR(p.r, 128, 6);
}

TEST_F(Render, DebugLinesDrawOnTopOnlyWhenOn) {
    MakeCamera(5);
    auto* s = scene().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    s->size = {8, 8};
    s->sortingLayerName = "Top";
    s->sortingOrder = 100;
    s->color = {0, 0, 1, 1};
    // The source is set before the first Draw, so only the debugDraw switch can explain that
    // draw's lack of a line. At 0.4 units the line is 4 px thick, rows 48 to 52, and row 60 keeps
    // the sprite's blue.
    render.debugLineSource = [](std::vector<DebugLine>& out) {
        out.push_back({{0, 0, 3}, {0, 0, -3}, {0, 1, 0, 1}});
    };
    render.debugLineWidth = 0.4f;
    Draw(100, 100);
    EXPECT_TRUE(Near(At(50, 50), kBlue)) << "debug drawing is off by default";
    render.debugDraw = true;
    Draw(100, 100);
    EXPECT_TRUE(Near(At(50, 50), kGreen));
    EXPECT_TRUE(Near(At(50, 60), kBlue));
}

TEST_F(Render, BackgroundSpriteCoversTheScreenBehindTheWorld) {
    MakeCamera(5, {0, 0, 0, 1});
    auto* bg = scene().CreateObject("Background")->AddComponent<BackgroundSprite>();
    bg->color = {0, 1, 0, 1};
    auto* s = scene().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    // A 160x90 draw has 9 px per unit, so the sprite is 18 px wide at the centre and leaves the
    // corners to the background.
    s->size = {2, 2};
    s->color = {1, 0, 0, 1};
    s->sortingOrder = -100;
    Draw(160, 90);
    EXPECT_TRUE(Near(At(1, 1), kGreen));
    EXPECT_TRUE(Near(At(158, 88), kGreen));
    EXPECT_TRUE(Near(At(80, 45), kRed)) << "the world draws over the background whatever its order";
}

TEST_F(Render, ScreenshotIsAReadablePngOfTheFrame) {
    MakeCamera(5, {0, 0, 1, 1});
    AddLine(scene(), {{0, 0, 1}, {0, 0, -1}}, {1, 0, 0, 1}, 1);
    Draw(120, 80);
    std::string path = (std::filesystem::temp_directory_path() / "rf_render_shot.png").string();
    ASSERT_TRUE(device->SavePng(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto pic = Sprite::FromPng(bytes.str(), path);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), 120);
    EXPECT_EQ(pic->Height(), 80);
    // Four bytes per pixel, row after row: row 40, column 60 of a 120-wide picture starts at byte
    // (40 * 120 + 60) * 4 = 19440. Offset 0 is red and offset 2 is blue.
    const uint8_t* centre = pic->Pixels().data() + (40 * 120 + 60) * 4;
    EXPECT_GT(centre[0], 240);
    EXPECT_LT(centre[2], 20);
    EXPECT_GT(pic->Pixels()[2], 240) << "top-left corner shows the background colour";
    std::filesystem::remove(path);
}

TEST_F(Render, BrokenPngIsRefusedWithADiagnostic) {
    EXPECT_FALSE(Sprite::FromPng("not a png", "sprites/broken.png"));
    EXPECT_FALSE(runtime->assets().Load<Sprite>("sprites/missing.png"));
    // A good picture must still load after the two failures.
    EXPECT_TRUE(runtime->assets().Load<Sprite>("sprites/head.png"));
}

// ---- particles -----------------------------------------------------------------------------------

ParticleSystem* MakeParticles(Scene& s, Transform* parent = nullptr) {
    auto* p = s.CreateObject("Effect", parent)->AddComponent<ParticleSystem>();
    // A one second life and a one second cycle keep the particle counts easy to work out by hand.
    p->startLifetime = 1;
    p->duration = 1;
    return p;
}

TEST_F(Render, ParticleBurstsRateAndLifetime) {
    ParticleSystem* p = MakeParticles(scene());
    p->bursts = {{0, 10}, {0.5f, 5}};
    p->rateOverTime = 20;
    p->Play();
    // The burst at time 0 gives 10 and the rate gives 20 * 0.25 = 5. These 15 age from the end of
    // this step, so at t = 1.05 they are 0.8 s old and still counted in the 35; the step after
    // that takes them to 1.05 s.
    p->Simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 10 + 5);
    p->Simulate(0.5f);  // t = 0.75: second burst and 15 more from the rate
    EXPECT_EQ(p->particleCount(), 10 + 5 + 5 + 10);
    p->Simulate(0.3f);  // the rate adds 5 up to the cycle's end
    EXPECT_FALSE(p->isPlaying()) << "a cycle that does not loop ends emission";
    EXPECT_EQ(p->particleCount(), 35);
    p->Simulate(0.25f);  // the 15 of the first step are now past their 1 s
    EXPECT_EQ(p->particleCount(), 20);
    // The remaining 20 were at most 0.55 s old, so one more second ends them all. With emission
    // over too, IsAlive turns false.
    p->Simulate(1.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(Render, LoopingParticlesRepeatTheirBursts) {
    ParticleSystem* p = MakeParticles(scene());
    p->looping = true;
    p->startLifetime = 10;
    p->bursts = {{0, 4}};
    p->Play();
    // 2.5 s contains the cycle starts at 0, 1 and 2, giving 3 * 4 = 12, and the 10 s life keeps
    // them all. Stopping in mid-cycle keeps rounding in the 0.1 steps from shifting a burst across
    // the end.
    for (int i = 0; i < 25; ++i) p->Simulate(0.1f);  // into the third cycle
    EXPECT_EQ(p->particleCount(), 12);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(Render, StopKeepsParticlesRestartClearsAndChildrenFollow) {
    ParticleSystem* p = MakeParticles(scene());
    ParticleSystem* child = MakeParticles(scene(), &p->transform());
    p->bursts = child->bursts = {{0, 3}};
    p->Play();
    EXPECT_TRUE(child->isPlaying()) << "children play with their parent";
    p->Simulate(0.1f);
    child->Simulate(0.1f);
    p->Stop();
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(p->particleCount(), 3) << "stopping lets live particles finish";
    // The count is zero right after the restart although a burst is due at time 0: bursts come out
    // in Simulate, not in Restart.
    p->Restart();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying() && child->isPlaying());
}

TEST_F(Render, ParticlesFallWithGravityAndColourOverLife) {
    MakeCamera(5);
    ParticleSystem* p = MakeParticles(scene());
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->startSize = 2;
    p->startColor = {1, 0, 0, 1};
    // At 0.5 s the particle is halfway through its life and must still be pure red, so a white
    // endColor leaves startColor as it is; a blend towards white would show pink. The 2 unit size
    // is a 10 px radius around y 36.5, which ends short of row 55.
    p->endColor = {1, 1, 1, 1};
    p->Emit(1);
    for (int i = 0; i < 10; ++i) p->Simulate(0.05f);  // falls 9.81 * 0.05^2 * 55 = 1.35 units: 13.5 px
    Draw(200, 100);
    EXPECT_TRUE(Near(At(100, 37), kRed));
    EXPECT_TRUE(Near(At(100, 55), kBlack)) << "nothing left where it started";
}

TEST_F(Render, SpentParticlesLeaveTheOthersWhereTheyWere) {
    // Three batches at three places; the middle one, emitted between the others, dies first, and the
    // later ones close up over it without moving.
    MakeCamera(5);
    ParticleSystem* p = MakeParticles(scene());
    p->startSpeed = 0;
    p->startSize = 1;
    p->startColor = {1, 0, 0, 1};
    p->endColor = {1, 1, 1, 1};
    const float lives[3] = {1, 0.1f, 1};
    const float depth[3] = {6, 0, -6};  // screen x 40, 100, 160
    // Position and lifetime are read when a batch is emitted: moving the transform or changing
    // startLifetime afterwards must not touch particles already out.
    for (int i = 0; i < 3; ++i) {
        p->transform().SetPosition({0, 0, depth[i]});
        p->startLifetime = lives[i];
        p->Emit(3);
    }
    p->Simulate(0.2f);
    EXPECT_EQ(p->particleCount(), 6);
    Draw(200, 100);
    EXPECT_TRUE(Near(At(40, 50), kRed));
    EXPECT_TRUE(Near(At(100, 50), kBlack));
    EXPECT_TRUE(Near(At(160, 50), kRed));
    // The two remaining batches reach 1.05 s, past their life of 1.
    p->Simulate(0.85f);
    EXPECT_EQ(p->particleCount(), 0);
}

namespace {
// Does nothing; its presence alone makes the object more than a particle effect.
struct Marker : Component {};
}  // namespace

TEST_F(Render, AnEffectLetGoGoesOnceEverythingOnItHasFinished) {
    // Emission ends at 0.1 s and the sparks live 0.3 s more. The returned Ref turns false once the
    // object is destroyed, so it can be tested safely after the frames have run, where a plain
    // pointer would dangle.
    auto letGo = [&](ParticleSystem* p) {
        p->bursts = {{0, 3}};
        p->duration = 0.1f;
        p->startLifetime = 0.3f;
        p->Play();
        p->DestroyWhenDone();
        return Ref<GameObject>(&p->gameObject());
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0f / 60.0f);
    };
    Ref<GameObject> lone = letGo(MakeParticles(scene()));
    // Something else on the object: its owner decides.
    ParticleSystem* marked = MakeParticles(scene());
    marked->gameObject().AddComponent<Marker>();
    Ref<GameObject> withMarker = letGo(marked);
    // A looping system below keeps the whole effect until it is stopped and its particles are out.
    ParticleSystem* parent = MakeParticles(scene());
    ParticleSystem* child = MakeParticles(scene(), &parent->transform());
    child->looping = true;
    child->rateOverTime = 30;
    // Play reaches the child too, so the child loops with the 1 s lifetime from MakeParticles
    // while only the parent gets the short timings.
    Ref<GameObject> family = letGo(parent);

    frames(12);  // 0.2 s: sparks still flying
    EXPECT_TRUE(lone);
    EXPECT_TRUE(family);
    frames(12);  // 0.4 s: all out
    EXPECT_FALSE(lone);
    EXPECT_TRUE(withMarker);
    EXPECT_TRUE(family) << "its child still plays";
    child->Stop();
    frames(70);  // the child's last particles live 1 s
    EXPECT_FALSE(family);
    EXPECT_TRUE(withMarker);
}

}  // namespace
}  // namespace rf::test
