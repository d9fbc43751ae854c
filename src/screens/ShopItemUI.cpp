/*
 * Runs the shop screen: it builds the grid for a tab, shows the details of the picked entry and
 * carries out purchases, upgrades and equipping. Show fills the grid and then clicks an entry in
 * code, so the details are filled through the same path as a tap. ShowItemData stores the record
 * on show, and the buy, upgrade and equip buttons act on that stored record and showType. Balance
 * and ownership changes go through Ledger and PersistenData, after which the details are filled
 * again from the saved state. Adverts finish later through callbacks that first check the screen
 * still exists.
 */
#include "screens/ShopItemUI.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "progress/Storage.h"
#include "progress/Ledger.h"
#include "match/MatchControl.h"
#include "screens/NoticePopUp.h"
#include "screens/ScreenTuning.h"
#include "screens/ShopItemPrefab.h"

namespace rf {

namespace {

// These helpers accept a reference that is not set and do nothing, so a scene may leave out
// widgets.
void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.Get()) x->text = s;
}
void SetFill(const Ref<Image>& i, float f) {
    // Values come from catalog numbers and may leave the range of a bar; 1.3 fills it completely
    // and -0.2 empties it.
    if (Image* x = i.Get()) x->fillAmount = std::clamp(f, 0.0f, 1.0f);
}
const char* Bool(bool b) {
    return b ? "True" : "False";
}
const Color kEquipping{171 / 255.0f, 1, 69 / 255.0f, 1};

}  // namespace

void ShopItemUI::Awake() {
    BindButtons(true);
    // The scene's own colours are kept before PaintPrices first overwrites them; read later, they
    // could already be the unaffordable ones.
    if (Text* t = lbCoin.Get()) priceColor = t->color;
    if (Text* t = lbUpgradePrice.Get()) upgradePriceColor = t->color;
    if (GameObject* b = buttonCoin.Get())
        if (Image* i = b->GetComponent<Image>()) buyColor = i->color;
    // Coins from anywhere (an advert, a reward) can make a price affordable while the shop is open.
    PersistenData::OnCoinChange.Add(this, [self = Ref<ShopItemUI>(this)](int) {
        // Repainting is enough here: a new balance changes which prices can be paid, not the
        // prices or the item on show.
        if (ShopItemUI* ui = self.Get()) ui->PaintPrices();
    });
}

void ShopItemUI::OnDestroy() {
    BindButtons(false);
    PersistenData::OnCoinChange.Remove(this);
}

void ShopItemUI::BindButtons(bool bind) {
    // One table serves both binding and unbinding, so a button added here is also released in
    // OnDestroy. Removal goes by the owner, this, and does not need the same function object.
    std::pair<Ref<Button>, std::function<void()>> bindings[] = {
        {closeButton, [this] { HideShop(); }},
        {tabOutfitButton, [this] { ShowOutfit(); }},
        {tabWeaponButton, [this] { ShowWeapons(); }},
        {tabPowerUpButton, [this] { ShowPowerUps(); }},
        {buyButton, [this] { BuyWithCoin(); }},
        {upgradeButton, [this] { UpgradeWeapon(); }},
        {useButton, [this] { EquipOutfit(); }},
        {videoCoinsButton, [this] { WatchVideoGet250Coins(); }},
    };
    for (auto& [ref, fn] : bindings) {
        Button* b = ref.Get();
        if (!b) continue;
        if (bind)
            b->onClick.Add(this, fn);
        else
            b->onClick.Remove(this);
    }
}

void ShopItemUI::SetIcon(Image* image, const std::string& name) {
    if (!image) return;
    // A bare name is looked up in the sprites folder: "pistol" becomes "sprites/pistol.png". A
    // name with a slash is kept as a path, so "ui/pistol" only gains the ending below.
    std::string path = name.find('/') == std::string::npos ? "sprites/" + name + ".png" : name;
    if (path.find('.') == std::string::npos) path += ".png";
    // The empty name is ruled out by itself, since by now it has turned into "sprites/.png".
    bool found = !name.empty() && Runtime::HasCurrent() && Runtime::Current().assets().Exists(path);
    if (found) image->SetSpriteByName(path);
    // The image component is switched and not its object, so a later call with a picture that
    // exists brings it back.
    image->SetEnabled(found);
}

std::vector<const CatalogWeapon*> ShopItemUI::ListedWeapons() {
    std::vector<const CatalogWeapon*> out;
    Storage* s = Storage::instance();
    // Without the catalog or a running engine nothing can be checked, and the list comes back
    // empty.
    if (!s || !Runtime::HasCurrent()) return out;
    // The pointers lead into the store's own list, so the loop goes by reference; a copy of the
    // record would leave them dangling.
    for (const CatalogWeapon& w : s->weapons)
        if (!w.templatePath.empty() && Runtime::Current().assets().Exists(w.templatePath)) out.push_back(&w);
    return out;
}

// ---- Opening, closing, tabs --------------------------------------------------------------------------

void ShopItemUI::ShowShop() {
    GameUI::Show();
    // When the weapon grid is still filled from the last visit, this returns early and the entries
    // and selection stay.
    Show(ShopItemType::Weapon);
}

void ShopItemUI::HideShop() {
    Hide();
    if (MatchControl* m = match.Get()) m->LoadMenu(false);
}

void ShopItemUI::clearGrid() {
    if (GameObject* holder = itemHoder.Get()) {
        // The children are copied first, so taking entries out cannot disturb the walk.
        std::vector<Transform*> kids = holder->transform.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            // Out of the grid at once, so a rebuilt list is laid out without the old entries.
            (*it)->gameObject().SetActive(false);
            Destroy(&(*it)->gameObject());
        }
    }
    currentListing.clear();
    // The marked entry is among those destroyed; dropping it keeps the next click from switching a
    // marker on it.
    showingItemPrefab.Reset();
}

void ShopItemUI::Show(ShopItemType type) {
    // The second test matters on an empty grid: there the tab is built even when showType already
    // names it, as with the default Outfit before the first opening.
    if (type == showType && !currentListing.empty()) return;
    showType = type;
    if (type != ShopItemType::SpecialBundle) {
        clearGrid();
        GameObject* holder = itemHoder.Get();
        Storage* store = Storage::instance();
        if (!holder || !shopItemPrefab || !store) {
            log::Warning("shop: no grid, entry template or catalog to list");
        } else {
            // The parameter is generic, so one lambda serves all three record types and the
            // compiler picks the matching SetItem. Records are passed by reference because the
            // entry keeps their address.
            auto add = [&](auto&& record) {
                GameObject* go = Instantiate(*shopItemPrefab, &holder->transform);
                ShopItemPrefab* entry = go ? go->GetComponent<ShopItemPrefab>() : nullptr;
                if (!entry) return;
                entry->SetItem(this, record);
                // Each entry starts unmarked; the click at the end of Show marks the chosen one.
                entry->Show(false);
                currentListing.push_back(entry);
            };
            if (type == ShopItemType::Outfit)
                for (const OutfitData& o : store->outfits) add(o);
            else if (type == ShopItemType::Weapon)
                for (const CatalogWeapon* w : ListedWeapons()) add(*w);
            else
                for (const PowerUp& p : store->powerUps) add(p);
        }
    }
    ShowSelected(type);
    // The groups are cleared so that details from the tab before do not stay beside an empty grid.
    if (currentListing.empty()) {
        // Nothing to show details of.
        SetActive(groupWeapon, false);
        SetActive(groupPowerUp, false);
        SetActive(groupOutfit, false);
        SetActive(groupNotUnlocked, false);
        SetActive(groupUnlocked, false);
        SetText(lbName, type == ShopItemType::Weapon ? "No weapons yet" : "");
        SetText(lbCoin, "");
        return;
    }
    // The first entry is the fallback, also for outfits when the one worn is not in the list.
    ShopItemPrefab* pick = currentListing.front().Get();
    if (type == ShopItemType::Outfit) {
        // The outfit being worn, so its equip state is what the player sees first.
        int using_ = PersistenData::UsingOutfit();
        for (const Ref<ShopItemPrefab>& e : currentListing)
            if (e && e->outfitData && e->outfitData->id == using_) pick = e.Get();
    }
    // A click in code fills the details, sets showingItemPrefab and moves the marker in one go.
    if (pick) pick->ClickItem();
}

void ShopItemUI::ShowSelected(ShopItemType type) {
    std::pair<Ref<Image>, ShopItemType> tabs[] = {{sprButtonOutfit, ShopItemType::Outfit},
                                                  {sprButtonWeapons, ShopItemType::Weapon},
                                                  {sprButtonPowerUps, ShopItemType::PowerUp}};
    for (auto& [image, t] : tabs)
        if (Image* i = image.Get()) i->color = t == type ? tabSelectedColor : tabDefaultColor;
}

void ShopItemUI::RefreshListing() {
    // Entries are refreshed in place, which keeps the selection; building the grid again would
    // lose it.
    for (const Ref<ShopItemPrefab>& e : currentListing)
        if (e) e->UpdateShowItem();
}

// ---- Details -----------------------------------------------------------------------------------------

void ShopItemUI::ShowPrices(int coin) {
    SetActive(buttonCoin, coin > 0);
    SetText(lbCoin, std::to_string(coin));
    // The price is kept because the coin listener calls PaintPrices later without one.
    shownPrice = coin;
    PaintPrices();
}

bool ShopItemUI::CoinAdvertReady() const {
    const AdsManager* ads = AdsManager::Instance.Get();
    return ads && ads->canShowReward && ads->CanShowRewardAd();
}

void ShopItemUI::PaintPrices() {
    const int coins = PersistenData::Coin();
    // A balance equal to the price is enough: 200 coins cover a price of 200.
    const bool canBuy = coins >= shownPrice;
    if (Text* t = lbCoin.Get()) t->color = canBuy ? priceColor : kUnaffordable;
    if (GameObject* b = buttonCoin.Get())
        if (Image* i = b->GetComponent<Image>())
            i->color = canBuy ? buyColor
                              : Color{buyColor.r * 0.5f, buyColor.g * 0.5f, buyColor.b * 0.5f, buyColor.a};
    const CatalogWeapon* w = showingWeapon;
    // The rest concerns the upgrade button, which has a meaning only for an owned weapon. Level -1
    // stops here, before it could be passed to PriceUpgrade.
    if (showType != ShopItemType::Weapon || !w || showingWeaponLevel < 0) return;
    const bool canUpgrade = coins >= w->PriceUpgrade(showingWeaponLevel);
    // Short of coins, the upgrade is offered for an advert when one can be asked for; otherwise it
    // keeps its coin look with the price marked.
    const AdsManager* ads = AdsManager::Instance.Get();
    // The result is kept, as UpgradeWeapon uses it to decide whether a press may start an advert.
    // The button's look and its effect thus come from the same decision.
    upgradeWithAdvert = !canUpgrade && ads && ads->CanShowRewardAd();
    if (GameObject* up = btnUpgrade.Get()) {
        const auto& looks = up->transform.children();
        // The child count is checked before each look is switched, so a button built with one look
        // or none still works.
        if (!looks.empty()) looks[0]->gameObject().SetActive(!upgradeWithAdvert);
        if (looks.size() > 1) looks[1]->gameObject().SetActive(upgradeWithAdvert);
    }
    if (Text* t = lbUpgradePrice.Get()) t->color = canUpgrade ? upgradePriceColor : kUnaffordable;
}

std::string ShopItemUI::NotEnoughCoinsText(int price, int coins, bool offerAdvert) {
    // With price 500 and 120 coins the text reads "Not enough coins: 500 needed, you have 120."
    std::string text =
        "Not enough coins: " + std::to_string(price) + " needed, you have " + std::to_string(coins) + ".";
    if (offerAdvert)
        text += " Watch a video for " + std::to_string(tune::screens::kShopAdvertCoins) + " coins?";
    return text;
}

void ShopItemUI::ShowNotEnoughCoins(int price) {
    NoticePopUp* n = NoticePopUp::Instance.Get();
    // Readiness is asked once and used for both the text and the button, so the notice cannot ask
    // about a video without offering it.
    const bool offer = CoinAdvertReady();
    const std::string text = NotEnoughCoinsText(price, PersistenData::Coin(), offer);
    if (!n) {
        log::Info("{}", text);
        return;
    }
    if (!offer) {
        n->ShowNotice(text);
        return;
    }
    n->ShowNotice(text, "+" + std::to_string(tune::screens::kShopAdvertCoins) + " (VIDEO)",
                  [self = Ref<ShopItemUI>(this)] {
                      // The notice may be answered after the shop is gone, so the callback holds a
                      // Ref and checks it.
                      if (ShopItemUI* ui = self.Get()) ui->WatchVideoGet250Coins();
                  });
}

void ShopItemUI::CheckShowItemUnlocked(bool unlocked) {
    // The grid is refreshed along with the buttons, so an entry just bought loses its dark icon at
    // once.
    RefreshListing();
    SetActive(groupNotUnlocked, !unlocked);
    SetActive(groupUnlocked, unlocked);
    log::Debug("ShowBuyBtn {}", Bool(!unlocked));
}

void ShopItemUI::ShowItemData(const CatalogWeapon& w) {
    showType = ShopItemType::Weapon;
    SetActive(groupWeapon, true);
    SetActive(groupPowerUp, false);
    SetActive(groupOutfit, false);
    int level = PersistenData::GetWeaponLevel(w.id);
    showingWeapon = &w;
    // Record, level and showType are set before ShowPrices, because PaintPrices reads all three to
    // choose the upgrade button's look.
    showingWeaponLevel = level;
    SetText(lbName, w.itemName);
    SetIcon(weaponspricon.Get(), w.sprName);
    SetFill(sprDamage, w.damage / tune::screens::kDamageBarFull);
    // A shorter cooldown fills more of the bar: 0.2 gives 0.8, and a cooldown of 1 or more leaves
    // it empty.
    SetFill(sprROF, 1 - w.shootCooldown);
    SetFill(sprRecoil, w.recoilForce / tune::screens::kRecoilBarFull);
    // MaxAmmo is asked from level 1 up; a weapon not owned or at level 0 shows its base
    // ammunition.
    SetText(lbAmmoCount, std::to_string(level < 1 ? w.baseAmmo : w.MaxAmmo(level)));
    log::Debug("Weapon bullet {}", w.baseAmmo);
    // A weapon not owned has level -1, which is raised to 0, so the price shown is that of the
    // first upgrade.
    int price = w.PriceUpgrade(std::max(level, 0));
    SetText(lbUpgradePrice, std::to_string(price));
    ShowPrices(w.priceCoin);
    SetActive(btnUse, false);
    SetActive(btnUpgrade, level < tune::screens::kMaxWeaponLevel);
    // Saved levels count from 0 and the player's from 1, so saved level 2 is shown as 3.
    SetText(lbLevel, level < 0 ? "Not Unlocked" : std::to_string(level + 1));
    CheckShowItemUnlocked(level >= 0);
}

void ShopItemUI::ShowItemData(const PowerUp& p) {
    showType = ShopItemType::PowerUp;
    SetActive(groupWeapon, false);
    SetActive(groupPowerUp, true);
    SetActive(groupOutfit, false);
    showingPowerUp = &p;
    SetText(lbName, p.itemName);
    SetIcon(boosterspricon.Get(), p.sprName);
    SetText(lbDesc, p.desc);
    ShowNumberPowerUp();
    ShowPrices(p.price);
}

void ShopItemUI::ShowNumberPowerUp() {
    // A power-up can be bought again and again, so its buy controls stay on whatever the player
    // holds.
    SetActive(groupNotUnlocked, true);
    SetActive(groupUnlocked, false);
    if (!showingPowerUp) return;
    // One count, the one the match shows: the stock and what was bought since the last match (moved into
    // the stock when the next match is set up).
    const int owned = PersistenData::PowerUpStock(showingPowerUp->type) + showingPowerUp->Amount();
    // With 3 in stock and an Amount of 2 the label reads "x5".
    SetText(lbAmount, "x" + std::to_string(owned));
}

void ShopItemUI::ShowItemData(const OutfitData& o) {
    showType = ShopItemType::Outfit;
    SetActive(groupWeapon, false);
    SetActive(groupPowerUp, false);
    SetActive(groupOutfit, true);
    showingOutfit = &o;
    SetText(lbName, o.name);
    if (Image* icon = outfitspricon.Get()) {
        SetIcon(icon, o.spriteName);
        float s = tune::screens::kOutfitDetailScale;
        icon->transform().SetLocalScale(Vec3{s, s, s});
    }
    // A modifier of 0 lands on kModifierBarBase, so an outfit without a bonus still shows part of
    // the bar. Positive and negative modifiers move it up or down from there, within the limits
    // set by SetFill.
    SetFill(sprHealth, o.hpModifier / tune::screens::kHealthBarDivisor + tune::screens::kModifierBarBase);
    SetFill(sprSpeed, o.speedModifier / tune::screens::kSpeedBarDivisor + tune::screens::kModifierBarBase);
    ShowPrices(o.price);
    bool owned = PersistenData::GetOutfitLevel(o.id) >= 0;
    log::Debug("IsOutfit Unlock :{}", Bool(owned));
    SetActive(btnUse, true);
    SetActive(btnUpgrade, false);
    CheckShowItemUnlocked(owned);
    // CheckOutfit compares showingOutfit with the saved choice, so it comes after showingOutfit
    // has been set above.
    CheckOutfit();
}

void ShopItemUI::CheckOutfit() {
    Text* t = lbEquip.Get();
    if (!t || !showingOutfit) return;
    bool inUse = showingOutfit->id == PersistenData::UsingOutfit();
    t->text = inUse ? "Equipped" : "Equip";
    t->color = inUse ? kEquipping : Color::White();
}

void ShopItemUI::EquipOutfit() {
    if (!showingOutfit) return;
    // Ownership is read again from the saved data at the press, not taken from which buttons are
    // visible.
    if (PersistenData::GetOutfitLevel(showingOutfit->id) < 0) {
        log::Warning("shop: outfit {} is not owned and cannot be worn", showingOutfit->id);
        return;
    }
    // With outfit 3 worn and on show, a press saves 0; with outfit 2 worn it saves 3. Outfit 0 on
    // show and worn stays 0.
    PersistenData::SetUsingOutfit(showingOutfit->id == PersistenData::UsingOutfit() ? 0 : showingOutfit->id);
    Ledger::Save();
    CheckOutfit();
    // Passing true is right since ownership was checked above; the call is needed for the grid,
    // where the name colours of the old and new outfit change.
    CheckShowItemUnlocked(true);
}

// ---- Buying and upgrading ------------------------------------------------------------------------------

void ShopItemUI::BuyWithCoin() {
    // Each case follows the same steps: show the notice if only coins are lacking, let Ledger
    // decide the purchase, then show the new state. A refusal by Ledger leaves the screen as it
    // is.
    switch (showType) {
        case ShopItemType::Weapon: {
            const CatalogWeapon* w = showingWeapon;
            if (!w) return;
            // The notice is kept for an item that has a price and is not yet owned. At price 300
            // with 299 coins it appears; an owned weapon goes on to Ledger and gets no notice
            // about coins.
            if (w->priceCoin > 0 && PersistenData::GetWeaponLevel(w->id) < 0 &&
                PersistenData::Coin() < w->priceCoin)
                return ShowNotEnoughCoins(w->priceCoin);
            if (!Ledger::BuyWeapon(*w)) return;
            // Filling the details again reads the new level, which swaps the buy controls for the
            // upgrade ones.
            ShowItemData(*w);
            return;
        }
        case ShopItemType::Outfit: {
            const OutfitData* o = showingOutfit;
            if (!o) return;
            if (o->price > 0 && PersistenData::GetOutfitLevel(o->id) < 0 && PersistenData::Coin() < o->price)
                return ShowNotEnoughCoins(o->price);
            if (!Ledger::BuyOutfit(*o)) return;
            ShowItemData(*o);
            return;
        }
        case ShopItemType::PowerUp: {
            const PowerUp* p = showingPowerUp;
            if (!p) return;
            // There is no ownership test here, unlike the other two kinds, because a power-up may
            // be bought repeatedly.
            if (p->price > 0 && PersistenData::Coin() < p->price) return ShowNotEnoughCoins(p->price);
            if (!Ledger::BuyPowerUp(*p)) return;
            ShowNumberPowerUp();
            return;
        }
        case ShopItemType::SpecialBundle:
            return;
    }
}

void ShopItemUI::UpgradeWeapon() {
    const CatalogWeapon* w = showingWeapon;
    if (!w || showType != ShopItemType::Weapon) return;
    int level = PersistenData::GetWeaponLevel(w->id);
    // Upgrades run from level 0 up to kMaxWeaponLevel; a weapon at that top level has nothing left
    // to buy.
    if (level < 0 || level >= tune::screens::kMaxWeaponLevel) return;
    int price = w->PriceUpgrade(level);
    // Coins come first: the advert path is reached only when the current balance falls short, even
    // if the button last showed its advert look.
    if (PersistenData::Coin() >= price) {
        if (!Ledger::UpgradeWeapon(*w, tune::screens::kMaxWeaponLevel)) return;
        ShowItemData(*w);
        return;
    }
    // Without the advert look the press gets the notice about coins, so an advert does not start
    // from a button showing a coin price.
    if (!upgradeWithAdvert) return ShowNotEnoughCoins(price);
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("shop: no advertising manager for the upgrade");
        return;
    }
    // The id is copied because the player may have another item on show when the advert ends; the
    // reward belongs to the weapon chosen now.
    int id = w->id;
    ads->ShowRewardedAd([self = Ref<ShopItemUI>(this), id] {
        if (ShopItemUI* ui = self.Get()) ui->CompleteMethod2(id);
    });
}

void ShopItemUI::CompleteMethod2(int weaponID) {
    // Ledger checks the weapon again when the reward arrives, as its level may have changed since
    // the advert was asked for.
    if (!Ledger::GiveWeaponUpgrade(weaponID, tune::screens::kMaxWeaponLevel)) {
        log::Warning("shop: the advert upgrade of weapon {} at level {} is not given", weaponID,
                     PersistenData::GetWeaponLevel(weaponID));
        return;
    }
    // Details are filled again only if that weapon is still on show. Otherwise a late reward would
    // pull the player away from the current item, so just the grid is refreshed.
    if (showingWeapon && showingWeapon->id == weaponID && showType == ShopItemType::Weapon)
        ShowItemData(*showingWeapon);
    else
        RefreshListing();
}

void ShopItemUI::WatchVideoGet250Coins() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("shop: no advertising manager for the coin advert");
        return;
    }
    // Coins are given in the callback and not here, so asking for an advert alone changes no
    // balance.
    ads->ShowRewardedAd([self = Ref<ShopItemUI>(this)] {
        if (ShopItemUI* ui = self.Get()) ui->CompleteMethod1();
    });
}

void ShopItemUI::CompleteMethod1() {
    // The coins are added whichever tab is open; only the redraw below depends on it.
    Ledger::AddCoins(tune::screens::kShopAdvertCoins);
    // The upgrade button's look may change with the new balance.
    if (showType == ShopItemType::Weapon && showingWeapon) ShowItemData(*showingWeapon);
}

}  // namespace rf
