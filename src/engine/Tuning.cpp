/*
 * Holds a table that maps dotted names to float and int globals, and changes those globals through
 * range checks. Add fills the table; after that, typed text arrives through Set or SetAssignment
 * and JSON through LoadOverrides and Apply. These paths meet in SetNumber, which writes through
 * the stored pointer, so game code sees a new value the next time it reads its global. Problems
 * come back as text instead of exceptions, and a refused value leaves the global as it was.
 * Registration has to come first, because a name that is not in the table yet is reported as
 * unknown.
 */
#include "engine/Tuning.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/NumberText.h"

namespace rf {

namespace {

/// "kPunchDamage" -> "punchDamage"; a name without the k just starts lower case.
std::string ValueName(std::string_view id) {
    // The upper-case test keeps an ordinary word whole: "kick" stays "kick". The size check guards
    // id[1], and the unsigned char casts are needed because the cctype functions are undefined for
    // negative char values.
    if (id.size() > 1 && id[0] == 'k' && std::isupper(static_cast<unsigned char>(id[1]))) id.remove_prefix(1);
    std::string name(id);
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

/// The shortest plain decimal that reads back as the same float ("0.1", not "0.100000001"; "30", not "3e+01").
std::string Shortest(double v) {
    char buffer[64];
    // Tries more decimals until the text reads back as the same float: 0.25 gives "0", then "0.2",
    // then "0.25" and stops. Comparing as float matters because a float default widened to double
    // carries extra digits that would otherwise be printed. If nothing matches, the 12-decimal
    // text is returned.
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        if (static_cast<float>(std::strtod(buffer, nullptr)) == static_cast<float>(v)) break;
    }
    return buffer;
}

}  // namespace

double TuningRegistry::Entry::Get() const {
    return type == Type::Float ? static_cast<double>(*static_cast<const float*>(value))
                               : *static_cast<const int*>(value);
}

TuningRegistry& TuningRegistry::Get() {
    static TuningRegistry registry;
    return registry;
}

void TuningRegistry::AddEntry(Entry e) {
    for (Entry& old : entries)
        if (old.name == e.name) {
            old = e;  // registering a folder again (each test binary may) changes nothing
            return;
        }
    // Growing the vector can move the entries, so a pointer from Find must not be kept across a
    // registration that adds a name.
    entries.push_back(std::move(e));
}

void TuningRegistry::Add(std::string_view folder, std::string_view id, float* value, float defaultValue,
                         double min, double max, const char* unit, const char* meaning) {
    // The unit and meaning pointers are stored as they are, without copying the text, so they must
    // outlive the registry, as string literals do. The same holds for the pointer to the global.
    AddEntry({std::string(folder) + "." + ValueName(id), Type::Float, value, defaultValue, min, max, unit,
              meaning});
}

void TuningRegistry::Add(std::string_view folder, std::string_view id, int* value, int defaultValue,
                         double min, double max, const char* unit, const char* meaning) {
    AddEntry({std::string(folder) + "." + ValueName(id), Type::Int, value, static_cast<double>(defaultValue),
              min, max, unit, meaning});
}

const TuningRegistry::Entry* TuningRegistry::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::string TuningRegistry::SetNumber(Entry& e, double v) {
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too. Both bounds are themselves allowed.
    if (!(v >= e.min && v <= e.max))
        return e.name + ": " + Shortest(v) + " is outside " + numbertext::RangeText(e.min, e.max);
    if (e.type == Type::Float)
        *static_cast<float*>(e.value) = static_cast<float>(v);
    else
        *static_cast<int*>(e.value) = static_cast<int>(v);
    return {};
}

std::string TuningRegistry::Set(std::string_view name, std::string_view text) {
    // Find is const so that readers can use it; the cast is sound here because Set is non-const
    // and the entry lives in this object's own vector.
    Entry* e = const_cast<Entry*>(Find(name));
    if (!e) return "unknown tuning value '" + std::string(name) + "' (--tune-list lists them)";
    std::string why;
    if (e->type == Type::Int) {
        long long v = 0;
        if (!ReadWholeNumber<long long>(text, static_cast<long long>(e->min), static_cast<long long>(e->max),
                                        v, why))
            return e->name + ": " + why;
        return SetNumber(*e, static_cast<double>(v));
    }
    double v = 0;
    if (!ReadDecimalNumber(text, e->min, e->max, v, why)) return e->name + ": " + why;
    return SetNumber(*e, v);
}

std::string TuningRegistry::SetAssignment(std::string_view assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return "'" + std::string(assignment) + "' must be NAME=VALUE, e.g. character.punchDamage=30";
    // Splits at the first '=', so "a=b=c" looks up "a" and hands "b=c" to the number parser.
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1));
}

std::vector<std::string> TuningRegistry::Apply(const nlohmann::json& overrides, std::string_view source) {
    std::vector<std::string> warnings;
    if (!overrides.is_object()) {
        warnings.push_back("expected an object of tuning name to number; using the defaults");
    } else {
        for (const auto& [name, v] : overrides.items()) {
            Entry* e = const_cast<Entry*>(Find(name));
            if (!e) {
                warnings.push_back("unknown tuning value '" + name + "' ignored");
                continue;
            }
            // A float entry takes any JSON number, but an int entry needs one written as an
            // integer: 30 fits, while 30.0 is parsed as floating point and refused.
            bool fits = e->type == Type::Int ? v.is_number_integer() : v.is_number();
            if (!fits) {
                warnings.push_back(name + ": expected " +
                                   (e->type == Type::Int ? "a whole number" : "a number") + ", got " +
                                   v.dump() + "; ignored");
                continue;
            }
            double number = v.get<double>();
            // Entries stand alone: a refused one does not undo those already set or stop those
            // after it.
            if (std::string why = SetNumber(*e, number); !why.empty()) warnings.push_back(why + "; ignored");
        }
    }
    for (std::string& w : warnings) {
        w = std::string(source) + ": " + w;
        log::Warning("tuning: {}", w);
    }
    return warnings;
}

std::vector<std::string> TuningRegistry::LoadOverrides(const Assets& assets, const std::string& path) {
    // Having no override file is a normal case, so it gives no warning.
    if (!assets.Exists(path)) return {};
    nlohmann::json overrides;
    try {
        overrides = assets.LoadJson(path);
    } catch (const std::exception& e) {
        std::string why = std::string(e.what()) + "; using the defaults";
        log::Warning("tuning: {}", why);
        return {why};
    }
    return Apply(overrides, path);
}

void TuningRegistry::ResetDefaults() {
    // Defaults pass the same range check and the result is dropped, so a default must lie within
    // its own min and max to be restored.
    for (Entry& e : entries) SetNumber(e, e.defaultValue);
}

std::string TuningRegistry::ListText() const {
    std::string out;
    for (const Entry& e : entries) {
        // Prints the default and not the current value, so the list reads the same before and
        // after overrides.
        out += e.name + " = " + Shortest(e.defaultValue) + " " + e.unit + " (" +
               numbertext::RangeText(e.min, e.max) + (e.type == Type::Int ? ", whole" : "") +
               "): " + e.meaning + "\n";
    }
    return out;
}

}  // namespace rf
