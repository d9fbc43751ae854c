#include "engine/Time.h"

#include <algorithm>

#include "engine/Math.h"

namespace rf {

Time& Time::Get() {
    static Time t;
    return t;
}

void Time::SetTimeScale(float scale) {
    if (scale != scale) return;  // NaN: keep the current scale
    timeScale = Clamp(scale, std::max(0.0f, minTimeScale), maxTimeScale);
}

}  // namespace rf
