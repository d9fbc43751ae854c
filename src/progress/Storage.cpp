/*
 * Keeps the item catalog and answers lookups in it. Awake makes the first Storage the registered
 * one and loads its file; LoadCatalog parses into local lists, checks them and replaces the
 * members only when everything passed. The lookups rely on those checks: GetOutfit uses the id as
 * an index, while FindWeapon and FindPowerUp search for the one matching entry.
 */
#include "progress/Storage.h"

#include <set>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"

namespace rf {

namespace {

// Worn when the catalog has no outfit at all (a broken content file), so callers always get one.
const OutfitData kPlainOutfit{0, "Plain", 0, 0, 0, ""};

// Loads one required list of the catalog. The field name is set before the test so that a missing
// list is reported under its own key.
template <class E>
void LoadList(const Json& catalog, const char* key, std::vector<E>& out, LoadContext& ctx) {
    ctx.field = key;
    if (!catalog.contains(key)) ctx.Fail("missing list");
    FieldTraits<std::vector<E>>::Load(out, catalog.at(key), ctx);
}

}  // namespace

// Works before Awake has registered anything, by searching the scene. The result of that search is
// not kept, so each call searches again until a Storage registers itself.
Storage* Storage::instance() {
    if (Storage* s = _mInstance.Get()) return s;
    if (!Runtime::HasCurrent()) return nullptr;
    return CurrentScene().FindObjectOfType<Storage>();
}

void Storage::Awake() {
    // A later Storage must leave before it registers or loads; otherwise it would take the place
    // of the one that callers already hold pointers into.
    if (Storage* first = _mInstance.Get(); first && first != this) {
        Destroy(&gameObject());
        return;
    }
    _mInstance.Reset(this);
    DontDestroyOnLoad(&gameObject());
    // The result can be ignored: after a failed load the lists from the scene data are still in
    // place.
    if (!catalogFile.empty()) LoadCatalog(Runtime::Current().assets(), catalogFile);
}

bool Storage::LoadCatalog(Assets& assets, const std::string& path) {
    std::vector<CatalogWeapon> newWeapons;
    std::vector<PowerUp> newPowerUps;
    std::vector<OutfitData> newOutfits;
    try {
        Json catalog = assets.LoadJson(path);
        LoadContext ctx;
        ctx.file = path;
        ctx.assets = &assets;
        if (!catalog.is_object()) ctx.Fail("expected an object with weapons, powerUps and outfits");
        for (auto& [key, value] : catalog.items()) {
            (void)value;
            // An unknown key is an error rather than skipped, so a misspelled list name is
            // reported by that name.
            if (key != "weapons" && key != "powerUps" && key != "outfits") {
                ctx.field = key;
                ctx.Fail("unknown list of the catalog");
            }
        }
        LoadList(catalog, "weapons", newWeapons, ctx);
        LoadList(catalog, "powerUps", newPowerUps, ctx);
        LoadList(catalog, "outfits", newOutfits, ctx);

        auto fail = [&](const std::string& field, const std::string& problem) {
            ctx.field = field;
            ctx.Fail(problem);
        };
        if (newOutfits.empty()) fail("outfits", "needs at least the starting outfit");
        // GetOutfit indexes by id, so ids must run 0, 1, 2 and so on without gaps; an outfit with
        // id 3 at position 2 fails the load.
        for (size_t i = 0; i < newOutfits.size(); ++i)
            if (newOutfits[i].id != static_cast<int>(i))
                fail("outfits[" + std::to_string(i) + "].id", "must equal the outfit's position");
        // Types in range and without repeats, as many as kPowerUpTypeCount, mean that each type is
        // there exactly once.
        std::set<int> types;
        for (size_t i = 0; i < newPowerUps.size(); ++i) {
            int t = static_cast<int>(newPowerUps[i].type);
            if (t < 0 || t >= kPowerUpTypeCount || !types.insert(t).second)
                fail("powerUps[" + std::to_string(i) + "].type", "unknown or repeated power-up type");
        }
        if (static_cast<int>(types.size()) != kPowerUpTypeCount)
            fail("powerUps", "needs heal, immortal and freeze");
        std::set<int> ids;
        for (size_t i = 0; i < newWeapons.size(); ++i) {
            const CatalogWeapon& w = newWeapons[i];
            std::string at = "weapons[" + std::to_string(i) + "]";
            if (w.id < 0 || !ids.insert(w.id).second) fail(at + ".id", "negative or repeated weapon id");
            // The enum value comes from data and may hold a number with no enumerator; 0 (Single)
            // to 4 (Bounce) pass.
            int type = static_cast<int>(w.attackType);
            if (type < 0 || type > static_cast<int>(Weapon_Attack_Type::Bounce))
                fail(at + ".attackType", "unknown attack type");
            if (w.templatePath.empty()) fail(at + ".templatePath", "names no template");
        }
    } catch (const LoadError& e) {
        log::Error("catalog: {}", e.what());
        return false;
    }
    // Nothing below can fail, so the three lists change together. Moving in new lists frees the
    // old elements: pointers and references taken from an earlier catalog are dead after a second
    // successful load.
    weapons = std::move(newWeapons);
    powerUps = std::move(newPowerUps);
    outfits = std::move(newOutfits);
    log::Info("catalog: {} weapons, {} power-ups, {} outfits from {}", weapons.size(), powerUps.size(),
              outfits.size(), path);
    return true;
}

const CatalogWeapon* Storage::FindWeapon(int id) const {
    for (const CatalogWeapon& w : weapons)
        if (w.id == id) return &w;
    return nullptr;
}

std::shared_ptr<Template> Storage::WeaponTemplate(int id) const {
    const CatalogWeapon* w = FindWeapon(id);
    if (!w) {
        log::Warning("catalog: no weapon {}", id);
        return nullptr;
    }
    return w->LoadTemplate(Runtime::Current().assets());
}

const PowerUp* Storage::FindPowerUp(PowerUpType type) const {
    for (const PowerUp& p : powerUps)
        if (p.type == type) return &p;
    return nullptr;
}

const OutfitData& Storage::FirstOutfit() const {
    return outfits.empty() ? kPlainOutfit : outfits.front();
}

const OutfitData& Storage::GetOutfit(int id) const {
    if (id >= 0 && id < static_cast<int>(outfits.size())) return outfits[id];
    log::Warning("catalog: no outfit {}; wearing outfit 0", id);
    return FirstOutfit();
}

const OutfitData& Storage::RandomOutfit() const {
    // With no outfits there is no index to draw, so the empty list is handled first.
    if (outfits.empty()) return kPlainOutfit;
    return outfits[Random::Global().Range(0, static_cast<int>(outfits.size()))];
}

}  // namespace rf
