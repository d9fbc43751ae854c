#include "FuzzTargets.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/AssetSource.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "screens/GameRegistration.h"
#include "match/QuickplayMode.h"
#include "platform/bundles/Bundle.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/CatalogWeapon.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "progress/PrefKeys.h"
#include "progress/Storage.h"
#include "progress/PostGameReward.h"
#include "startup/RemoteConfig.h"

namespace rf::fuzz {

namespace {

/// Files held in memory, for inputs that name each other.
class MemorySource : public AssetSource {
  public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& path) const override {
        // Paths match exactly. A missing file gives nullopt, while a file with no content gives an
        // empty string, so callers can tell the two apart.
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Exists(const std::string& path) const override { return files.count(path) > 0; }
    std::vector<std::string> List(const std::string&) const override { return {}; }
    std::string Describe() const override { return "fuzz input"; }
};

/// One runtime for the whole run, with every type registered; each input gets fresh sources and cache.
Runtime& Shared() {
    // Built on the first call and never deleted, so no Runtime destructor runs at exit. Logging is
    // silenced before anything else can write to it.
    static Runtime* runtime = [] {
        log::SetSilent(true);
        auto* r = new Runtime;
        RegisterGameTypes(r->assets());
        return r;
    }();
    return *runtime;
}

// Both clears are needed: inputs reuse the same paths, so a leftover source or cached asset would
// answer for the new input and make a crash depend on earlier ones. The returned source is the one
// already added, so callers may fill it afterwards.
std::shared_ptr<MemorySource> Fresh(Runtime& rt) {
    rt.assets().ClearSources();
    rt.assets().ClearCache();
    auto source = std::make_shared<MemorySource>();
    rt.assets().AddSource(source);
    return source;
}

// Makes at most three cuts, so a further separator stays inside the fourth part. The last push
// always happens, so even empty input gives one part and docs[0] exists.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 3) {
        size_t at = text.find("\n--\n", start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        // Skips the four separator bytes: in "A\n--\nB" the match is at 1, the next part starts at
        // 5 and is "B".
        start = at + 4;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

/// Reads the input front to back; past its end every read is 0 or empty.
class Bytes {
  public:
    Bytes(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        // The first byte ends up highest, and missing bytes count as 0: input 01 02 followed by
        // the end gives 0x01020000.
        for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
        return w;
    }
    int Int() { return static_cast<int>(Word()); }
    float Float() {
        uint32_t w = Word();
        float f;
        static_assert(sizeof f == sizeof w);
        // Copies the bits instead of converting the number, so NaN, infinities and denormals all
        // reach the code under test.
        std::memcpy(&f, &w, sizeof f);
        return f;
    }
    // One length byte, then up to that many characters. A length past the end of the input gives a
    // shorter text: 05 'a' 'b' reads as "ab".
    std::string Text() {
        size_t n = Byte();
        std::string s;
        while (n-- > 0 && More()) s += static_cast<char>(Byte());
        return s;
    }

  private:
    const uint8_t* data;
    size_t size, at = 0;
};

// The order matters, because Prefs picks a key by byte modulo the list's size. With these 46
// entries a byte of 50 picks index 4, HealPowerUps; adding or moving a key changes what existing
// inputs mean. Past 256 entries the last ones could not be picked.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys = {
        prefkey::UserCoin,      prefkey::Sound,          prefkey::Music,           prefkey::Language,
        prefkey::HealPowerUps,  prefkey::ImmoPowerUps,   prefkey::FreezePowerUps,  prefkey::UsingOutfit,
        prefkey::UsingWeapon,   prefkey::DailyRewardDay, prefkey::QuickPlayLevel,  prefkey::LastPlayedGroup,
        prefkey::MissionDay,    prefkey::PlayerRate,     prefkey::Privacy,
    };
    for (PowerUpType t : {PowerUpType::Heal, PowerUpType::Immortal, PowerUpType::Freeze})
        keys.push_back(PowerUp::PrefKeyOf(t));
    for (int i = 0; i < 4; ++i) {
        keys.push_back(prefkey::Weapon(i));
        keys.push_back(prefkey::Outfit(i));
        keys.push_back(prefkey::Adventure(i));
        keys.push_back(prefkey::DailyMissionType(i));
        keys.push_back(prefkey::DailyMissionAmount(i));
        keys.push_back(prefkey::DailyMissionProgress(i));
        keys.push_back(prefkey::DailyMissionCollect(i));
    }
    return keys;
}

}  // namespace

void Templates(const uint8_t* data, size_t size) {
    Runtime& rt = Shared();
    auto source = Fresh(rt);
    std::vector<std::string> docs = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < docs.size(); ++i) source->files["templates/t" + std::to_string(i) + ".json"] = docs[i];
    source->files["scenes/s.json"] = docs[0];
    // Only the first template is asked for by name; the others come into play when a document
    // refers to them.
    rt.assets().Load<Template>("templates/t0.json");
    // Built in steps and held before activation: loading is what is fuzzed, not the components' hooks.
    auto load = rt.LoadSceneAsync("s");
    load->allowSceneActivation = false;
    rt.Frame(1.0f / 60.0f);
    rt.Frame(1.0f / 60.0f);
    rt.assets().ClearCache();
}

void Settings(const uint8_t* data, size_t size) {
    Runtime& rt = Shared();
    Fresh(rt)->files["settings.json"] = std::string(reinterpret_cast<const char*>(data), size);
    ProjectSettings s = ProjectSettings::Load(rt.assets());
    // Asks for each ordered pair, a layer with itself included.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) (void)s.LayersCollide(a, b);
}

void Catalog(const uint8_t* data, size_t size) {
    Runtime& rt = Shared();
    Fresh(rt)->files["catalog.json"] = std::string(reinterpret_cast<const char*>(data), size);
    Storage storage;
    // A refused catalog is an ordinary outcome for arbitrary bytes, so the run simply ends.
    if (!storage.LoadCatalog(rt.assets(), "catalog.json")) return;
    for (const CatalogWeapon& w : storage.weapons)
        for (int level : {-1, 0, 1, 99}) {
            (void)w.PriceUpgrade(level);
            (void)w.WeaponDamage(level);
        }
    (void)storage.GetOutfit(0);
    (void)storage.FindPowerUp(PowerUpType::Freeze);
}

void Prefs(const uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = AllKeys();
    MemoryPreferenceStore store;
    SetPrefs(&store);
    Bytes in(data, size);
    for (int n = 0; n < 64 && in.More(); ++n) {
        const std::string& key = keys[in.Byte() % keys.size()];
        switch (in.Byte() % 3) {
            case 0:
                store.SetInt(key, in.Int());
                break;
            case 1:
                store.SetFloat(key, in.Float());
                break;
            default:
                store.SetString(key, in.Text());
        }
    }
    using PD = PersistenData;
    // Every reader, then the arithmetic the game does on what they return.
    (void)PD::Sound(), (void)PD::Music(), (void)PD::Language(), (void)PD::UsingOutfit(), (void)PD::UsingWeapon();
    (void)PD::DailyRewardDay(), (void)PD::DailyRewardProgress(), (void)PD::MissionDay(), (void)PD::PlayerRate();
    (void)PD::LastPlayedGroup(), (void)PD::Privacy();
    for (int i = 0; i < 4; ++i) {
        (void)PD::MissionType(i), (void)PD::MissionAmount(i), (void)PD::MissionProgress(i);
        (void)PD::MissionCollected(i), (void)PD::GetAdventureStarCount(i);
        PD::SetLevelStar(i, in.Byte() % 10, in.Int());
        CatalogWeapon w;
        w.priceCoin = in.Int();
        w.damage = in.Float();
        (void)w.PriceUpgrade(PD::GetWeaponLevel(i));
        (void)w.WeaponDamage(PD::GetOutfitLevel(i));
    }
    Ledger::AddCoins(in.Int());
    Ledger::AddCoins(PD::Coin());
    Ledger::MoveBoughtPowerUpsToStock();
    for (PowerUpType t : {PowerUpType::Heal, PowerUpType::Immortal, PowerUpType::Freeze})
        PD::SetPowerUpStock(t, SaturatingAdd(PD::PowerUpStock(t), -1));
    QuickplayMode quickPlay({});
    (void)quickPlay.GetLevelTarget(), (void)quickPlay.GetLevelEnemyHealth();
    PostGameReward r = PostGameReward::Compute(PD::QuickPlayLevel(), in.Byte() & 1, in.Int(), in.Float(), in.Int());
    Ledger::AddCoins(r.total);
    PD::SetQuickPlayLevel(PD::QuickPlayLevel() + 1);  // a won level
    SetPrefs(nullptr);
}

void RemoteConfig(const uint8_t* data, size_t size) {
    RemoteConfigResult r = ParseRemoteConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    // The comparison is true when both a config and an error are present, and also when neither
    // is.
    if (r.config.has_value() == !r.error.empty()) std::abort();  // exactly one of the two
}

void Bundle(const uint8_t* data, size_t size) {
    // The rf:: is needed because inside this namespace plain Bundle names this function.
    BundleOpen opened = rf::Bundle::OpenMemory(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!opened.bundle) {
        if (opened.error.empty()) std::abort();  // a refusal always says why
        return;
    }
    for (const std::string& folder : {std::string(), std::string("scenes"), std::string("templates")})
        for (const std::string& path : opened.bundle->List(folder))
            if (!IsSafeAssetPath(path) || !opened.bundle->Read(path)) std::abort();
    // The answer is ignored, so a scene that is named but absent is no failure here.
    for (const std::string& scene : opened.bundle->Scenes()) (void)opened.bundle->Exists(scene);
}

// Callers must check for null before calling the result. A new target can be found only once it
// has an entry in this table.
Target Find(const std::string& name) {
    static const std::map<std::string, Target> targets = {
        {"templates", Templates},       {"settings", Settings}, {"catalog", Catalog},
        {"prefs", Prefs},               {"remoteconfig", RemoteConfig}, {"bundle", Bundle}};
    auto it = targets.find(name);
    return it == targets.end() ? nullptr : it->second;
}

}  // namespace rf::fuzz
