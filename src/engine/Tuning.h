#pragma once
// The one table of play-shaping numbers. Each folder lists its values once, one line each, in its own
// `*Tuning.def` file of
//
//     RF_TUNE(kName, type, default, min, max, "unit", "what it does")
//
// Its `*Tuning.h` turns that list, through engine/TuningTable.inc, into plain globals (read in the hot paths
// like any variable, no lookup) and a Register function that enters every one into this registry, which serves content/tuning.json,
// --tune and --tune-list. The registered name is the folder and the value's name without its k,
// e.g. "character.punchDamage".
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace rf {

class Assets;

class TuningRegistry {
  public:
    enum class Type { Float, Int };

    struct Entry {
        std::string name;  ///< "folder.valueName"
        Type type = Type::Float;
        void* value = nullptr;  ///< the global the game reads
        double defaultValue = 0, min = 0, max = 0;
        const char* unit = "";
        const char* meaning = "";

        double Get() const;
    };

    /// The process's one table (the values are process-wide globals, so is their list).
    static TuningRegistry& Get();

    void Add(std::string_view folder, std::string_view id, float* value, float defaultValue, double min,
             double max, const char* unit, const char* meaning);
    void Add(std::string_view folder, std::string_view id, int* value, int defaultValue, double min,
             double max, const char* unit, const char* meaning);

    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries; }

    /// Sets `name` from typed text (plain decimal; whole for whole values) within its range. Empty on
    /// success, otherwise the reason, naming the value, and nothing changes.
    std::string Set(std::string_view name, std::string_view text);
    /// "NAME=VALUE", as --tune takes it.
    std::string SetAssignment(std::string_view assignment);
    /// Applies an object of name to number; every entry that cannot be taken (unknown name, wrong type, out
    /// of range) is skipped and gives one warning line naming it and `source`, which is returned too.
    std::vector<std::string> Apply(const nlohmann::json& overrides, std::string_view source = "tuning overrides");
    /// Applies the overrides in the JSON file `path` of `assets` when there is one. A file that is not JSON is
    /// one warning and leaves every value as it was; entries are taken as Apply takes them.
    std::vector<std::string> LoadOverrides(const Assets& assets, const std::string& path);
    /// Every value back to its default.
    void ResetDefaults();
    /// One line per value: name, default, range, unit and meaning.
    std::string ListText() const;

  private:
    void AddEntry(Entry e);
    std::string SetNumber(Entry& e, double v);

    std::vector<Entry> entries;
};

}  // namespace rf
