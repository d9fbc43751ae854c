#pragma once
// The preference store of the browser build: values kept in memory for reads and written through at once
// to the page's localStorage, which outlives a reload and a closed tab. Each value is its own entry,
// "<prefix><key>" -> "<kind>:<text>", so one refused write never damages the others.
//
// localStorage writes are synchronous, so a write is stored (or refused) before Set returns. A write the
// browser refuses (the origin's quota is used up, storage is switched off) is reported as a full disk is
// on desktop: an error line, Flush() false, and the change kept in memory and tried again at the next
// Flush, so nothing the player earned is dropped while the session lasts.
#include <map>
#include <string>

#include "platform/prefs/IPreferenceStore.h"

namespace rf {

class BrowserPreferenceStore final : public IPreferenceStore {
  public:
    /// Reads every entry under `prefix` into memory.
    explicit BrowserPreferenceStore(std::string prefix = "ragfight/");

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    /// Tries the refused writes again; false while any is still refused.
    bool Flush() override;

    /// False when the browser gives no storage at all (values live for this session only).
    bool IsPersistent() const { return available; }

  private:
    struct Entry {
        PrefKind kind;
        std::string text;  // the value as stored: decimal for numbers
    };
    template <class T>
    T Read(const std::string& key, PrefKind wanted, const T& defaultValue) const;
    bool Set(const std::string& key, PrefKind kind, std::string text);
    /// Writes one entry (or removes it when `entry` is null); false, with an error line, when refused.
    bool Store(const std::string& key, const Entry* entry);

    std::string prefix;
    bool available = false;
    std::map<std::string, Entry> values;
    /// Keys whose last change the browser refused, to try again.
    std::map<std::string, bool> pending;
};

}  // namespace rf
