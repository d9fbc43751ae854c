/*
 * Ties the text names of the screen components and their members to the C++ classes, so that scene
 * data can fill them in. RegisterScreenTypes enters the screens, the components of their rows and
 * cards, and small helpers; RegisterMatchScreenTypes enters the match controller, which refers to
 * some of those screens. Both write to the registry that Registry::Get returns. Each Field call
 * pairs a text key with a member pointer: the compiler checks that the member exists, but not that
 * the key is spelled as the data spells it. Members handed over at run time, such as the match of
 * OptionsUI, have no entry.
 */
#include "screens/ScreenTypes.h"

#include "ads/AdsManager.h"
#include "character/CharacterInformation.h"
#include "engine/Registry.h"
#include "weapons/ShowDamage.h"
#include "screens/MatchPresenter.h"
#include "screens/BackKey.h"
#include "platform/render/Sprite.h"
#include "platform/render/BackgroundSprite.h"
#include "match/Game.h"
#include "control/Controller.h"
#include "engine/Template.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "progress/DailyMissionController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "screens/BackPackItemPrefab.h"
#include "screens/BackpackUI.h"
#include "screens/DailyMissionPrefab.h"
#include "screens/DailyMissionUI.h"
#include "screens/DailyRewardPrefab.h"
#include "screens/DailyRewardUI.h"
#include "screens/DontDestroyOnLoadThis.h"
#include "screens/FollowTransform.h"
#include "screens/GameUI.h"
#include "screens/IngameUI.h"
#include "screens/LegendFade.h"
#include "match/MatchControl.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "screens/MusicBox.h"
#include "screens/NoticePopUp.h"
#include "screens/OptionsUI.h"
#include "screens/PlaySoundScript.h"
#include "screens/PreGamePlacement.h"
#include "screens/RewardCoolDown.h"
#include "screens/SelectWeaponPrefab.h"
#include "screens/ShopCoinUI.h"
#include "screens/ShopItemPrefab.h"
#include "screens/ShopItemUI.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "screens/VersusHud.h"
#include "screens/VersusUI.h"
#include "screens/WatchVideoContinue.h"
#include "weapons/CameraShakeController.h"

namespace rf {

// The sound gate is a function and not a stored flag, so the setting is read at each call: after
// OptionsUI::SoundButton flips it, the next call sees the new value. The lambda captures nothing
// and so depends on no screen being alive.
void RegisterScreenTypes() {
    // Every button's click follows the player's sound switch.
    Button::soundGate = [] { return PersistenData::Sound(); };
    // Has to be a reference: the entries below must reach the shared registry, and plain auto
    // would ask for a copy of it.
    auto& r = Registry::Get();
    // Entered ahead of the types that name it in Base. Its key Panel has a capital P, unlike the
    // panel keys of NoticePopUp and WatchVideoContinue, which are members of those classes and
    // have nothing to do with this one.
    r.Register<GameUI>("GameUI").Field("Panel", &GameUI::Panel).Field("backButton", &GameUI::backButton);
    // Base names GameUI as the parent type, so Panel and backButton are not repeated in this list.
    // The pairs shopItem and shopButton, options and optionsButton, versus and versusButton are
    // separate members; setting one does not set the other.
    r.Register<MenuUI>("MenuUI")
        .Base<GameUI>()
        .Field("game", &MenuUI::game)
        .Field("shopItem", &MenuUI::shopItem)
        .Field("options", &MenuUI::options)
        .Field("achievements", &MenuUI::achievements)
        .Field("dailyReward", &MenuUI::dailyReward)
        .Field("outmenu", &MenuUI::outmenu)
        .Field("playButton", &MenuUI::playButton)
        .Field("shopButton", &MenuUI::shopButton)
        .Field("optionsButton", &MenuUI::optionsButton)
        .Field("missionsButton", &MenuUI::missionsButton)
        .Field("versus", &MenuUI::versus)
        .Field("versusButton", &MenuUI::versusButton);
    // closeButton is a member of VersusUI itself, apart from the backButton that belongs to
    // GameUI. A new member of this class that scenes should set needs its own line here.
    r.Register<VersusUI>("VersusUI")
        .Base<GameUI>()
        .Field("game", &VersusUI::game)
        .Field("seatButtons", &VersusUI::seatButtons)
        .Field("outfitButtons", &VersusUI::outfitButtons)
        .Field("seatNames", &VersusUI::seatNames)
        .Field("seatDevices", &VersusUI::seatDevices)
        .Field("outfitLabels", &VersusUI::outfitLabels)
        .Field("outfitNotes", &VersusUI::outfitNotes)
        .Field("seatSwatches", &VersusUI::seatSwatches)
        .Field("roundsButton", &VersusUI::roundsButton)
        .Field("fightButton", &VersusUI::fightButton)
        .Field("closeButton", &VersusUI::closeButton)
        .Field("roundsLabel", &VersusUI::roundsLabel)
        .Field("whyLabel", &VersusUI::whyLabel);
    // The touch controls come in left and right pairs, from touchLeftRoot and touchRightRoot to
    // leftHint and rightHint. Where both members of a pair share a type, a swapped member pointer
    // still compiles and crosses the two sides, so check key against member when editing these
    // lines.
    r.Register<VersusHud>("VersusHud")
        .Base<GameUI>()
        .Field("stripEntries", &VersusHud::stripEntries)
        .Field("stripNames", &VersusHud::stripNames)
        .Field("stripWins", &VersusHud::stripWins)
        .Field("stripSpacing", &VersusHud::stripSpacing)
        .Field("board", &VersusHud::board)
        .Field("boardTitle", &VersusHud::boardTitle)
        .Field("boardGoal", &VersusHud::boardGoal)
        .Field("boardNext", &VersusHud::boardNext)
        .Field("boardRows", &VersusHud::boardRows)
        .Field("boardSwatches", &VersusHud::boardSwatches)
        .Field("boardBars", &VersusHud::boardBars)
        .Field("boardNames", &VersusHud::boardNames)
        .Field("boardWins", &VersusHud::boardWins)
        .Field("matchButtons", &VersusHud::matchButtons)
        .Field("rematchButton", &VersusHud::rematchButton)
        .Field("menuButton", &VersusHud::menuButton)
        .Field("pausePanel", &VersusHud::pausePanel)
        .Field("pauseWaiting", &VersusHud::pauseWaiting)
        .Field("resumeButton", &VersusHud::resumeButton)
        .Field("quitButton", &VersusHud::quitButton)
        .Field("touchLeftRoot", &VersusHud::touchLeftRoot)
        .Field("touchRightRoot", &VersusHud::touchRightRoot)
        .Field("leftStick", &VersusHud::leftStick)
        .Field("rightStick", &VersusHud::rightStick)
        .Field("leftJump", &VersusHud::leftJump)
        .Field("leftAttack", &VersusHud::leftAttack)
        .Field("leftPowerUp", &VersusHud::leftPowerUp)
        .Field("leftPause", &VersusHud::leftPause)
        .Field("rightJump", &VersusHud::rightJump)
        .Field("rightAttack", &VersusHud::rightAttack)
        .Field("rightPowerUp", &VersusHud::rightPowerUp)
        .Field("rightPause", &VersusHud::rightPause)
        .Field("leftHint", &VersusHud::leftHint)
        .Field("rightHint", &VersusHud::rightHint);
    // match is left out because the match controller hands itself over when it wakes. The three
    // buttons are the ones OptionsUI::Awake wires: one that the scene leaves empty is skipped
    // there, and its click then does nothing on this screen.
    r.Register<OptionsUI>("OptionsUI")
        .Base<GameUI>()
        .Field("soundTransform", &OptionsUI::soundTransform)
        .Field("musicTransform", &OptionsUI::musicTransform)
        .Field("soundLabel", &OptionsUI::soundLabel)
        .Field("musicLabel", &OptionsUI::musicLabel)
        .Field("soundButton", &OptionsUI::soundButton)
        .Field("musicButton", &OptionsUI::musicButton)
        .Field("closeButton", &OptionsUI::closeButton);
    // ads may stay empty, since Cooling and Refresh then use AdsManager::Instance. fontSize is
    // read once, in Awake, so a value set later does not reach the text already built. The shade
    // and its label are made in Awake and have no keys.
    r.Register<RewardCoolDown>("RewardCoolDown")
        .Field("ads", &RewardCoolDown::ads)
        .Field("fontSize", &RewardCoolDown::fontSize);
    // Has no Base entry, so panel and closeButton are its own members. popUp and panel are two
    // different keys and both have to be set where both are wanted.
    r.Register<NoticePopUp>("NoticePopUp")
        .Field("popUp", &NoticePopUp::popUp)
        .Field("panel", &NoticePopUp::panel)
        .Field("message", &NoticePopUp::message)
        .Field("closeButton", &NoticePopUp::closeButton)
        .Field("actionButton", &NoticePopUp::actionButton)
        .Field("actionLabel", &NoticePopUp::actionLabel);
    // clips is one key for one member, as is musicSource; the headers for AudioSource and
    // AudioClip are included above for types like these.
    r.Register<MusicBox>("MusicBox")
        .Field("musicSource", &MusicBox::musicSource)
        .Field("clips", &MusicBox::clips);
    // Registered by name alone: no member of it can be set from scene data through this entry.
    r.Register<DontDestroyOnLoadThis>("DontDestroyOnLoadThis");
    // soundClip is a shared_ptr to an AudioClip, not a Ref to a scene object like the button
    // fields of OptionsUI, so its value is a shared asset.
    r.Register<PlaySoundScript>("PlaySoundScript").Field("soundClip", &PlaySoundScript::soundClip);
    // The one key is the whole setup offered here; the object to follow is chosen by the scene.
    r.Register<FollowTransform>("FollowTransform").Field("transformToFollow", &FollowTransform::transformToFollow);
    // These three are the settings a scene can change; any other state the class has is not
    // reachable by name through this entry.
    r.Register<LegendFade>("LegendFade")
        .Field("hiddenAlpha", &LegendFade::hiddenAlpha)
        .Field("fadeSeconds", &LegendFade::fadeSeconds)
        .Field("bodyMargin", &LegendFade::bodyMargin);
    // The key misionOrder is written with one s, the same as the member, while the other mission
    // keys have two. Data that says missionOrder would not match this key.
    r.Register<DailyMissionPrefab>("DailyMissionPrefab")
        .Field("missionDesc", &DailyMissionPrefab::missionDesc)
        .Field("missionReward", &DailyMissionPrefab::missionReward)
        .Field("missionProgress", &DailyMissionPrefab::missionProgress)
        .Field("misionOrder", &DailyMissionPrefab::misionOrder)
        .Field("controller", &DailyMissionPrefab::controller)
        .Field("button", &DailyMissionPrefab::button);
    // controller is also a key of DailyMissionPrefab. Each is tied to the member of its own class,
    // so the screen and its rows are each given theirs.
    r.Register<DailyMissionUI>("DailyMissionUI")
        .Base<GameUI>()
        .Field("controller", &DailyMissionUI::controller)
        .Field("items", &DailyMissionUI::items)
        .Field("closeButton", &DailyMissionUI::closeButton);
    // Both colours are scene data, so the look of today's entry and of the others can be changed
    // without touching code.
    r.Register<DailyRewardPrefab>("DailyRewardPrefab")
        .Field("lbDay", &DailyRewardPrefab::lbDay)
        .Field("lbAmount", &DailyRewardPrefab::lbAmount)
        .Field("background", &DailyRewardPrefab::background)
        .Field("todayColor", &DailyRewardPrefab::todayColor)
        .Field("otherColor", &DailyRewardPrefab::otherColor);
    // Lists no close button of its own, unlike DailyMissionUI; the button it has through Base is
    // backButton. rewards and rewardItems are separate members and easy to mix up.
    r.Register<DailyRewardUI>("DailyRewardUI")
        .Base<GameUI>()
        .Field("rewards", &DailyRewardUI::rewards)
        .Field("rewardItems", &DailyRewardUI::rewardItems)
        .Field("collectButton", &DailyRewardUI::collectButton)
        .Field("watchAdsButton", &DailyRewardUI::watchAdsButton);
    // The key sprHighLight has a capital L here, while SelectWeaponPrefab spells its key
    // sprHighlight. An entry copied from one to the other has to change that letter.
    r.Register<ShopItemPrefab>("ShopItemPrefab")
        .Field("sprIcon", &ShopItemPrefab::sprIcon)
        .Field("sprHighLight", &ShopItemPrefab::sprHighLight)
        .Field("lbName", &ShopItemPrefab::lbName)
        .Field("button", &ShopItemPrefab::button);
    // Several keys here are easy to get wrong. itemHoder is spelled as the member is, and
    // weaponspricon, boosterspricon and outfitspricon have no capitals. lbAmount and lbAmmoCount
    // are two different labels. The sprButton keys and the tab button keys are separate members
    // too, so a tab such as power-ups has both sprButtonPowerUps and tabPowerUpButton to set.
    r.Register<ShopItemUI>("ShopItemUI")
        .Base<GameUI>()
        .Field("itemHoder", &ShopItemUI::itemHoder)
        .Field("shopItemPrefab", &ShopItemUI::shopItemPrefab)
        .Field("sprButtonOutfit", &ShopItemUI::sprButtonOutfit)
        .Field("sprButtonWeapons", &ShopItemUI::sprButtonWeapons)
        .Field("sprButtonPowerUps", &ShopItemUI::sprButtonPowerUps)
        .Field("tabSelectedColor", &ShopItemUI::tabSelectedColor)
        .Field("tabDefaultColor", &ShopItemUI::tabDefaultColor)
        .Field("lbName", &ShopItemUI::lbName)
        .Field("lbCoin", &ShopItemUI::lbCoin)
        .Field("groupWeapon", &ShopItemUI::groupWeapon)
        .Field("groupPowerUp", &ShopItemUI::groupPowerUp)
        .Field("groupOutfit", &ShopItemUI::groupOutfit)
        .Field("buttonCoin", &ShopItemUI::buttonCoin)
        .Field("btnUpgrade", &ShopItemUI::btnUpgrade)
        .Field("btnUse", &ShopItemUI::btnUse)
        .Field("groupNotUnlocked", &ShopItemUI::groupNotUnlocked)
        .Field("groupUnlocked", &ShopItemUI::groupUnlocked)
        .Field("weaponspricon", &ShopItemUI::weaponspricon)
        .Field("sprDamage", &ShopItemUI::sprDamage)
        .Field("sprROF", &ShopItemUI::sprROF)
        .Field("sprRecoil", &ShopItemUI::sprRecoil)
        .Field("lbAmmoCount", &ShopItemUI::lbAmmoCount)
        .Field("lbUpgradePrice", &ShopItemUI::lbUpgradePrice)
        .Field("lbLevel", &ShopItemUI::lbLevel)
        .Field("boosterspricon", &ShopItemUI::boosterspricon)
        .Field("lbAmount", &ShopItemUI::lbAmount)
        .Field("lbDesc", &ShopItemUI::lbDesc)
        .Field("outfitspricon", &ShopItemUI::outfitspricon)
        .Field("sprHealth", &ShopItemUI::sprHealth)
        .Field("sprSpeed", &ShopItemUI::sprSpeed)
        .Field("lbEquip", &ShopItemUI::lbEquip)
        .Field("closeButton", &ShopItemUI::closeButton)
        .Field("tabOutfitButton", &ShopItemUI::tabOutfitButton)
        .Field("tabWeaponButton", &ShopItemUI::tabWeaponButton)
        .Field("tabPowerUpButton", &ShopItemUI::tabPowerUpButton)
        .Field("buyButton", &ShopItemUI::buyButton)
        .Field("upgradeButton", &ShopItemUI::upgradeButton)
        .Field("useButton", &ShopItemUI::useButton)
        .Field("videoCoinsButton", &ShopItemUI::videoCoinsButton);
    // The type name has a capital P in the middle, BackPackItemPrefab, but the screen it goes with
    // is BackpackUI. The backpack key is all lower case.
    r.Register<BackPackItemPrefab>("BackPackItemPrefab")
        .Field("id", &BackPackItemPrefab::id)
        .Field("backpack", &BackPackItemPrefab::backpack)
        .Field("button", &BackPackItemPrefab::button)
        .Field("icon", &BackPackItemPrefab::icon)
        .Field("label", &BackPackItemPrefab::label);
    // Some keys look alike but are separate members: x2CoinButton and x2Button, menuButton and
    // pauseMenuButton, panelPause and pauseButton. RateDialog starts with a capital, and Headshot
    // in lbMissionHeadshot becomes HeadShot in lbHeadShotCoin. Base adds Panel from GameUI, which
    // is apart from the panel keys listed here.
    r.Register<IngameUI>("IngameUI")
        .Base<GameUI>()
        .Field("game", &IngameUI::game)
        .Field("coinSound", &IngameUI::coinSound)
        .Field("panelPregame", &IngameUI::panelPregame)
        .Field("panelInplay", &IngameUI::panelInplay)
        .Field("panelPostGame", &IngameUI::panelPostGame)
        .Field("panelSelectWeapon", &IngameUI::panelSelectWeapon)
        .Field("sprHealthBar", &IngameUI::sprHealthBar)
        .Field("lbPowerUpCount", &IngameUI::lbPowerUpCount)
        .Field("x2CoinButton", &IngameUI::x2CoinButton)
        .Field("lbTime", &IngameUI::lbTime)
        .Field("grid", &IngameUI::grid)
        .Field("selectWeaponPrefab", &IngameUI::selectWeaponPrefab)
        .Field("lbMissionLevel", &IngameUI::lbMissionLevel)
        .Field("lbMissionKill", &IngameUI::lbMissionKill)
        .Field("lbMissionDamage", &IngameUI::lbMissionDamage)
        .Field("lbMissionHeadshot", &IngameUI::lbMissionHeadshot)
        .Field("lbLevelCoin", &IngameUI::lbLevelCoin)
        .Field("lbKillCoin", &IngameUI::lbKillCoin)
        .Field("lbDamageCoin", &IngameUI::lbDamageCoin)
        .Field("lbHeadShotCoin", &IngameUI::lbHeadShotCoin)
        .Field("lbWinOrLose", &IngameUI::lbWinOrLose)
        .Field("lbTotalCoin", &IngameUI::lbTotalCoin)
        .Field("lbCoinVideo", &IngameUI::lbCoinVideo)
        .Field("lbGetMulti", &IngameUI::lbGetMulti)
        .Field("RateDialog", &IngameUI::RateDialog)
        .Field("sprWeapon", &IngameUI::sprWeapon)
        .Field("panelFreeWeapon", &IngameUI::panelFreeWeapon)
        .Field("panelPause", &IngameUI::panelPause)
        .Field("quickPlayOnly", &IngameUI::quickPlayOnly)
        .Field("startButton", &IngameUI::startButton)
        .Field("freeWeaponButton", &IngameUI::freeWeaponButton)
        .Field("x2Button", &IngameUI::x2Button)
        .Field("replayButton", &IngameUI::replayButton)
        .Field("menuButton", &IngameUI::menuButton)
        .Field("rateNowButton", &IngameUI::rateNowButton)
        .Field("noRateButton", &IngameUI::noRateButton)
        .Field("shareButton", &IngameUI::shareButton)
        .Field("pauseButton", &IngameUI::pauseButton)
        .Field("resumeButton", &IngameUI::resumeButton)
        .Field("pauseMenuButton", &IngameUI::pauseMenuButton);
    // home and margin have defaults in the class, (0.5, 0.72) and 16, which hold when the scene
    // sets neither. Place reads both afresh whenever it runs, so they need not be set before the
    // card first shows. match is handed over at run time, and placed and placedOn are private
    // working state, so none of these has a key.
    r.Register<PreGamePlacement>("PreGamePlacement")
        .Field("keepClear", &PreGamePlacement::keepClear)
        .Field("home", &PreGamePlacement::home)
        .Field("margin", &PreGamePlacement::margin);
    // lbName and lbLevel are also keys of ShopItemUI, but each type's keys lead to its own
    // members, so the same word can be used again.
    r.Register<SelectWeaponPrefab>("SelectWeaponPrefab")
        .Field("sprIcon", &SelectWeaponPrefab::sprIcon)
        .Field("sprHighlight", &SelectWeaponPrefab::sprHighlight)
        .Field("lbName", &SelectWeaponPrefab::lbName)
        .Field("lbLevel", &SelectWeaponPrefab::lbLevel)
        .Field("button", &SelectWeaponPrefab::button);
    // This lbCoin is a different member from the lbCoin of ShopItemUI. A scene with both screens
    // sets each one.
    r.Register<ShopCoinUI>("ShopCoinUI")
        .Base<GameUI>()
        .Field("lbCoin", &ShopCoinUI::lbCoin)
        .Field("coinTopRight", &ShopCoinUI::coinTopRight);
    // Not entered as a GameUI, so Panel and backButton are not keys here. show is a member set by
    // name like the rest, not a call. backPackGroup has a capital P inside, while backpackGrid and
    // backpackTweener do not.
    r.Register<BackpackUI>("BackpackUI")
        .Field("backpackTweener", &BackpackUI::backpackTweener)
        .Field("backpackGrid", &BackpackUI::backpackGrid)
        .Field("backPackGroup", &BackpackUI::backPackGroup)
        .Field("itemsRow", &BackpackUI::itemsRow)
        .Field("lbGuide", &BackpackUI::lbGuide)
        .Field("toggleButton", &BackpackUI::toggleButton)
        .Field("itemPrefab", &BackpackUI::itemPrefab)
        .Field("show", &BackpackUI::show);
    // nothanksbutton is all lower case and is a separate member from declineButton. panel is the
    // class's own, as there is no Base entry.
    r.Register<WatchVideoContinue>("WatchVideoContinue")
        .Field("ingame", &WatchVideoContinue::ingame)
        .Field("panel", &WatchVideoContinue::panel)
        .Field("nothanksbutton", &WatchVideoContinue::nothanksbutton)
        .Field("sprBar", &WatchVideoContinue::sprBar)
        .Field("lbTimeCount", &WatchVideoContinue::lbTimeCount)
        .Field("reviveButton", &WatchVideoContinue::reviveButton)
        .Field("declineButton", &WatchVideoContinue::declineButton);
    // playerColors is a key of Game as well. The two are separate members, so a change of colours
    // in one does not carry over to the other.
    r.Register<MenuVisualEffectController>("MenuVisualEffectController")
        .Field("visualObject", &MenuVisualEffectController::visualObject)
        .Field("demoPlayers", &MenuVisualEffectController::demoPlayers)
        .Field("demoSpawns", &MenuVisualEffectController::demoSpawns)
        .Field("playerColors", &MenuVisualEffectController::playerColors)
        .Field("cameraShake", &MenuVisualEffectController::cameraShake)
        .Field("topPanel", &MenuVisualEffectController::topPanel);
}

// Enters Game, MatchPresenter and BackKey and no screen: the screens Game refers to have their
// entries in RegisterScreenTypes. A scene that holds both needs both functions to have run before
// it is read.
void RegisterMatchScreenTypes() {
    auto& r = Registry::Get();
    // The match controller's scene fields, the screens among them, are read here, where the screens are
    // known.
    r.Register<Game>("Game")
        .Field("playerPrefab", &Game::playerPrefab)
        .Field("mapPrefabs", &Game::mapPrefabs)
        .Field("weaponPool", &Game::weaponPool)
        .Field("playerController", &Game::playerController)
        .Field("AllowComputer", &Game::AllowComputer)
        .Field("menuUI", &Game::menuUI)
        .Field("ingameUI", &Game::ingameUI)
        .Field("backpackUI", &Game::backpackUI)
        .Field("weaponSpawns", &Game::weaponSpawns)
        .Field("playerColors", &Game::playerColors)
        .Field("bgSprites", &Game::bgSprites)
        .Field("mapBackground", &Game::mapBackground)
        .Field("shopcoin", &Game::shopcoin)
        .Field("reDropTime", &Game::reDropTime)
        .Field("visualEffect", &Game::visualEffect)
        .Field("dailyMission", &Game::dailyMission)
        .Field("explodingBox", &Game::explodingBox)
        .Field("damageDisplay", &Game::damageDisplay)
        .Field("watchToContinue", &Game::watchToContinue)
        .Field("FreePlayingWeaponID", &Game::FreePlayingWeaponID)
        .Field("blur", &Game::blur)
        .Field("lbLevelOutMenu", &Game::lbLevelOutMenu)
        .Field("CoinTween", &Game::CoinTween)
        .Field("MenuButtonTween", &Game::MenuButtonTween)
        .Field("PlayButtonTween", &Game::PlayButtonTween);
    // No keys: the name is enough to place the component in a scene, and nothing in it is set from
    // there through this entry.
    r.Register<MatchPresenter>("MatchPresenter");
    // game is the one link the scene has to supply. MenuUI, VersusUI and IngameUI use the same
    // key, each for its own member.
    r.Register<BackKey>("BackKey").Field("game", &BackKey::game);
}

}  // namespace rf
