#include "engine/Time.h"

#include "engine/Math.h"

namespace rf {

Time& Time::Get() {
    static Time t;
    return t;
}

void Time::SetTimeScale(float scale) {
    timeScale = Clamp(scale, minTimeScale, maxTimeScale);
}

}  // namespace rf
