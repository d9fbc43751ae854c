#pragma once
// The preference store the game reads and writes. The app opens the profile's database and installs it;
// until then (tools, unit tests) an in-memory store stands in.
#include "platform/prefs/IPreferenceStore.h"

namespace rf {

IPreferenceStore& Prefs();
/// Installs `store` (not owned; it must outlive its use); null goes back to the in-memory store.
void SetPrefs(IPreferenceStore* store);

}  // namespace rf
