/*
 * Awake settles which copy survives through the shared instance; a second Awake on the survivor
 * changes nothing.
 */
#include "screens/DontDestroyOnLoadThis.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace rf {

void DontDestroyOnLoadThis::Awake() {
    if (!instance) {
        instance.Reset(this);
        DontDestroyOnLoad(&gameObject());
    } else if (instance.Get() != this) {
        Destroy(&gameObject());
    }
}

}  // namespace rf
