#pragma once
// Implemented by controls that take pointer events (buttons, the on-screen stick). A finger that goes
// down on a control keeps sending its drags and its lift to that control, whatever it moves over.
#include "platform/input/PointerEvent.h"

namespace rf {

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace rf
