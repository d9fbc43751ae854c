#pragma once
// The start-up without the network: loads the bundles shipped in the data folder, shows the privacy notice
// until the player accepts it once, then opens the first bundle's first scene. An empty list, a missing
// bundle or one without a scene falls back to the built-in gameplay scene, with a diagnostic line.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Bundle;
class Button;
class GameObject;

class LocalAssetBundle : public Component {
  public:
    Ref<GameObject> privacyPanel;
    /// The notice's accept control.
    Ref<Button> acceptButton;
    /// File names of the shipped bundles, in load order.
    std::vector<std::string> assetbudleName;
    /// Path of the first scene of each loaded bundle, in load order.
    std::vector<std::string> scenes;
    int isAcceptPrivacy = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGetBundle();
    /// Loads one shipped bundle into the asset lookup and notes its first scene; false when it cannot.
    bool LoadAssetBundle(const std::string& name);
    void AcceptPrivacy();
    bool IsAccpetPrivacy() const { return isAcceptPrivacy == 1; }
    /// Name of the scene opened: the first bundle's scene, or the built-in gameplay scene.
    const std::string& SceneToOpen() const { return sceneToOpen; }

  private:
    Routine LoadBundleList();
    Routine LoadScene();

    std::string sceneToOpen;
    bool bundlesFailed = false;
    std::vector<std::shared_ptr<Bundle>> loaded;
};

}  // namespace rf
