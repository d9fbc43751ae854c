/*
 * Tests how content written as JSON becomes live objects, and how tweens move objects once they
 * are in a scene. Two small components are registered field by field, and those registrations
 * drive both the JSON loader and the copying that turns a template into scene objects whose
 * internal references point into the copy. Further cases cover the text of load errors, scenes
 * loaded at once or over several frames, objects that outlive a load, project settings and tween
 * playback. SetUp has to register the components before a case parses JSON that names them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "support/RuntimeFixture.h"

using namespace rf;

namespace {

// Covers the field kinds a loader has to tell apart: number, colour, reference to an object,
// reference to a component, list of references and curve. A field added here stays unknown to JSON
// until SetUp registers it as well.
struct Limb : Component {
    float length = 1;
    Color tint;
    Ref<GameObject> attachedTo;
    Ref<Limb> partner;
    std::vector<Ref<Transform>> joints;
    Curve curve;
};

// Adds the kinds Limb lacks: a template loaded as an asset by its path, and a list of plain
// numbers.
struct Hub : Component {
    Ref<Limb> head;
    Ref<GameObject> outside;  // a scene object outside the template
    std::shared_ptr<Template> spawn;
    std::vector<int> stars;
};

/// Files held in memory, for a case too small for a fixture file.
class MemoryFiles : public AssetSource {
  public:
    std::map<std::string, std::string> files;
    // A missing path gives nullopt, while an empty file gives an empty string, so the two stay
    // distinguishable.
    std::optional<std::string> Read(const std::string& path) const override {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Exists(const std::string& path) const override { return files.count(path) > 0; }
    // Listing reports nothing even when files are held, so a file here can be reached only by its
    // exact path.
    std::vector<std::string> List(const std::string&) const override { return {}; }
    std::string Describe() const override { return "memory"; }
};

class Data : public test::RuntimeTest {
  protected:
    void SetUp() override {
        // SetUp runs before each test, so within one process the same two names are registered
        // again and again. The strings are the keys used in JSON and the names that error messages
        // print after the component's type, as in 'Limb.length'.
        Registry::Get()
            .Register<Limb>("Limb")
            .Field("length", &Limb::length)
            .Field("tint", &Limb::tint)
            .Field("attachedTo", &Limb::attachedTo)
            .Field("partner", &Limb::partner)
            .Field("joints", &Limb::joints)
            .Field("curve", &Limb::curve);
        Registry::Get()
            .Register<Hub>("Hub")
            .Field("head", &Hub::head)
            .Field("spawn", &Hub::spawn)
            .Field("stars", &Hub::stars);
        runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_TEST_FIXTURES "/engine"));
    }

    // The file name only labels errors, since the text comes from the argument. The asset store is
    // handed over so that fields such as Hub.spawn can load what their path names.
    std::shared_ptr<Template> Parse(const char* text, const char* file = "inline.json") {
        return Template::FromJson(Json::parse(text), file, &runtime.assets());
    }
};

// Reference paths start at the template's root, not at the object holding the field: Head names
// its own parent as "Hip", and "" means the root. Hip and Head name each other as partner, so both
// must exist before the two references can be resolved.
const char* kFigure = R"({
  "name": "Figure", "tag": "Player", "layer": 9,
  "components": [{"type": "Hub", "head": "Hip/Head", "stars": [1, 2]}],
  "children": [
    {"name": "Hip", "position": [0, 1, 0], "components": [{"type": "Limb", "partner": "Hip/Head"}],
     "children": [
       {"name": "Head", "position": [0, 0.5, 0],
        "components": [{"type": "Limb", "length": 0.25, "tint": "#ff000080", "attachedTo": "Hip",
                        "partner": "Hip", "joints": ["", "Hip"], "curve": [[0, 0, 2, 2], [1, 2, 2, 2]]}]}
     ]}
  ]
})";

}  // namespace

TEST_F(Data, TemplateFieldsAndReferencesLoad) {
    auto t = Parse(kFigure);
    GameObject& root = t->Root();
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer(), 9);
    Limb* head = root.transform.Find("Hip/Head")->gameObject().GetComponent<Limb>();
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->length, 0.25f);
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(head->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(head->attachedTo.Get(), &root.transform.Find("Hip")->gameObject());
    EXPECT_EQ(head->joints[0].Get(), &root.transform);
    // The keys go from 0 at time 0 to 2 at time 1 with slopes of 2, which is a straight line, so
    // half-way gives 1.
    EXPECT_FLOAT_EQ(head->curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(root.GetComponent<Hub>()->head.Get(), head);
}

TEST_F(Data, InstantiateRemapsReferencesInsideTheCopy) {
    auto t = Parse(kFigure);
    GameObject* outsider = scene().CreateObject("Outsider");
    t->Root().GetComponent<Hub>()->outside = outsider;  // not a loaded field, so not copied
    GameObject* a = Instantiate(*t, {0, 0, 5}, Quat::Identity());
    GameObject* b = Instantiate(*t, {0, 0, -5}, Quat::Identity());
    Limb* headA = a->transform.Find("Hip/Head")->gameObject().GetComponent<Limb>();
    Limb* hipA = a->transform.Find("Hip")->gameObject().GetComponent<Limb>();
    EXPECT_EQ(a->GetComponent<Hub>()->head.Get(), headA);
    // The partners form a cycle, so a copy has to map both directions onto its own limbs rather
    // than leave either one pointing into the template.
    EXPECT_EQ(headA->partner.Get(), hipA);
    EXPECT_EQ(hipA->partner.Get(), headA);
    EXPECT_EQ(headA->joints[0].Get(), &a->transform);
    EXPECT_NE(b->GetComponent<Hub>()->head.Get(), headA);
    EXPECT_EQ(a->GetComponent<Hub>()->stars, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(a->transform.position().z, 5);
    EXPECT_EQ(a->scene(), &scene());
    EXPECT_EQ(t->Root().scene(), nullptr);  // the template itself never enters the scene
}

TEST_F(Data, CopyingALiveObjectKeepsReferencesThatPointOutside) {
    auto t = Parse(kFigure);
    GameObject* original = Instantiate(*t);
    // This limb is not below the copied object, so it has no counterpart in the copy, and the
    // reference must be carried over as it stands.
    Limb* outsideLimb = scene().CreateObject("Lonely")->AddComponent<Limb>();
    Limb* head = original->transform.Find("Hip/Head")->gameObject().GetComponent<Limb>();
    head->partner = outsideLimb;
    GameObject* copy = Instantiate(*original, {}, Quat::Identity());
    EXPECT_EQ(copy->transform.Find("Hip/Head")->gameObject().GetComponent<Limb>()->partner.Get(),
              outsideLimb);
}

TEST_F(Data, LoadErrorsNameFileObjectAndField) {
    // The fragments pin the wording as well as the place. Nested objects are named by their path
    // from the root, as in 'A/B', and a reference to an existing object without the needed
    // component gets a different message from a path that leads nowhere.
    struct Case {
        const char* json;
        const char* mustContain;
    } cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Limb", "length": "long"}]}]})",
         "object 'A/B', field 'Limb.length': expected a number"},
        {R"({"name": "A", "components": [{"type": "Limb", "wingspan": 2}]})",
         "field 'Limb.wingspan': unknown field"},
        {R"({"name": "A", "components": [{"type": "Wing"}]})", "unknown component type 'Wing'"},
        {R"({"name": "A", "components": [{"type": "Limb", "partner": "Nowhere"}]})",
         "field 'Limb.partner': no object at path 'Nowhere'"},
        {R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Hub", "head": "B"}]})",
         "object 'B' has no Limb"},
        {R"({"name": "A", "layer": 40})", "field 'layer'"},
        {R"({"name": "A", "components": [{"type": "Hub", "spawn": "templates/missing.json"}]})",
         "cannot load asset 'templates/missing.json'"},
    };
    for (auto& c : cases) {
        try {
            Parse(c.json, "broken.json");
            // This records a failure without leaving the loop, so the remaining cases still run.
            // Only LoadError is caught below; another exception type would end the test as failed.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LoadError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mustContain), std::string::npos)
                << "expected '" << c.mustContain << "' in: " << msg;
        }
    }
}

TEST_F(Data, NullOrAWrongTypeIsALoadErrorNamingTheFieldWhereverItStands) {
    // Lists of references or numbers name the bad element, as in 'Hub.stars[1]', while a curve or
    // a rotation is reported as a whole field. A null child or component has no name of its own,
    // so the error names the object that holds it.
    struct Case {
        const char* json;
        const char* field;  // as the error names it
    } cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "template": null}]})", "object 'A/B', field 'template'"},
        {R"({"name": "A", "template": 3})", "field 'template'"},
        {R"({"name": "A", "template": ["templates/spawnable.json"]})", "field 'template'"},
        {R"({"name": "A", "template": {}})", "field 'template'"},
        {R"({"name": null})", "field 'name'"},
        {R"({"name": "A", "tag": null})", "field 'tag'"},
        {R"({"name": "A", "active": null})", "field 'active'"},
        {R"({"name": "A", "position": null})", "field 'position'"},
        {R"({"name": "A", "rotation": [0, null, 0]})", "field 'rotation'"},
        {R"({"name": "A", "components": null})", "field 'components'"},
        {R"({"name": "A", "children": null})", "field 'children'"},
        {R"({"name": "A", "children": [null]})", "object 'A'"},
        {R"({"name": "A", "components": [null]})", "object 'A'"},
        {R"({"name": "A", "components": [{"type": null}]})", "object 'A'"},
        {R"({"name": "A", "components": [{"type": "Limb", "enabled": null}]})", "field 'Limb.enabled'"},
        {R"({"name": "A", "components": [{"type": "Limb", "length": null}]})", "field 'Limb.length'"},
        {R"({"name": "A", "components": [{"type": "Limb", "tint": null}]})", "field 'Limb.tint'"},
        {R"({"name": "A", "components": [{"type": "Limb", "curve": null}]})", "field 'Limb.curve'"},
        {R"({"name": "A", "components": [{"type": "Limb", "curve": [[0, null]]}]})", "field 'Limb.curve'"},
        {R"({"name": "A", "components": [{"type": "Limb", "joints": null}]})", "field 'Limb.joints'"},
        {R"({"name": "A", "components": [{"type": "Limb", "joints": [null]}]})", "field 'Limb.joints[0]'"},
        {R"({"name": "A", "components": [{"type": "Hub", "stars": [1, null]}]})", "field 'Hub.stars[1]'"},
        {R"({"name": "A", "components": [{"type": "Hub", "stars": {"a": 1}}]})", "field 'Hub.stars'"},
        {R"({"name": "A", "components": [{"type": "Hub", "spawn": 7}]})", "field 'Hub.spawn'"},
        {R"({"name": "A", "components": [{"type": "Hub", "head": []}]})", "field 'Hub.head'"},
    };
    for (auto& c : cases) {
        try {
            Parse(c.json, "broken.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LoadError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
            // The closing quote in the fragment matters: "object 'A'" does not match a message
            // about 'A/B'.
            EXPECT_NE(msg.find(c.field), std::string::npos) << "expected '" << c.field << "' in: " << msg;
        }
    }
    // A single reference or asset may be null: it means none, as when the field is left out.
    auto t = Parse(R"({"name": "A", "components": [{"type": "Hub", "head": null, "spawn": null}]})");
    EXPECT_EQ(t->Root().GetComponent<Hub>()->head.Get(), nullptr);
    EXPECT_EQ(t->Root().GetComponent<Hub>()->spawn, nullptr);
}

TEST_F(Data, AScenePlacingANullTemplateIsRefusedWithOneLine) {
    auto& assets = runtime.assets();
    auto source = std::make_shared<MemoryFiles>();
    source->files["scenes/nulls.json"] = R"({"objects": [{"name": "Spot", "template": null}]})";
    assets.AddSource(source);
    // The count runs on across tests, so only the difference from here says how many errors this
    // load logged.
    int errors = log::CountOf(log::Level::Error);
    EXPECT_FALSE(runtime.LoadScene("nulls"));
    EXPECT_EQ(log::CountOf(log::Level::Error) - errors, 1);
    // Unlike Parse, loading a scene reports through the log and its return value instead of
    // throwing. The error must also be the last line logged.
    EXPECT_NE(log::LastLine().find("scenes/nulls.json: object 'Spot', field 'template'"), std::string::npos)
        << log::LastLine();
}

TEST_F(Data, ScenesLoadAtOnceAndPlaceTemplates) {
    ASSERT_TRUE(runtime.LoadScene("basic"));
    GameObject* spawner = scene().Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    Hub* hub = spawner->GetComponent<Hub>();
    ASSERT_NE(hub->spawn, nullptr);
    // The spawn field holds the template itself, loaded but not placed, whereas PlacedPillar
    // further down is an object in the scene.
    EXPECT_EQ(hub->spawn->Root().name, "Pillar");
    GameObject* placed = scene().Find("PlacedPillar");
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->transform.position().z, -3);
    // A reference in a scene can reach inside a placed template, so it has to be resolved after
    // the template's objects have been created.
    EXPECT_EQ(hub->head.Get(), placed->transform.Find("Cap")->gameObject().GetComponent<Limb>());
    // A missing scene fails cleanly and keeps the current one.
    EXPECT_FALSE(runtime.LoadScene("nope"));
    EXPECT_NE(scene().Find("Spawner"), nullptr);
}

TEST_F(Data, AsyncLoadHoldsActivationUntilAllowed) {
    ASSERT_TRUE(runtime.LoadScene("basic"));
    auto load = runtime.LoadSceneAsync("second");
    // Cleared before the first frame runs, so the load has no chance to activate by itself.
    load->allowSceneActivation = false;
    Frames(5);
    // Progress waits at 0.9 while activation is held back, and the old scene stays searchable.
    // Code waiting for 1.0 or isDone before allowing activation would wait for ever.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(scene().Find("Spawner"), nullptr);
    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(scene().Find("Spawner"), nullptr);
    EXPECT_NE(scene().Find("Second"), nullptr);
}

TEST_F(Data, SurvivorsOfSceneLoadsFirstCopyWins) {
    ASSERT_TRUE(runtime.LoadScene("basic"));
    GameObject* keeper = scene().Find("Keeper");
    // The pointer taken before the second load stays valid because the object survives it; the
    // final check compares against that same pointer.
    ASSERT_TRUE(DontDestroyOnLoad(keeper));
    ASSERT_TRUE(runtime.LoadScene("basic"));
    auto roots = scene().Roots();
    int keepers = 0;
    for (auto* r : roots) keepers += r->name == "Keeper" ? 1 : 0;
    EXPECT_EQ(keepers, 2);  // the new copy is there until it asks to survive
    GameObject* second = nullptr;
    for (auto* r : roots)
        if (r->name == "Keeper" && r != keeper) second = r;
    // One Keeper already survives, so the second is turned down and marked for destruction. Do not
    // use this pointer after the flush below.
    EXPECT_FALSE(DontDestroyOnLoad(second));
    scene().FlushDestroyed();
    EXPECT_EQ(scene().Find("Keeper"), keeper);
}

TEST_F(Data, ProjectSettingsFromJson) {
    ProjectSettings s = ProjectSettings::Load(runtime.assets(), "settings.json");
    EXPECT_FLOAT_EQ(s.physicsStep, 0.01f);
    EXPECT_EQ(s.LayerIndex("Weapon"), 8);
    // Layer 9 does not collide with itself, and the pair 8 and 9 is checked in both orders because
    // the answer must not depend on which layer comes first.
    EXPECT_FALSE(s.LayersCollide(9, 9));
    EXPECT_FALSE(s.LayersCollide(8, 9));
    EXPECT_FALSE(s.LayersCollide(9, 8));
    EXPECT_TRUE(s.LayersCollide(9, 10));
    int errors = log::CountOf(log::Level::Error);
    ProjectSettings fallback = ProjectSettings::Load(runtime.assets(), "scenes/basic.json");  // not settings
    EXPECT_EQ(log::CountOf(log::Level::Error), errors + 1);
    // Settings that fail to load fall back to the default step of 0.02, distinct from the 0.01
    // read above, so the two outcomes cannot be confused.
    EXPECT_FLOAT_EQ(fallback.physicsStep, 0.02f);
}

TEST_F(Data, TweensPlayForwardReverseAndYoyo) {
    GameObject* o = scene().CreateObject("t");
    auto* tw = o->AddComponent<TweenPosition>();
    tw->from = {0, 0, 0};
    tw->to = {0, 0, 10};
    tw->duration = 1;
    int finished = 0;
    tw->OnFinished.Add(this, [&] { ++finished; });
    tw->Restart();
    // At 60 frames a second, 30 frames are half of the one-second tween, so z is near 5. One frame
    // moves it 10 / 60, about 0.17, which the 0.2 tolerance allows for.
    Frames(30);
    EXPECT_NEAR(o->transform.localPosition().z, 5, 0.2f);
    // This makes 70 frames in all, past the 60 needed, so the exact end value also shows that the
    // tween stops there without overshooting.
    Frames(40);
    EXPECT_FLOAT_EQ(o->transform.localPosition().z, 10);
    EXPECT_EQ(finished, 1);
    tw->PlayReverse();
    Frames(70);
    EXPECT_FLOAT_EQ(o->transform.localPosition().z, 0);

    tw->loop = TweenLoop::Yoyo;
    // Each direction counts as one loop, so 2 means out and back: 120 frames, of which the 130 run
    // below are enough to finish.
    tw->loopCount = 2;
    tw->Restart();
    Frames(90);  // out and half-way back
    EXPECT_NEAR(o->transform.localPosition().z, 5, 0.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(o->transform.localPosition().z, 0);
    // Two more than after the first run, covering the reverse play and the whole yoyo.
    EXPECT_EQ(finished, 3);

    auto* fade = o->AddComponent<TweenAlpha>();
    GameObject* child = scene().CreateObject("c", &o->transform);
    fade->duration = 0.5f;
    fade->ignoreTimeScale = true;
    fade->Restart();
    Time::Get().SetTimeScale(0);
    // 40 frames are about 0.67 s of unscaled time, enough for the 0.5 s fade although scaled time
    // stands still. The child has no tween of its own, so its zero comes from the parent.
    Frames(40);
    EXPECT_FLOAT_EQ(AlphaGroup::Effective(*child), 0.0f);  // fades a whole subtree, even paused
}
