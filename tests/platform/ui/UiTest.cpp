// The UI toolkit: layout at several screen sizes, images and fills read back from the offscreen
// renderer, text measuring, grids, alpha fades, pointer routing with several fingers, and data loading.
#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/PresentationFixture.h"

namespace rf::test {
namespace {

// Canvases and rectangles are built in code, then checked either as screen bounds in pixels or
// through colours read back after a Draw. A rectangle's place comes from its anchors in the
// parent, its pivot, size and position, multiplied by the canvas scale and by the scales above it;
// screen y runs upwards. Where the canvas reference equals the screen size, one canvas unit is one
// pixel and the expected numbers can be read straight off the layout. The pointer tests extend
// this with a fixed stick and button and feed a PointerRouter by hand, one event at a time, keyed
// by finger id. The last test builds the same controls from JSON.
class Ui : public PresentationFixture {
  protected:
    GameObject* MakeCanvas(Vec2 reference = {1920, 1080}) {
        GameObject* o = scene().CreateObject("Canvas");
        o->AddComponent<Canvas>()->referenceResolution = reference;
        return o;
    }
    // Equal anchors pin the rectangle to one point of the parent and size is its whole size;
    // anchors that differ stretch it, and size is then added to the stretched span, so {0, 0}
    // fills it exactly. The pivot is the point of the rectangle that pos places relative to the
    // anchor.
    GameObject* MakeRect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos,
                         const char* name = "Rect") {
        GameObject* o = scene().CreateObject(name, &parent->transform);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return o;
    }
    // lo is the bottom-left corner and hi the top-right, in screen pixels. Half a pixel of slack
    // absorbs rounding from fractional scales such as 0.5333.
    static void ExpectBounds(const RectLayout& l, Vec2 lo, Vec2 hi, const std::string& what) {
        Vec2 a, b;
        l.ScreenBounds(a, b);
        EXPECT_NEAR(a.x, lo.x, 0.5f) << what;
        EXPECT_NEAR(a.y, lo.y, 0.5f) << what;
        EXPECT_NEAR(b.x, hi.x, 0.5f) << what;
        EXPECT_NEAR(b.y, hi.y, 0.5f) << what;
    }
};

struct ScreenCase {
    const char* name;
    int w, h;
    float scale;  // screen pixels per canvas unit
};

class Layout : public Ui, public ::testing::WithParamInterface<ScreenCase> {};

// The expected scale is the smaller of width / 1920 and height / 1080, which is what keeps the
// whole reference area on screen. 2400x1080 gives 1.25 and 1, so 1; 1024x768 gives 0.533 and
// 0.711, so 0.533.
TEST_P(Layout, CornersFollowEdgesAndTheReferenceAreaStaysVisible) {
    const ScreenCase& c = GetParam();
    Screen::Set(c.w, c.h);
    GameObject* canvas = MakeCanvas();
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(c.w, c.h), c.scale, 1e-3f);
    // A 200x100 button 40 units in from the bottom-right corner.
    GameObject* corner = MakeRect(canvas, {1, 0}, {1, 0}, {1, 0}, {200, 100}, {-40, 40});
    float k = c.scale;
    ExpectBounds(RectTransform::Of(*corner), {c.w - 240 * k, 40 * k}, {c.w - 40 * k, 140 * k}, c.name);
    // A centred panel of the whole reference size is never clipped.
    GameObject* panel = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080}, {0, 0});
    Vec2 lo, hi;
    RectTransform::Of(*panel).ScreenBounds(lo, hi);
    EXPECT_GE(lo.x, -0.5f) << c.name;
    EXPECT_GE(lo.y, -0.5f) << c.name;
    EXPECT_LE(hi.x, c.w + 0.5f) << c.name;
    EXPECT_LE(hi.y, c.h + 0.5f) << c.name;
    // A stretched top bar spans the width whatever the aspect.
    GameObject* bar = MakeRect(canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0});
    ExpectBounds(RectTransform::Of(*bar), {0, c.h - 100 * k},
                 {static_cast<float>(c.w), static_cast<float>(c.h)}, c.name);
}

// The readable names hold colons and spaces, which a test name may not, so the index names the
// test and the text goes into the failure messages.
INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(ScreenCase{"16:9 at reference", 1920, 1080, 1.0f},
                                           ScreenCase{"16:9 small phone", 1280, 720, 0.6666667f},
                                           ScreenCase{"20:9 phone", 2400, 1080, 1.0f},
                                           ScreenCase{"4:3 tablet", 1024, 768, 0.5333333f}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Ui, ScaleAndNestingComposeAndScreenPointsConvertToLocalPoints) {
    Screen::Set(1920, 1080);
    GameObject* canvas = MakeCanvas();
    GameObject* parent = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {100, 0});
    parent->transform.SetLocalScale({2, 2, 1});
    // The child starts 10 units in from the parent's corner, at local -190, and ends 50 further at
    // -140. The parent's scale of 2 turns these into 380 and 280 px left of and below its pivot.
    GameObject* child = MakeRect(parent, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10});
    // Parent pivot at screen (1060, 540); child's corner anchor is the parent's bottom-left (-200, -200)
    // local.
    ExpectBounds(RectTransform::Of(*child), {1060 - 380, 540 - 380}, {1060 - 280, 540 - 280}, "child");
    Vec2 local;
    auto* rt = parent->GetComponent<RectTransform>();
    // The screen point is 50 px right of and 20 px below the pivot; undoing the scale of 2 gives
    // (25, -10).
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({1060 + 50, 540 - 20}, nullptr, local));
    EXPECT_NEAR(local.x, 25, 1e-3f);
    EXPECT_NEAR(local.y, -10, 1e-3f);
    // With a zero x scale every local x lands on the same screen column, so there is no way back
    // from screen to local. The call has to report that rather than divide by zero.
    parent->transform.SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({1060, 540}, nullptr, local))
        << "a rectangle scaled to nothing has no local points";
    GameObject* loose = scene().CreateObject("NotUi");
    // No canvas stands above this object, so there is no layout to convert with.
    EXPECT_FALSE(loose->AddComponent<RectTransform>()->ScreenPointToLocalPoint({0, 0}, nullptr, local));
}

TEST_F(Ui, FillAmountHalfColoursHalfTheImage) {
    MakeCamera(5);
    GameObject* canvas = MakeCanvas({200, 100});
    GameObject* bar = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* img = bar->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    img->type = ImageType::Filled;
    // The bar fills the 200 px screen, so half of it ends at x 100; the pixels at 98 and 102 pin
    // that edge to within a few pixels.
    img->fillAmount = 0.5f;
    Draw(200, 100);
    EXPECT_TRUE(Near(At(20, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(98, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(102, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(180, 50), {0, 0, 0, 255}));
    img->fillOrigin = FillOrigin::Right;
    // A quarter measured from the right covers x 150 to 200: 140 stays black and 160 is red.
    img->fillAmount = 0.25f;
    Draw(200, 100);
    EXPECT_TRUE(Near(At(140, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(160, 50), {255, 0, 0, 255}));
    // At zero not even a sliver may remain at the origin side, hence the check of the very last
    // column.
    img->fillAmount = 0;
    Draw(200, 100);
    EXPECT_TRUE(Near(At(199, 50), {0, 0, 0, 255}));
}

TEST_F(Ui, LaterSiblingsDrawOnTopAndAlphaGroupsFadeSubtrees) {
    MakeCamera(5);
    GameObject* canvas = MakeCanvas({100, 100});
    GameObject* back = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back->AddComponent<Image>()->color = {0, 0, 1, 1};
    GameObject* front = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0});
    front->AddComponent<Image>()->color = {1, 0, 0, 1};
    Draw(100, 100);
    EXPECT_TRUE(Near(At(50, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255, 255}));
    // A fade on the front object reaches its child too.
    GameObject* dot = MakeRect(front, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    dot->AddComponent<Image>()->color = {0, 1, 0, 1};
    auto* fade = front->AddComponent<TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    // Applies the tween's end value, alpha 0, at once, so no frames need to run.
    fade->SetFactor(1);
    Draw(100, 100);
    EXPECT_TRUE(Near(At(50, 50), {0, 0, 255, 255})) << "the faded subtree shows nothing";
}

TEST_F(Ui, SlicedImageKeepsItsBorder) {
    MakeCamera(5);
    GameObject* canvas = MakeCanvas({200, 100});
    // 32x32 picture: an 8-pixel red border around a blue middle.
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Columns and rows 0 to 7 and 24 to 31 form the border, 8 pixels on each side.
            bool edge = x < 8 || y < 8 || x > 23 || y > 23;
            uint8_t* p = &px[(y * 32 + x) * 4];
            p[0] = edge ? 255 : 0;
            p[2] = edge ? 0 : 255;
            p[3] = 255;
        }
    GameObject* panel = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* img = panel->AddComponent<Image>();
    img->sprite = std::make_shared<Sprite>(32, 32, px, "frame");
    img->type = ImageType::Sliced;
    // The canvas scale is 1, so the border should be 8 px wide on screen. Plain stretching would
    // widen it to 200 * 8 / 32 = 50 px and colour x 20 red.
    img->border = 8;
    Draw(200, 100);
    EXPECT_TRUE(Near(At(3, 50), {255, 0, 0, 255}, 40));
    EXPECT_TRUE(Near(At(20, 50), {0, 0, 255, 255}, 40))
        << "the border stays 8 units wide, not a quarter of the width";
}

TEST_F(Ui, TextMeasuresWrapsAndRenders) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->fontSize = 30;
    t->text = "";
    EXPECT_EQ(t->Measure().x, 0);
    t->text = "Hello";
    Vec2 hello = t->Measure();
    t->text = "Hello Hello";
    Vec2 twice = t->Measure();
    EXPECT_GT(hello.x, 40);
    // More than double, because the space between the words has a width too.
    EXPECT_GT(twice.x, hello.x * 2);
    EXPECT_NEAR(twice.y, hello.y, 0.5f) << "one line";
    t->fontSize = 60;
    EXPECT_NEAR(t->Measure().x, twice.x * 2, twice.x * 0.1f) << "width follows the size";
    // hello and twice were measured at size 30, so the size has to go back before the wrapped text
    // is compared with them.
    t->fontSize = 30;
    // The limit has room for one word but not for a space and a second word, so the text must
    // break at the space.
    Vec2 wrapped = t->Measure(hello.x + 5);
    EXPECT_LE(wrapped.x, hello.x + 5);
    EXPECT_GT(wrapped.y, twice.y * 1.8f) << "two lines";
    t->text = "line one\nline two\nline three";
    EXPECT_GT(t->Measure().y, hello.y * 2.8f);

    MakeCamera(5);
    t->text = "Hi";
    t->color = {1, 1, 0, 1};
    t->fontSize = 80;
    Draw(1920, 1080);
    ASSERT_TRUE(t->Rendered());
    int lit = 0;
    // A 120x120 px window around the screen centre, where the label's rectangle is centred.
    // Counting pixels close to the text colour avoids relying on exact glyph shapes.
    for (int y = 480; y < 600; ++y)
        for (int x = 900; x < 1020; ++x)
            if (Near(At(x, y), {255, 255, 0, 255}, 30)) ++lit;
    EXPECT_GT(lit, 300) << "glyphs drawn in the label's colour at the centre";
}

// The first case has neither outline nor shadow and is expected to fail the contrast check, which
// proves that the check can tell good from bad. The other cases have an outline and must pass.
struct EdgeCase {
    const char* name;
    Color background;
    float outline;
    Vec2 shadow;
};

// GoogleTest calls this to print the parameter; without it, it would dump the struct's raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class TextEdge : public Ui, public ::testing::WithParamInterface<EdgeCase> {};

// Where a glyph meets what lies beside it, the two differ by at least the readable ratio: the pixels
// that touch the glyph's solid core from outside are edge (or shadow), not sky.
TEST_P(TextEdge, LightTextReadsOnAnyBackground) {
    const EdgeCase& c = GetParam();
    MakeCamera(5, c.background);
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->text = "Fight! x3";
    t->fontSize = 72;
    t->outlineWidth = c.outline;
    t->shadowOffset = c.shadow;
    t->shadowColor = {0, 0, 0, 1};
    Draw(1280, 720);
    const Sprite* glyphs = t->Rendered();
    ASSERT_TRUE(glyphs);
    int w = glyphs->Width(), h = glyphs->Height();
    // Reads the alpha byte of the glyph picture. Neighbours of border pixels can lie outside it,
    // so those count as empty instead of reading out of range.
    auto coverage = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return static_cast<int>(glyphs->Pixels()[(static_cast<size_t>(y) * w + x) * 4 + 3]);
    };
    Vec2 at = t->RenderedAt();
    // Maps a glyph picture pixel to the screen, one to one. The picture's rows run from the top
    // down and At counts from the bottom, so the row is flipped: picture row h - 1 lands on
    // RenderedAt's own row.
    auto screen = [&](int x, int y) { return At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + h - 1 - y); };
    int pairs = 0, weak = 0;
    // Starts at the highest ratio on the usual contrast scale, black against white, so that any
    // measured pair can lower it.
    double worst = 21;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pair is an empty pixel next to a fully solid one. Partly covered pixels count as
            // neither, since their blended colour would say nothing about the edge itself.
            if (coverage(x, y) != 0) continue;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                if (coverage(x + dx[i], y + dy[i]) != 255) continue;
                double ratio = Contrast(screen(x, y), screen(x + dx[i], y + dy[i]));
                ++pairs;
                worst = std::min(worst, ratio);
                if (ratio < 4.5) ++weak;
                // One solid neighbour is enough; without this, an empty pixel in a corner would be
                // counted several times.
                break;
            }
        }
    // Without enough pairs, a label that drew nothing would pass the outlined cases with no weak
    // pixel found.
    ASSERT_GT(pairs, 100) << c.name;
    bool edged = c.outline > 0;
    if (edged)
        EXPECT_EQ(weak, 0) << c.name << ": worst ratio " << worst << " over " << pairs << " edge pixels";
    else
        EXPECT_GT(weak, pairs / 2) << c.name << ": a bare label on a pale sky is unreadable, so this check can fail";
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, TextEdge,
    ::testing::Values(EdgeCase{"bare white on white", {1, 1, 1, 1}, 0, {0, 0}},
                      EdgeCase{"outlined on white", {1, 1, 1, 1}, 3, {0, 0}},
                      EdgeCase{"outlined on pale sky", {0.85f, 0.95f, 1, 1}, 3, {0, 0}},
                      EdgeCase{"outlined on snow with a shadow", {0.94f, 0.96f, 0.98f, 1}, 2, {3, -3}},
                      EdgeCase{"thin outline at a small scale", {0.99f, 0.89f, 0.7f, 1}, 1, {0, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Ui, TextEdgeFadesWithTheLabelAndFollowsItsChanges) {
    MakeCamera(5, {1, 1, 1, 1});
    GameObject* canvas = MakeCanvas();
    GameObject* o = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->text = "+25";
    t->fontSize = 90;
    t->outlineWidth = 4;
    Draw(1920, 1080);
    ASSERT_TRUE(t->RenderedOutline());
    EXPECT_EQ(t->RenderedOutline()->Width(), t->Rendered()->Width());
    // Text and background are both white, so the outline is the only dark thing in the window and
    // the lowest red value measures its strength.
    auto darkest = [&] {
        int best = 255;
        for (int y = 440; y < 640; ++y)
            for (int x = 700; x < 1220; ++x) best = std::min(best, At(x, y).r);
        return best;
    };
    EXPECT_LT(darkest(), 40) << "the edge is drawn";
    // A black edge at half alpha over white gives about 128. An edge that ignored the label's
    // alpha would stay near 0, and one faded twice would come out near 191; both fall outside the
    // range.
    t->color.a = 0.5f;
    Draw(1920, 1080);
    int half = darkest();
    EXPECT_GT(half, 100) << "a half-faded label has a half-faded edge";
    EXPECT_LT(half, 160);
    t->color.a = 0;
    Draw(1920, 1080);
    EXPECT_GT(darkest(), 245) << "a faded-out label leaves no edge behind";
    // Full alpha comes back together with the zero outline width, so it is the width, not the
    // fade, that takes the outline picture away.
    t->color.a = 1;
    t->outlineWidth = 0;
    Draw(1920, 1080);
    EXPECT_FALSE(t->RenderedOutline()) << "taking the outline off re-renders without it";
}

TEST_F(Ui, GridLaysOutShownChildrenOnly) {
    Screen::Set(1920, 1080);
    GameObject* canvas = MakeCanvas();
    GameObject* holder = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {340, 400}, {0, 0});
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};
    grid->paddingLeft = 10;
    grid->paddingTop = 5;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect(holder, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 0}));
    cells[1]->SetActive(false);
    grid->Layout();
    // Inner width 330 takes two 100-wide columns with a 20 gap; three would need 340.
    auto topLeftOf = [](GameObject* o) {
        Vec2 lo, hi;
        RectTransform::Of(*o).ScreenBounds(lo, hi);
        return Vec2{lo.x, hi.y};
    };
    // The holder's top-left corner is at (960 - 170, 540 + 200) = (790, 740), and the padding
    // moves the first cell to (800, 735). Columns step by 100 + 20 and rows by 50 + 10, downwards
    // as y falls.
    Vec2 origin{960 - 170 + 10, 540 + 200 - 5};
    auto expectAt = [&](GameObject* o, int col, int row, const char* what) {
        Vec2 p = topLeftOf(o);
        EXPECT_NEAR(p.x, origin.x + col * 120, 0.5f) << what;
        EXPECT_NEAR(p.y, origin.y - row * 60, 0.5f) << what;
    };
    expectAt(cells[0], 0, 0, "first");
    expectAt(cells[2], 1, 0, "third takes the hidden one's place");
    expectAt(cells[3], 0, 1, "fourth");
    expectAt(cells[4], 1, 1, "fifth");
    // The cells were made 1x1, so the grid sets their size as well as their place.
    EXPECT_EQ(cells[0]->GetComponent<RectTransform>()->sizeDelta, (Vec2{100, 50}));
    grid->constraint = GridConstraint::FixedColumnCount;
    // The fixed count wins over the width: the four shown cells share one row, and the last starts
    // at x 1160, past the holder's right edge at 1130.
    grid->constraintCount = 4;
    grid->Layout();
    expectAt(cells[4], 3, 0, "four columns when asked");
}

// ---- pointers ------------------------------------------------------------------------------------

/// A control that records what it is sent, like the on-screen stick.
class Recorder : public Component, public IPointerHandler {
  public:
    // Phase and finger id in order of arrival, so a test can compare the whole sequence and notice
    // a stray event from another finger.
    std::vector<std::pair<PointerPhase, int>> seen;
    void OnPointerDown(const PointerEvent& e) override { seen.push_back({PointerPhase::Down, e.pointerId}); }
    void OnDrag(const PointerEvent& e) override { seen.push_back({PointerPhase::Move, e.pointerId}); }
    void OnPointerUp(const PointerEvent& e) override { seen.push_back({PointerPhase::Up, e.pointerId}); }
};

PointerEvent Ev(int id, PointerPhase phase, Vec2 p) {
    PointerEvent e;
    e.pointerId = id;
    e.phase = phase;
    e.position = p;
    return e;
}

class Pointers : public Ui {
  protected:
    // The stick covers x and y 0 to 600. The button spans x 1670 to 1870 and y 50 to 250, so
    // onButton, (1770, 150), is its centre. The base SetUp is called first because this override
    // replaces it and scene() is used right after.
    void SetUp() override {
        Ui::SetUp();
        Screen::Set(1920, 1080);
        GameObject* canvas = MakeCanvas();
        stickArea = MakeRect(canvas, {0, 0}, {0, 0}, {0, 0}, {600, 600}, {0, 0}, "Stick");
        stickArea->AddComponent<Image>();
        stick = stickArea->AddComponent<Recorder>();
        GameObject* b = MakeRect(canvas, {1, 0}, {1, 0}, {1, 0}, {200, 200}, {-50, 50}, "Attack");
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        button->onClick.Add(this, [this] { ++clicks; });
        GameObject* icon = MakeRect(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, "Icon");
        // The icon covers the button's centre, so taps at onButton reach the button only if hits
        // pass through graphics that are not targets.
        icon->AddComponent<Image>()->raycastTarget = false;
    }
    GameObject* stickArea = nullptr;
    Recorder* stick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    PointerRouter router;
    const Vec2 onButton{1920 - 150, 150};
};

TEST_F(Pointers, TwoFingersDriveTwoControlsAtOnce) {
    router.Handle(scene(), Ev(1, PointerPhase::Down, {200, 200}));
    router.Handle(scene(), Ev(2, PointerPhase::Down, onButton));
    EXPECT_TRUE(button->IsPressed());
    router.Handle(scene(), Ev(1, PointerPhase::Move, {300, 250}));
    // A finger belongs to the control it went down on until it lifts. Over the button this move
    // still goes to the stick, and it leaves finger 2's press alone, as the single click below
    // shows.
    router.Handle(scene(), Ev(1, PointerPhase::Move, onButton + Vec2{10, 0}));  // the stick keeps its finger
    router.Handle(scene(), Ev(2, PointerPhase::Up, onButton));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    router.Handle(scene(), Ev(1, PointerPhase::Up, {900, 900}));
    using P = PointerPhase;
    std::vector<std::pair<P, int>> want = {{P::Down, 1}, {P::Move, 1}, {P::Move, 1}, {P::Up, 1}};
    EXPECT_EQ(stick->seen, want);
    EXPECT_EQ(clicks, 1) << "the stick finger lifting over nothing clicks nothing";
}

TEST_F(Pointers, HitsGoToTheTopmostTargetAndPassThroughNonTargets) {
    EXPECT_EQ(PointerRouter::Raycast(scene(), onButton), button->GetComponent<Graphic>())
        << "the icon does not take hits, the button below it does";
    EXPECT_EQ(PointerRouter::Raycast(scene(), {960, 540}), nullptr);
    GameObject* cover = MakeRect(stickArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "Cover");
    // The cover fills the stick area and, as its child, lies above it, so it takes the hit. It has
    // no pointer handler of its own, so the router climbs to the Recorder on its parent.
    auto* coverImg = cover->AddComponent<Image>();
    EXPECT_EQ(PointerRouter::Raycast(scene(), {100, 100}), coverImg);
    router.Handle(scene(), Ev(3, PointerPhase::Down, {100, 100}));
    EXPECT_EQ(router.Target(3), stick) << "the handler is found on the hit object's parent";
}

TEST_F(Pointers, DisabledButtonIgnoresATap) {
    button->interactable = false;
    router.Handle(scene(), Ev(4, PointerPhase::Down, onButton));
    EXPECT_FALSE(button->IsPressed());
    router.Handle(scene(), Ev(4, PointerPhase::Up, onButton));
    EXPECT_EQ(clicks, 0);
    // No frame runs in this test, so the step that applies the disabled tint is called by hand.
    button->LateUpdate();
    EXPECT_EQ(button->GetComponent<Graphic>()->tint, button->disabledColor);
}

TEST_F(Pointers, SlidingOffAButtonCancelsTheClick) {
    router.Handle(scene(), Ev(5, PointerPhase::Down, onButton));
    EXPECT_EQ(button->GetComponent<Graphic>()->tint, button->pressedColor);
    // The finger leaves the button before lifting. A click needs the release over the button too,
    // and the tint has to return to normal even though no click came.
    router.Handle(scene(), Ev(5, PointerPhase::Move, {960, 540}));
    router.Handle(scene(), Ev(5, PointerPhase::Up, {960, 540}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->GetComponent<Graphic>()->tint, button->normalColor);
}

TEST_F(Pointers, DestroyedTargetGetsNothingMore) {
    router.Handle(scene(), Ev(6, PointerPhase::Down, {200, 200}));
    scene().Destroy(stickArea);
    // Destroy only marks the object; the flush is what frees it. From here stick dangles, so the
    // test asks only the router, which must have noticed that finger 6 lost its target.
    scene().FlushDestroyed();
    router.Handle(scene(), Ev(6, PointerPhase::Move, {210, 200}));  // must not touch the freed control
    router.Handle(scene(), Ev(6, PointerPhase::Up, {210, 200}));
    EXPECT_EQ(router.Target(6), nullptr);
}

TEST_F(Pointers, PressSinksTheButtonAndAClickPlaysTheClickSound) {
    ASSERT_FALSE(AudioSystem::Get().HasDevice());
    double now = 50;
    // The test drives the clock itself, so whether a click still sounds depends on now and not on
    // how fast the machine runs.
    AudioSystem::Get().clock = [&] { return now; };
    Vec2 lo0, hi0, lo1, hi1;
    RectTransform::Of(button->gameObject()).ScreenBounds(lo0, hi0);
    router.Handle(scene(), Ev(7, PointerPhase::Down, onButton));
    RectTransform::Of(button->gameObject()).ScreenBounds(lo1, hi1);
    EXPECT_LT(hi1.x - lo1.x, (hi0.x - lo0.x) * 0.97f) << "a held button is drawn smaller";
    EXPECT_FALSE(button->ClickSounding()) << "pressing alone is silent";
    router.Handle(scene(), Ev(7, PointerPhase::Up, onButton));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->transform().localScale(), (Vec3{1, 1, 1})) << "released, it is back to full size";
    EXPECT_TRUE(button->ClickSounding()) << "the click plays sounds/click.wav";

    // Sliding off, or the sound switch off: no sound.
    now += 1;
    router.Handle(scene(), Ev(8, PointerPhase::Down, onButton));
    router.Handle(scene(), Ev(8, PointerPhase::Up, {960, 540}));
    EXPECT_FALSE(button->ClickSounding());
    bool soundOn = false;
    Button::soundGate = [&] { return soundOn; };
    router.Handle(scene(), Ev(9, PointerPhase::Down, onButton));
    router.Handle(scene(), Ev(9, PointerPhase::Up, onButton));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->ClickSounding()) << "the sound switch silences clicks";
    // The gate is static and captures a local variable, so it must be cleared before the test ends
    // or later clicks would call into a dead stack frame.
    Button::soundGate = nullptr;

    // A scale animation that takes over while the finger is down keeps its value.
    router.Handle(scene(), Ev(10, PointerPhase::Down, onButton));
    // Stands in for a tween that writes the scale during the press. The release may undo only the
    // button's own shrink; putting back full size here would make the animation jump.
    button->transform().SetLocalScale({1.2f, 1.2f, 1});
    router.Handle(scene(), Ev(10, PointerPhase::Up, onButton));
    EXPECT_EQ(button->transform().localScale(), (Vec3{1.2f, 1.2f, 1}));
    // Hidden mid-press, it comes back at rest.
    button->transform().SetLocalScale({1, 1, 1});
    router.Handle(scene(), Ev(11, PointerPhase::Down, onButton));
    // Finger 11 never sends an Up, so hiding and showing the button must by itself clear the press
    // and restore the scale.
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    EXPECT_EQ(button->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(button->IsPressed());
    // The clock lives in a shared object and refers to now, a local; the replacement captures
    // nothing and so outlives the test.
    AudioSystem::Get().clock = [] { return static_cast<double>(Time::Get().realtimeSinceStartup); };
}

TEST_F(Ui, ControlsLoadFromData) {
    // Enums are given as numbers and checked by name below: match mode 0, image type 2, alignment
    // 4. The image kind has its own key, imageType, because type already names the component.
    // targetGraphic gives an object's name, which has to be resolved to the Image on that object
    // once the tree exists.
    Json j = Json::parse(R"({
      "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "screenMatchMode": 0}],
      "children": [{"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [300, 90]},
        {"type": "Image", "sprite": "ui/button.png", "imageType": 2, "border": 24, "color": "#ff8800"},
        {"type": "Button", "interactable": false, "targetGraphic": "Play"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "PLAY", "fontSize": 40, "alignment": 4}]}]}]
    })");
    auto t = Template::FromJson(j, "test.json", &runtime->assets());
    ASSERT_TRUE(t);
    GameObject* o = Instantiate(*t);
    auto* canvas = o->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, (Vec2{1280, 720}));
    EXPECT_EQ(canvas->screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
    // Find gives null when the child is missing, so it is tested before its object is taken and
    // the ASSERT reports the failure instead of a crash.
    GameObject* play = o->transform.Find("Play") ? &o->transform.Find("Play")->gameObject() : nullptr;
    ASSERT_TRUE(play);
    auto* img = play->GetComponent<Image>();
    ASSERT_TRUE(img && img->sprite);
    EXPECT_EQ(img->type, ImageType::Sliced);
    auto* b = play->GetComponent<Button>();
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(b->targetGraphic.Get(), img);
    auto* label = play->transform.Find("Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(label->text, "PLAY");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace rf::test
