// Frame time of the renderer at 1920x1080 through SDL's OpenGL renderer (an offscreen EGL context here):
// four stick figures, a map with its background, 30 particles and a screenful of UI controls and labels.
// Each frame ends with a one-pixel read-back so the GPU (llvmpipe) work is inside the measurement.
//
//   ./build/bench_render [frames]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/AssetSource.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/PresentationTypes.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

using namespace rf;

namespace {

// A figure's moving parts, kept as plain pointers to components and a transform that belong to the
// scene's objects. They are used on every frame of the run, so those objects have to stay in the
// scene until the loop ends.
struct Stickman {
    std::vector<LineRenderer*> limbs;
    Transform* head = nullptr;
    // Position of the figure along the world's horizontal axis. Pose also adds it to the phase of
    // the swing, so figures at different places are out of step with one another.
    float z = 0;
};

// Builds one figure as a root with five line limbs and a head sprite below it. The limb order is a
// contract with Pose: 0 is the torso, 1 and 2 the legs, 3 and 4 the arms. The limbs have no usable
// shape until Pose has run once.
Stickman MakeStickman(Scene& s, Assets& a, float z, Color c) {
    Stickman m;
    m.z = z;
    GameObject* root = s.CreateObject("Stickman");
    for (int i = 0; i < 5; ++i) {
        auto* l = s.CreateObject("Limb", &root->transform)->AddComponent<LineRenderer>();
        l->width = 0.16f;
        l->startColor = l->endColor = c;
        l->sortingOrder = 1;
        // The torso is a straight line of two points; a leg or an arm needs a third for its knee
        // or elbow. Pose later assigns whole lists of the same lengths.
        l->positions.resize(i == 0 ? 2 : 3);
        m.limbs.push_back(l);
    }
    GameObject* head = s.CreateObject("Head", &root->transform);
    auto* hs = head->AddComponent<SpriteRenderer>();
    hs->sprite = a.Load<Sprite>("sprites/head.png");
    hs->color = c;
    hs->size = {0.9f, 0.9f};
    hs->sortingOrder = 1;
    m.head = &head->transform;
    return m;
}

// Derives the whole pose from the time alone, with no state carried between calls, so a given
// frame number gives the same picture in every run. One swing takes 2π/6, about 1.05 seconds or 63
// frames.
void Pose(Stickman& m, float t) {
    float s = std::sin(t * 6 + m.z), k = std::cos(t * 6 + m.z);
    float z = m.z + 0.3f * s;
    Vec3 hip{0, -0.6f, z}, neck{0, 0.6f, z + 0.05f * k};
    // Limbs share the neck and hip points, so they stay joined while the body sways. Each pair
    // uses the same offsets with opposite signs, which puts one leg or arm forward while its
    // partner is back.
    m.limbs[0]->positions = {neck, hip};
    m.limbs[1]->positions = {hip, {0, -1.3f, z + 0.4f * s}, {0, -2.0f, z + 0.6f * s}};
    m.limbs[2]->positions = {hip, {0, -1.3f, z - 0.4f * s}, {0, -2.0f, z - 0.6f * s}};
    m.limbs[3]->positions = {neck, {0, 0.2f, z + 0.5f * k}, {0, 0.5f + 0.3f * s, z + 1.0f * k}};
    m.limbs[4]->positions = {neck, {0, 0.2f, z - 0.5f * k}, {0, 0.5f - 0.3f * s, z - 1.0f * k}};
    m.head->SetPosition({0, 1.15f, z});
}

// Both anchors get the same point, so the control does not stretch with its parent: size is its
// full extent and pos its offset from that point.
GameObject* Rect(Scene& s, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* o = s.CreateObject("Ui", &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return o;
}

// Here the anchors span the parent from corner to corner and sizeDelta adds nothing, so the text
// area follows the size of the control it labels.
Text* Label(Scene& s, GameObject* parent, const std::string& text, int size) {
    GameObject* o = s.CreateObject("Label", &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // At least 10 frames are measured, since the figures at the end index into the samples and
    // need some. Text that is not a number reads as 0 and so also gives 10.
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    log::SetQuiet(true);
    Runtime runtime;
    // The folder has to be added before the first Load below, which looks for its files there.
    runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_DATA_DIR));
    RegisterPresentationTypes(runtime.assets());
    Assets& a = runtime.assets();
    Scene& s = runtime.scene();

    // The render system gets a bare pointer to the device. Being declared first, the device is
    // destroyed after it.
    auto device = RenderDevice::OpenOffscreen(1920, 1080);
    RenderSystem render(device.get());
    UiRenderer ui;
    render.AddOverlay(&ui);
    render.SetPresent(false);
    runtime.SetRender(&render);
    // Must match the size of the offscreen target opened above; the report's heading also repeats
    // these numbers as fixed text.
    Screen::Set(1920, 1080);

    GameObject* cam = s.CreateObject("Camera");
    // The world is laid out in the plane x = 0, with z running across the picture and y up. The
    // camera therefore stands off to the side on x and is turned a quarter circle to face it.
    cam->transform.SetPosition({-10, 1, 0});
    cam->transform.SetRotation(Quat::Euler(0, 90, 0));
    cam->AddComponent<Camera>()->size = 6;
    s.CreateObject("Background")->AddComponent<BackgroundSprite>()->sprite =
        a.Load<Sprite>("backgrounds/bg0.png");

    // The map: ground and floating platforms.
    auto square = a.Load<Sprite>("sprites/square.png");
    auto platform = [&](Vec3 p, Vec2 size) {
        GameObject* o = s.CreateObject("Platform");
        o->transform.SetPosition(p);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = square;
        r->size = size;
        r->color = {0.25f, 0.35f, 0.3f, 1};
    };
    // With its centre at -2.6 and a height of 1.2, the ground has its top at -2.0, the height at
    // which Pose puts the feet.
    platform({0, -2.6f, 0}, {24, 1.2f});
    // The platforms run from z = -8 to 8 in steps of 3.2, alternating between heights 0.5 and 2.5.
    for (int i = 0; i < 6; ++i) platform({0, 0.5f + (i % 2) * 2.0f, -8.0f + i * 3.2f}, {2.6f, 0.35f});

    std::vector<Stickman> men;
    Color colors[4] = {
        {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.95f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 4; ++i) men.push_back(MakeStickman(s, a, -6.0f + i * 4.0f, colors[i]));

    GameObject* fx = s.CreateObject("Sparks");
    fx->transform.SetRotation(Quat::Euler(-90, 0, 0));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sprite = a.Load<Sprite>("sprites/particle.png");
    ps->looping = true;
    // Lifetime times rate sets the particle load: 1 second at 30 per second gives 30. Changing
    // either one changes what is measured.
    ps->startLifetime = 1;
    ps->rateOverTime = 30;  // 30 alive at any time
    ps->startSize = 0.3f;
    ps->coneAngle = 60;
    ps->Play();

    // A screenful of controls: top bar, health bars with labels, power-up buttons, a stick, a panel of
    // eight menu buttons with labels and a column of result lines.
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto panelSprite = a.Load<Sprite>("ui/panel.png");
    auto buttonSprite = a.Load<Sprite>("ui/button.png");
    GameObject* bar = Rect(s, canvas, {0.5f, 1}, {1880, 100}, {0, -60});
    auto* barImg = bar->AddComponent<Image>();
    barImg->sprite = panelSprite;
    barImg->type = ImageType::Sliced;
    barImg->border = 24;
    // Kept because the frame loop rewrites this label.
    Text* coins = Label(s, bar, "Coins 1250", 44);
    for (int i = 0; i < 4; ++i) {
        GameObject* hb = Rect(s, canvas, {0, 1}, {360, 36}, {220.0f + i * 420, -150});
        hb->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        GameObject* fill = Rect(s, hb, {0.5f, 0.5f}, {352, 28}, {0, 0});
        auto* f = fill->AddComponent<Image>();
        f->type = ImageType::Filled;
        // The four bars are filled to 0.3, 0.5, 0.7 and 0.9.
        f->fillAmount = 0.3f + 0.2f * i;
        f->color = colors[i];
        Label(s, hb, "Player " + std::to_string(i + 1), 26);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Rect(s, canvas, {1, 0}, {150, 150}, {-100.0f - i * 170, 110});
        b->AddComponent<Image>()->sprite = a.Load<Sprite>("ui/button_round.png");
        b->AddComponent<Button>();
        GameObject* icon = Rect(s, b, {0.5f, 0.5f}, {96, 96}, {0, 0});
        const char* icons[3] = {"icons/heal.png", "icons/shield.png", "icons/freeze.png"};
        icon->AddComponent<Image>()->sprite = a.Load<Sprite>(icons[i]);
        Label(s, b, "x" + std::to_string(i + 2), 28);
    }
    GameObject* stick = Rect(s, canvas, {0, 0}, {320, 320}, {230, 230});
    stick->AddComponent<Image>()->sprite = a.Load<Sprite>("ui/joystick_ring.png");
    Rect(s, stick, {0.5f, 0.5f}, {130, 130}, {40, 20})->AddComponent<Image>()->sprite =
        a.Load<Sprite>("ui/joystick_knob.png");
    GameObject* menu = Rect(s, canvas, {0.5f, 0.5f}, {900, 560}, {0, 0});
    auto* menuImg = menu->AddComponent<Image>();
    menuImg->sprite = panelSprite;
    menuImg->type = ImageType::Sliced;
    menuImg->border = 24;
    menuImg->color = {1, 1, 1, 0.8f};
    const char* names[8] = {"Play",         "Shop",     "Options", "Missions",
                            "Daily reward", "Backpack", "Rate",    "Quit"};
    for (int i = 0; i < 8; ++i) {
        // Two columns filled row by row; i / 2 is an integer division that gives the row. Button 5
        // lands in the right column, third row, at y = 200 - 2 * 130 = -60.
        GameObject* b = Rect(s, menu, {0.5f, 0.5f}, {380, 100},
                             {(i % 2 == 0 ? -200.0f : 200.0f), 200.0f - (i / 2) * 130});
        auto* img = b->AddComponent<Image>();
        img->sprite = buttonSprite;
        img->type = ImageType::Sliced;
        img->border = 30;
        img->color = {1, 0.7f, 0.25f, 1};
        b->AddComponent<Button>();
        Label(s, b, names[i], 40)->color = {0.2f, 0.12f, 0.03f, 1};
    }
    for (int i = 0; i < 8; ++i) {
        GameObject* line = Rect(s, canvas, {1, 0.5f}, {360, 44}, {-220, 260.0f - i * 56});
        Label(s, line, "Result line " + std::to_string(i + 1) + ": " + std::to_string(100 * (i + 1)), 30);
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    // The first 30 frames are drawn but not recorded, which keeps first-use costs out of the
    // figures. The default of 600 draws 630.
    int total = frames + 30;
    for (int f = 0; f < total; ++f) {
        // Uses the same 1/60 second step that is passed to Frame, so the animation does not depend
        // on how fast the machine draws.
        float t = f / 60.0f;
        for (auto& m : men) Pose(m, t);
        // Gives the label a new string every tenth frame. This and the posing come before the
        // clock starts, so only what Frame does with the changed values is timed.
        if (f % 10 == 0) coins->text = "Coins " + std::to_string(1250 + f / 10);
        auto start = Clock::now();
        runtime.Frame(1.0f / 60.0f);
        device->Finish();
        auto end = Clock::now();
        if (f >= 30) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The median, the 99th percentile and the maximum below all read by position and rely on this
    // order.
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    double mean = sum / ms.size();
    double p50 = ms[ms.size() / 2];
    // Nearest rank, less one for the zero-based index: 600 samples give rank 594 and index 593.
    // Below 100 samples the rank is the last one, so p99 equals the maximum.
    double p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
    std::printf("bench_render: 1920x1080, renderer %s, %zu frames, %d particles alive\n",
                device->RendererName().c_str(), ms.size(), ps->particleCount());
    std::printf("mean ms %.3f  p50 ms %.3f  p99 ms %.3f  max ms %.3f\n", mean, p50, p99, ms.back());
    return 0;
}
