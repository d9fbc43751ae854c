#pragma once
// The player's persistent key-value store: 32-bit ints, 32-bit floats and strings under string keys.
// Every read names the default returned for an absent key; a value stored as another kind also reads as
// the default (with a warning), so a damaged or renamed key never turns into a wrong number.
#include <string>

namespace rf {

/// Stored with every value; the numbers are written to disk, so never renumber them.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

const char* PrefKindName(PrefKind kind);

class IPreferenceStore {
  public:
    virtual ~IPreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;

    /// The value reads back at once; a persistent store writes it to disk without holding up the caller.
    /// False when the store refused it.
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;

    /// Writes made from here to the matching EndTransaction are one change: a store that keeps them on disk
    /// stores all of them or none, however the process ends (a purchase is its coins and its item). Reads
    /// see each write at once, as outside a transaction. Pairs nest; only the outermost one ends the change.
    /// Main thread only, like every call here.
    virtual void BeginTransaction() {}
    /// Ends the change begun by BeginTransaction; it reaches the disk as one piece, without holding up the
    /// caller (Flush after it waits for it).
    virtual void EndTransaction() {}

    /// A moment when slow housekeeping may run (between matches, on close); writes never do it themselves.
    virtual void Checkpoint() {}
    /// Waits until every write made so far is on disk; false when some could not be written. A store
    /// that keeps nothing on disk has nothing to wait for.
    virtual bool Flush() { return true; }
};

}  // namespace rf
