#pragma once
// The preference store of the browser build: values kept in memory for reads and written through at once
// to the page's localStorage, which outlives a reload and a closed tab. Each value is its own entry,
// "<prefix><key>" -> "<kind>:<text>", so one refused write never damages the others.
//
// localStorage writes are synchronous, so a write is stored (or refused) before Set returns. A write the
// browser refuses (the origin's quota is used up, storage is switched off) is reported as a full disk is
// on desktop: an error line, Flush() false, and the change kept in memory and tried again at the next
// Flush, so nothing the player earned is dropped while the session lasts.
//
// A transaction (a purchase: its coins and its item) is written as one entry first, a journal under
// "<prefix without its last character>.transaction", then key by key, then the journal goes. A page that
// dies part way leaves the journal, and the next start completes it before reading anything, so the change
// lands whole or not at all.
#include <map>
#include <set>
#include <string>
#include <vector>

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
    void BeginTransaction() override;
    void EndTransaction() override;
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
    /// Inside a transaction the key is only noted, for the transaction's end.
    bool Store(const std::string& key, const Entry* entry);
    bool StoreNow(const std::string& key, const Entry* entry);
    /// Writes the current values of `keys` as one change (journal, entries, journal gone); false when the
    /// journal was refused, and the change is kept whole for the next Flush.
    bool StoreTogether(const std::vector<std::string>& keys);
    /// Completes a change a page that ended part way left in its journal.
    void FinishJournal();
    static std::string Encode(const Entry& e);

    std::string prefix;
    bool available = false;
    std::map<std::string, Entry> values;
    /// Keys whose last change the browser refused, to try again.
    std::map<std::string, bool> pending;
    std::string journalKey;
    int transactionDepth = 0;
    std::set<std::string> inTransaction;
    /// Transactions whose journal the browser refused, kept whole to try again.
    std::vector<std::vector<std::string>> pendingTogether;
};

}  // namespace rf
