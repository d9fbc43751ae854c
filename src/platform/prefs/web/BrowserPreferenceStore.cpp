/*
 * Keeps preferences in a map in memory and writes changes through to the browser's localStorage,
 * one entry per key, as a kind letter, a colon and the value's text. The constructor loads the
 * entries under the prefix, then completes a transaction that was cut short. A single change goes
 * from Set through Store to StoreNow; in a transaction Store only notes the key, and
 * EndTransaction hands the noted keys to StoreTogether, which writes a journal entry before it
 * touches them. Refused keys are kept in pending and refused groups in pendingTogether, where
 * Flush tries them again.
 */
#include "platform/prefs/web/BrowserPreferenceStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace rf {

namespace {

// 0 stored, 1 refused for space, 2 refused otherwise (storage off, private mode), 3 no storage at all.
EM_JS(int, rf_local_set, (const char* key, const char* value), {
    try {
        // Even naming localStorage can throw when the page is denied it, so this test stands
        // inside the try.
        if (typeof localStorage === 'undefined' || localStorage === null) return 3;
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return (e && (e.name === 'QuotaExceededError' || e.code === 22 || e.code === 1014)) ? 1 : 2;
    }
});

// The stored text of one entry (malloc'd), or null when there is none.
EM_JS(char*, rf_local_get, (const char* key), {
    try {
        var v = localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var out = _malloc(n);
        stringToUTF8(v, out, n);
        return out;
    } catch (e) {
        return 0;
    }
});

// Removing an entry that does not exist is no error in localStorage, so a key that was never
// stored also gives 0.
EM_JS(int, rf_local_remove, (const char* key), {
    try {
        if (typeof localStorage === 'undefined' || localStorage === null) return 3;
        localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        return 2;
    }
});

// Every entry under the prefix as "key\0value\0...", malloc'd; null when there is no storage.
EM_JS(char*, rf_local_load, (const char* prefix), {
    try {
        if (typeof localStorage === 'undefined' || localStorage === null) return 0;
        var p = UTF8ToString(prefix);
        var parts = [];
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            if (k !== null && k.indexOf(p) === 0) parts.push(k.substring(p.length), localStorage.getItem(k));
        }
        // One byte for the zero that ends the list, then each string's UTF-8 length plus its own
        // zero: "a" and "i:5" need 1 + 2 + 4 = 7. With no entries the result is a single zero
        // byte, which tells an empty storage from none.
        var bytes = 1;
        for (var j = 0; j < parts.length; ++j) bytes += lengthBytesUTF8(parts[j]) + 1;
        var out = _malloc(bytes);
        var at = out;
        for (var j = 0; j < parts.length; ++j) {
            stringToUTF8(parts[j], at, lengthBytesUTF8(parts[j]) + 1);
            at += lengthBytesUTF8(parts[j]) + 1;
        }
        HEAPU8[at] = 0;
        return out;
    } catch (e) {
        return 0;
    }
});

const char* RefusalText(int code) {
    switch (code) {
        case 1:
            return "the browser's storage for this page is full";
        case 3:
            return "the browser gives this page no storage";
        default:
            return "the browser refused to store it";
    }
}

// The buffer has room to spare: a long result such as -1.17549435e-38 takes 15 characters and the
// ending zero. 0.1f becomes 0.100000001.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // nine digits read back exactly
    return buf;
}

}  // namespace

// The journal key is the prefix with its last character replaced by ".transaction": "game/" gives
// "game.transaction", which does not begin with "game/" and so is not loaded as a value. The
// initialiser reads prefix, so prefix has to be declared ahead of journalKey.
BrowserPreferenceStore::BrowserPreferenceStore(std::string p)
    : prefix(std::move(p)), journalKey(prefix.substr(0, prefix.empty() ? 0 : prefix.size() - 1) + ".transaction") {
    char* all = rf_local_load(prefix.c_str());
    // Has to be set before FinishJournal runs, since StoreNow refuses everything while it is
    // false.
    available = all != nullptr;
    if (!all) {
        log::Error("preferences: the browser gives this page no storage; this session starts from the defaults");
        return;
    }
    // Pairs of NUL-ended strings, an empty key ending the list (keys are never empty: the game names them).
    for (const char* at = all; *at;) {
        std::string key = at;
        at += key.size() + 1;
        std::string stored = at;
        at += stored.size() + 1;
        // The length is tested first so that both index reads stay in range. "s:" passes as an
        // empty string; whether a number's text parses is left to Read.
        if (stored.size() < 2 || stored[1] != ':' || (stored[0] != 'i' && stored[0] != 'f' && stored[0] != 's')) {
            log::Warning("preferences: '{}' holds a damaged value; using the default", key);
            continue;
        }
        PrefKind kind = stored[0] == 'i' ? PrefKind::Int : stored[0] == 'f' ? PrefKind::Float : PrefKind::String;
        values[key] = Entry{kind, stored.substr(2)};
    }
    std::free(all);
    FinishJournal();
    log::Info("preferences: {} values in the browser's storage", values.size());
}

// Int 42 becomes "i:42". The constructor and FinishJournal take this form apart again, so a new
// kind has to be added in all three.
std::string BrowserPreferenceStore::Encode(const Entry& e) {
    const char tag = e.kind == PrefKind::Int ? 'i' : e.kind == PrefKind::Float ? 'f' : 's';
    return std::string(1, tag) + ":" + e.text;
}

// Replays the journal without asking which keys were already stored, since writing the same value
// twice changes nothing. It runs after the load, so the journal's values replace the older ones
// just read.
void BrowserPreferenceStore::FinishJournal() {
    char* text = rf_local_get(journalKey.c_str());
    if (!text) return;
    nlohmann::json journal = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    // The first test guards the others, as indexing an array or a number by name throws. A missing
    // member is added as null by the index and then fails its own test.
    if (!journal.is_object() || !journal["set"].is_object() || !journal["remove"].is_array()) {
        log::Error("preferences: an unfinished change in the browser's storage is damaged; it is left out");
        rf_local_remove(journalKey.c_str());
        return;
    }
    std::vector<std::string> keys;
    for (auto& [key, stored] : journal["set"].items()) {
        std::string v = stored.is_string() ? stored.get<std::string>() : "";
        if (v.size() < 2 || v[1] != ':' || (v[0] != 'i' && v[0] != 'f' && v[0] != 's')) continue;
        values[key] = Entry{v[0] == 'i' ? PrefKind::Int : v[0] == 'f' ? PrefKind::Float : PrefKind::String, v.substr(2)};
        keys.push_back(key);
    }
    for (auto& key : journal["remove"])
        if (key.is_string()) values.erase(key.get<std::string>()), keys.push_back(key.get<std::string>());
    log::Warning("preferences: completing a change of {} values the page was closed in the middle of", keys.size());
    bool all = true;
    for (auto& key : keys) {
        auto it = values.find(key);
        // StoreNow stands left of && so that each key is tried; the other way round, the first
        // refusal would skip the rest.
        all = StoreNow(key, it == values.end() ? nullptr : &it->second) && all;
    }
    if (all) rf_local_remove(journalKey.c_str());
}

template <class T>
T BrowserPreferenceStore::Read(const std::string& key, PrefKind wanted, const T& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const Entry& e = it->second;
    if (e.kind != wanted) {
        log::Warning("preferences: '{}' holds {} but was read as {}; using the default", key, PrefKindName(e.kind),
                     PrefKindName(wanted));
        return defaultValue;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return e.text;
    } else {
        T v{};
        const char* first = e.text.c_str();
        const char* last = first + e.text.size();
        bool ok;
        if constexpr (std::is_same_v<T, float>) {
            char* end = nullptr;
            v = std::strtof(first, &end);
            // Empty text leaves end equal to last, so it needs its own test. Comparing end with
            // last refuses leftovers, as in "1.5x".
            ok = !e.text.empty() && end == last;
        } else {
            auto [end, ec] = std::from_chars(first, last, v);
            // from_chars itself reports empty text and numbers too large for an int, such as
            // 99999999999.
            ok = ec == std::errc() && end == last;
        }
        if (!ok) {
            log::Warning("preferences: '{}' holds a damaged value; using the default", key);
            return defaultValue;
        }
        return v;
    }
}

int BrowserPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read<int>(key, PrefKind::Int, defaultValue);
}
float BrowserPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, PrefKind::Float, defaultValue);
}
std::string BrowserPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, PrefKind::String, defaultValue);
}

bool BrowserPreferenceStore::SetInt(const std::string& key, int value) {
    return Set(key, PrefKind::Int, std::to_string(value));
}
bool BrowserPreferenceStore::SetFloat(const std::string& key, float value) {
    return Set(key, PrefKind::Float, FloatText(value));
}
bool BrowserPreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Set(key, PrefKind::String, value);
}

bool BrowserPreferenceStore::Set(const std::string& key, PrefKind kind, std::string text) {
    Entry& e = values[key];
    e = Entry{kind, std::move(text)};
    Store(key, &e);
    return true;  // readable at once, as on desktop; a refusal shows in Flush
}

bool BrowserPreferenceStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

// Unlike the SQLite store, this returns false and leaves storage alone when memory has no such
// key.
bool BrowserPreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(key) == 0) return false;
    Store(key, nullptr);
    return true;
}

bool BrowserPreferenceStore::DeleteAll() {
    std::map<std::string, Entry> old;
    // Emptied first, so a transaction that ends later finds no value for these keys and records
    // them as removals.
    old.swap(values);
    for (auto& [key, entry] : old) Store(key, nullptr);
    return true;
}

// Inside a transaction the entry is ignored and only the key noted; the value is looked up when
// the transaction ends, so the last one set counts. True then means noted, not stored.
bool BrowserPreferenceStore::Store(const std::string& key, const Entry* entry) {
    if (transactionDepth > 0) {
        inTransaction.insert(key);
        return true;
    }
    return StoreNow(key, entry);
}

// Writes one entry, or removes it when entry is null, and keeps pending in step: success clears
// the key, a refusal adds it. A key already pending is not logged again until it has been stored
// in between.
bool BrowserPreferenceStore::StoreNow(const std::string& key, const Entry* entry) {
    if (!available) return false;  // said once when opened
    int code;
    if (entry) {
        code = rf_local_set((prefix + key).c_str(), Encode(*entry).c_str());
    } else {
        code = rf_local_remove((prefix + key).c_str());
    }
    if (code == 0) {
        pending.erase(key);
        return true;
    }
    if (!pending.count(key)) log::Error("preferences: cannot save '{}': {}", key, RefusalText(code));
    pending[key] = true;
    return false;
}

void BrowserPreferenceStore::BeginTransaction() {
    ++transactionDepth;
}

void BrowserPreferenceStore::EndTransaction() {
    if (transactionDepth == 0) {
        log::Warning("preferences: a transaction was ended that was never begun");
        return;
    }
    if (--transactionDepth > 0) return;
    std::vector<std::string> keys(inTransaction.begin(), inTransaction.end());
    inTransaction.clear();
    if (!keys.empty() && !StoreTogether(keys)) pendingTogether.push_back(std::move(keys));
}

// Makes a group survive a page closed halfway: with a=1 and b=2, closing after a is written leaves
// a journal holding both, and the next start writes both. False means the journal was refused and
// no key was touched, so the caller keeps the group whole for Flush.
bool BrowserPreferenceStore::StoreTogether(const std::vector<std::string>& keys) {
    if (!available) return true;  // nothing reaches storage this session; said once when opened
    if (keys.size() == 1) {
        auto it = values.find(keys[0]);
        StoreNow(keys[0], it == values.end() ? nullptr : &it->second);
        return true;  // one key is one entry: whole already, or refused and retried on its own
    }
    // Both members are created even if one stays empty, because FinishJournal rejects a journal
    // without an object in "set" and an array in "remove".
    nlohmann::json journal = {{"set", nlohmann::json::object()}, {"remove", nlohmann::json::array()}};
    for (auto& key : keys) {
        auto it = values.find(key);
        if (it == values.end())
            journal["remove"].push_back(key);
        else
            journal["set"][key] = Encode(it->second);
    }
    int code = rf_local_set(journalKey.c_str(), journal.dump().c_str());
    if (code != 0) {
        // Logged only while no other group waits, so several refused in a row give one line.
        if (pendingTogether.empty())
            log::Error("preferences: cannot save a change of {} values: {}", keys.size(), RefusalText(code));
        return false;
    }
    bool all = true;
    for (auto& key : keys) {
        auto it = values.find(key);
        all = StoreNow(key, it == values.end() ? nullptr : &it->second) && all;
    }
    // A key refused now is retried on its own; the journal stays until all of them are stored, so a page
    // closed before then completes the change at its next start.
    if (all) rf_local_remove(journalKey.c_str());
    return true;
}

// Tries the refused groups first, then the single keys, including those just refused out of a
// group. Changes of a transaction still open are not counted in the result.
bool BrowserPreferenceStore::Flush() {
    if (!available) return false;  // nothing reaches storage this session; said once when opened
    std::vector<std::vector<std::string>> together;
    // Swapped out because groups refused again are added to pendingTogether during the loop.
    together.swap(pendingTogether);
    for (auto& keys : together)
        if (!StoreTogether(keys)) pendingTogether.push_back(keys);
    // Each refused change goes again with the value it has now (or as its removal); Store reports only
    // keys that were not refused before, so a full storage gives one line per key, not one per try.
    std::map<std::string, bool> retry = pending;
    // Walks a copy, since StoreNow erases the keys it stores from pending.
    for (auto& [key, unused] : retry) {
        auto it = values.find(key);
        Store(key, it == values.end() ? nullptr : &it->second);
    }
    // With nothing waiting, a journal kept for keys refused earlier has done its work; left in
    // place, it would be replayed at the next start.
    if (pending.empty() && pendingTogether.empty()) rf_local_remove(journalKey.c_str());
    return pending.empty() && pendingTogether.empty();
}

}  // namespace rf
