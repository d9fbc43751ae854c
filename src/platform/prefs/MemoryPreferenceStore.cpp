/*
 * Keeps each preference as a variant in a map, so the kind last written is held with the value.
 * The three getters go through Read, which returns the default for an absent key or a value of
 * another kind; the setters and deletes change the map directly and have no failure to report.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

#include "engine/Log.h"

namespace rf {

template <class T>
T MemoryPreferenceStore::Read(const std::string& key, PrefKind wanted, const T& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    // The variant's index is cast to PrefKind, so the alternatives and the enum numbers must stay
    // in step or the warning names the wrong kind.
    log::Warning("preferences: '{}' holds {} but was read as {}; using the default", key,
                 PrefKindName(static_cast<PrefKind>(it->second.index())), PrefKindName(wanted));
    return defaultValue;
}

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read<int>(key, PrefKind::Int, defaultValue);
}
float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, PrefKind::Float, defaultValue);
}
std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, PrefKind::String, defaultValue);
}

bool MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    // Assigning replaces the alternative too, so a key that held a string becomes an int.
    values[key] = value;
    return true;
}
bool MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    values[key] = value;
    return true;
}
bool MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    return true;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values.count(key) > 0;
}
bool MemoryPreferenceStore::DeleteKey(const std::string& key) {
    // Erasing an absent key also counts as success.
    values.erase(key);
    return true;
}
bool MemoryPreferenceStore::DeleteAll() {
    values.clear();
    return true;
}

}  // namespace rf
