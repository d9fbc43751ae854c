#pragma once
// A preference store that lives in memory only: unit tests of game code, and the store the game keeps
// when no profile database could be opened.
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/IPreferenceStore.h"

namespace rf {

class MemoryPreferenceStore final : public IPreferenceStore {
  public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;

    int Count() const { return static_cast<int>(values.size()); }

  private:
    // Alternatives in PrefKind order.
    using Value = std::variant<int, float, std::string>;
    template <class T>
    T Read(const std::string& key, PrefKind wanted, const T& defaultValue) const;
    std::map<std::string, Value> values;
};

}  // namespace rf
