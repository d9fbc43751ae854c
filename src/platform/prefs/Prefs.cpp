/*
 * Hands out the installed preference store, or a shared in-memory one built on first use while
 * none is installed, and puts value kinds into words for log messages.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/MemoryPreferenceStore.h"

namespace rf {

namespace {
MemoryPreferenceStore& Fallback() {
    static MemoryPreferenceStore store;
    return store;
}
IPreferenceStore* gStore = nullptr;
}  // namespace

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "an int";
        case PrefKind::Float:
            return "a float";
        case PrefKind::String:
            return "a string";
    }
    // Reached when a number outside the enum was cast to PrefKind.
    return "an unknown kind";
}

IPreferenceStore& Prefs() {
    return gStore ? *gStore : Fallback();
}
void SetPrefs(IPreferenceStore* store) {
    gStore = store;
}

}  // namespace rf
