#pragma once
// The start-up screen and sequence: fetches the remote configuration, lets the bundle manager bring the
// bundles up to date (download bar), then loads "gameplay" (loading bar). Offline or with a failing
// server it retries with growing pauses for a few seconds at most, then goes on with the last good
// configuration and cached bundles (or the built-in content) and keeps retrying in the background.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "startup/Singleton.h"

namespace rf {

class GameObject;
class Image;
class Text;
struct SceneLoad;

class LoadingController : public Singleton<LoadingController> {
  public:
    /// Address of the remote configuration for every start-up scene made from now on ("" for none). The
    /// app sets it from the settings or --config-url.
    static inline std::string configUrl;
    /// Name of the scene loaded once the bundles are ready.
    static constexpr const char* GameplayScene = "gameplay";

    float loadingAmount = 0;
    Ref<GameObject> loadingBar;
    Ref<Image> loadingForceground;
    Ref<GameObject> downloadingAssetBar;
    Ref<Image> downloadingAssetForceground;
    Ref<Text> downloadingAssetTitle;
    Ref<Text> downloadingProgress;
    /// The configuration address this scene fetches; taken from configUrl when the scene starts.
    std::string LINK_MASTER_ASSETBUNDLE1;
    /// Seconds of real time to wait for the configuration before going on without it.
    float offlineAfterSeconds;

    LoadingController();
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Loads a scene in steps with activation held until the load is complete; the loading fill follows.
    Routine LoadScene(std::string sceneName);

    // What the bundle manager shows on this screen.
    void ShowDownloadBar(bool show);
    void ShowLoadingBar(bool show);
    /// Empty hides the title.
    void SetDownloadTitle(const std::string& text);
    void SetDownloadStatus(const std::string& text);
    void SetDownloadFill(float amount);
    float LoadingFill() const;
    void SetLoadingFill(float amount);

    /// The bundles are ready (or the start-up goes on without some): the scene load begins.
    bool Completed() const { return completed; }
    /// The start-up went on without a fresh configuration.
    bool WentOffline() const { return wentOffline; }

  private:
    Routine GetMasterJson();
    void GoOffline(const std::string& why);
    void OnBundlesReady();
    void OnBundlesFailed(const std::string& reasons);

    bool completed = false;
    bool wentOffline = false;
};

}  // namespace rf
