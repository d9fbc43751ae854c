/*
 * Opens the game from bundles on disk with two routines: LoadBundleList loads the listed files one
 * by one, then LoadScene waits for the privacy answer and opens a scene. They share scenes, loaded
 * and bundlesFailed, and a single failure drops the whole set. The saved preference and the accept
 * button both set isAcceptPrivacy, which LoadScene polls, so bundles go on loading while the
 * notice is showing.
 */
#include "startup/LocalAssetBundle.h"

#include <filesystem>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "progress/PrefKeys.h"
#include "startup/LoadingController.h"
#include "startup/StartupTuning.h"

namespace rf {

void LocalAssetBundle::Awake() {
    if (Button* accept = acceptButton.Get()) {
        Ref<LocalAssetBundle> self(this);
        // Registered with this component as the key, which is what OnDestroy passes to remove it.
        accept->onClick.Add(this, [self] {
            if (self) self->AcceptPrivacy();
        });
    }
}

void LocalAssetBundle::OnDestroy() {
    if (Button* accept = acceptButton.Get()) accept->onClick.Remove(this);
}

void LocalAssetBundle::Start() {
    StartGetBundle();
    isAcceptPrivacy = Prefs().GetInt(prefkey::Privacy, 0);
    log::Info("privacy answer: {}", isAcceptPrivacy);
    // Anything but a saved acceptance asks again: a damaged value must not count as consent.
    if (GameObject* panel = privacyPanel.Get()) panel->SetActive(isAcceptPrivacy != 1);
}

void LocalAssetBundle::StartGetBundle() {
    StartRoutine(LoadBundleList());
}

bool LocalAssetBundle::LoadAssetBundle(const std::string& name) {
    // Names come from scene data, but a bundle name is a file name in the shipped folder, never a path.
    if (!IsSafeAssetPath(name) || name.find('/') != std::string::npos) {
        log::Error("bundle name '{}' is not a plain file name", name);
        return false;
    }
    const std::string& folder = ShippedBundleFolder();
    if (folder.empty()) {
        log::Error("no folder of shipped bundles is set");
        return false;
    }
    BundleOpen opened = Bundle::OpenFile((std::filesystem::path(folder) / name).string());
    if (!opened.bundle) {
        log::Error("{}", opened.error);
        return false;
    }
    if (opened.bundle->Scenes().empty()) {
        log::Error("bundle '{}' holds no scene", name);
        return false;
    }
    // All checks come before this point, so a refused bundle leaves no trace in the asset lookup,
    // and scenes and loaded grow together.
    scenes.push_back(opened.bundle->Scenes().front());
    Runtime::Current().assets().AddSource(opened.bundle);
    loaded.push_back(opened.bundle);
    Runtime::Current().assets().ClearCache();
    log::Info("bundle '{}' loaded; first scene {}", name, scenes.back());
    return true;
}

Routine LocalAssetBundle::LoadBundleList() {
    co_await WaitSeconds{tune::startup::kLocalFirstWait};
    for (const std::string& name : assetbudleName) {
        // A failure does not end the loop, so each bad bundle gets its own error line in a single
        // run.
        if (!LoadAssetBundle(name)) bundlesFailed = true;
        co_await WaitSeconds{tune::startup::kLocalWaitPerBundle};
    }
    StartRoutine(LoadScene());
}

Routine LocalAssetBundle::LoadScene() {
    while (isAcceptPrivacy != 1) co_await WaitSeconds{tune::startup::kPrivacyPollInterval};
    if (assetbudleName.empty())
        log::Error("no shipped bundles are listed; opening the built-in gameplay scene");
    else if (bundlesFailed || scenes.empty())
        log::Error("a shipped bundle did not load; opening the built-in gameplay scene");
    // One of the three conditions is enough. With three bundles listed and the second missing,
    // loaded holds two, and both are removed before the scene opens.
    if (assetbudleName.empty() || bundlesFailed || scenes.empty()) {
        // Half a set of bundles is no set: the built-in content alone.
        for (auto& bundle : loaded) Runtime::Current().assets().RemoveSource(bundle.get());
        Runtime::Current().assets().ClearCache();
        sceneToOpen = LoadingController::GameplayScene;
    } else {
        // Reduces the scene path to its bare name: "scenes/level.unity" becomes "level".
        sceneToOpen = std::filesystem::path(scenes.front()).stem().string();
    }
    if (!Runtime::Current().LoadScene(sceneToOpen)) log::Error("scene '{}' could not be opened", sceneToOpen);
}

void LocalAssetBundle::AcceptPrivacy() {
    // Ends the wait in LoadScene at its next poll, while the saved 1 keeps the panel hidden on
    // later starts.
    isAcceptPrivacy = 1;
    Prefs().SetInt(prefkey::Privacy, 1);
    if (GameObject* panel = privacyPanel.Get()) panel->SetActive(false);
}

}  // namespace rf
