#pragma once
// A percentage display: a filled image and a label "50.0%" or, with a download size, "50.0% - 120MB".
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Image;
class Text;

class ProgressBar : public Component {
  public:
    int totalDownloadSizeInMB = 0;
    float percentComplete = 0;  ///< 0..1
    Ref<Image> slider;
    Ref<Text> percentLabel;

    int TotalDownloadSizeInMB() const { return totalDownloadSizeInMB; }
    void TotalDownloadSizeInMB(int megabytes);
    float PercentComplete() const { return percentComplete; }
    void PercentComplete(float fraction);
    void UpdatePercentDisplay();

    void Start() override;
};

}  // namespace rf
