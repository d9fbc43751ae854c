/*
 * Holds the one reference through which screens find the running match. Clearing works only for
 * the control that is still current, so an old match destroyed late cannot unset its successor.
 */
#include "screens/MatchControl.h"

namespace rf {

namespace {
Ref<MatchControl> current;
}  // namespace

MatchControl* MatchControl::Current() {
    return current.Get();
}

void MatchControl::SetCurrent(MatchControl* control) {
    current = control;
}

void MatchControl::ClearCurrent(const MatchControl* control) {
    if (current.Get() == control) current.Reset();
}

}  // namespace rf
