#include "screens/WatchVideoContinue.h"

namespace rf {

void WatchVideoContinue::HidePanel() {
    counting = false;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace rf
