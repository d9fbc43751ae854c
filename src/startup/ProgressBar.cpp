/*
 * Keeps a fill image and a text label in step with two stored numbers: each setter stores its
 * value and redraws both widgets through UpdatePercentDisplay, which skips a widget that is not
 * set.
 */
#include "startup/ProgressBar.h"

#include <spdlog/fmt/fmt.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rf {

void ProgressBar::TotalDownloadSizeInMB(int megabytes) {
    totalDownloadSizeInMB = megabytes;
    UpdatePercentDisplay();
}

void ProgressBar::PercentComplete(float fraction) {
    percentComplete = fraction;
    UpdatePercentDisplay();
}

void ProgressBar::UpdatePercentDisplay() {
    if (Image* fill = slider.Get()) fill->fillAmount = percentComplete;
    Text* label = percentLabel.Get();
    if (!label) return;
    std::string p = fmt::format("{:.1f}", percentComplete * 100);
    label->text = totalDownloadSizeInMB != 0 ? fmt::format("{}% - {}MB", p, totalDownloadSizeInMB) : p + "%";
}

void ProgressBar::Start() {
    TotalDownloadSizeInMB(0);
    PercentComplete(0);
    // Written last, since both setters above redraw the label and would overwrite this text.
    if (Text* label = percentLabel.Get()) label->text = "Searching Bundles. . .";
}

}  // namespace rf
