/*
 * Turns the configuration text into an AssetBundles value or a reason for refusing it.
 * ParseRemoteConfig checks size and syntax, then passes the parts to ReadAdmob and ReadEntry,
 * which fetch their strings through Text. The first fault throws Refused, and the single catch
 * turns it into the error text, so a refusal does not hand out a half-filled configuration.
 * Nothing is kept between calls.
 */
#include "startup/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <set>

#include "platform/net/NetTuning.h"
#include "platform/net/UrlPolicy.h"
#include "startup/StartupTuning.h"

namespace rf {

namespace {

using Json = nlohmann::json;

// Carries the reason from any depth of the helpers straight to the catch in ParseRemoteConfig, so
// they need no error return of their own.
struct Refused {
    std::string why;
};

constexpr size_t MaxIdLength = 256;
constexpr size_t MaxNameLength = 64;

// A missing key gives the fallback, but a key that is present with another type, null included, is
// refused. The length limit counts bytes, so an accented letter in UTF-8 uses up two or more. The
// where argument builds messages such as "listAssetBundle[2].type is not a string".
std::string Text(const Json& object, const char* key, const std::string& where, std::string fallback,
                 size_t maxLength) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw Refused{where + "." + key + " is not a string"};
    std::string value = it->get<std::string>();
    if (value.size() > maxLength) throw Refused{where + "." + key + " is too long"};
    // The unsigned type matters: with a signed char, UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f) throw Refused{where + "." + key + " holds control characters"};
    return value;
}

// Only the object itself is required; an identifier that is left out becomes an empty string.
AdmobID ReadAdmob(const Json& j) {
    if (!j.is_object()) throw Refused{"admob is not an object"};
    AdmobID id;
    id.appId = Text(j, "appId", "admob", "", MaxIdLength);
    id.openApp = Text(j, "openApp", "admob", "", MaxIdLength);
    id.banner = Text(j, "banner", "admob", "", MaxIdLength);
    id.interstitial = Text(j, "interstitial", "admob", "", MaxIdLength);
    id.rewarded = Text(j, "rewarded", "admob", "", MaxIdLength);
    return id;
}

AssetBundleInfo ReadEntry(const Json& j, const std::string& where) {
    if (!j.is_object()) throw Refused{where + " is not an object"};
    AssetBundleInfo info;
    if (!j.contains("name")) throw Refused{where + " has no name"};
    info.name = Text(j, "name", where, "", MaxNameLength);
    if (info.name.empty()) throw Refused{where + " has an empty name"};
    // Unsigned again, because isalnum is undefined for negative values. "level_1.bundle" passes,
    // while a space or a slash is refused.
    for (unsigned char c : info.name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            throw Refused{where + ".name may hold only letters, digits, '_', '-' and '.'"};
    if (!j.contains("linkToAssetBundleOnServer")) throw Refused{where + " has no linkToAssetBundleOnServer"};
    info.linkToAssetBundleOnServer = Text(j, "linkToAssetBundleOnServer", where, "", 2048);
    if (auto refused = CheckFetchUrl(info.linkToAssetBundleOnServer))
        throw Refused{where + ".linkToAssetBundleOnServer: " + *refused};
    if (auto it = j.find("version"); it != j.end()) {
        // A value written as 3.0 is a floating-point number to the JSON library and is refused
        // here, as is a quoted "3".
        if (!it->is_number_integer()) throw Refused{where + ".version is not a whole number"};
        long long v = it->get<long long>();
        // Checked in the wide type before narrowing, since a value such as 3000000000 would not
        // fit in a 32-bit int.
        if (v < 0 || v > 1000000000) throw Refused{where + ".version is out of range"};
        info.version = static_cast<int>(v);
    }
    if (auto it = j.find("fileSize"); it != j.end()) {
        if (!it->is_number()) throw Refused{where + ".fileSize is not a number"};
        double size = it->get<double>();
        // Written as a negated comparison so that NaN, which compares false with everything, would
        // be refused too.
        if (!(size >= 0) || size > static_cast<double>(net_tuning::MaxBundleBytes))
            throw Refused{where + ".fileSize is out of range"};
        info.fileSize = size;
    }
    info.type = Text(j, "type", where, "", MaxNameLength);
    info.platform = Text(j, "platform", where, "Android", MaxNameLength);
    info.sha256 = Text(j, "sha256", where, "", 64);
    if (!info.sha256.empty()) {
        // Text has already refused anything longer than 64, so this catches the shorter ones.
        if (info.sha256.size() != 64) throw Refused{where + ".sha256 is not 64 hex digits"};
        for (char& c : info.sha256) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                throw Refused{where + ".sha256 is not 64 hex digits"};
            // Stored in lower case, so that "AB" and "ab" give the same digest text.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return info;
}

}  // namespace

RemoteConfigResult ParseRemoteConfig(std::string_view text) {
    RemoteConfigResult result;
    if (text.size() > net_tuning::MaxConfigBytes) {
        result.error = "configuration too large";
        return result;
    }
    // The last argument turns parse exceptions off; bad syntax comes back as a discarded value
    // instead.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.error = "configuration is not valid JSON";
        return result;
    }
    try {
        if (!j.is_object()) throw Refused{"configuration is not a JSON object"};
        AssetBundles config;
        auto admob = j.find("admob");
        if (admob == j.end()) throw Refused{"configuration has no admob"};
        config.admob = ReadAdmob(*admob);
        if (auto list = j.find("listAssetBundle"); list != j.end()) {
            if (!list->is_array()) throw Refused{"listAssetBundle is not a list"};
            if (list->size() > static_cast<size_t>(tune::startup::kMaxBundlesListed))
                throw Refused{"listAssetBundle lists too many bundles"};
            std::set<std::string> names;
            for (size_t i = 0; i < list->size(); ++i) {
                AssetBundleInfo info = ReadEntry((*list)[i], "listAssetBundle[" + std::to_string(i) + "]");
                // The comparison is exact, so "Map" and "map" count as two names.
                if (!names.insert(info.name).second)
                    throw Refused{"bundle name '" + info.name + "' appears twice"};
                config.listAssetBundle.push_back(std::move(info));
            }
        }
        // Reached only when every entry has passed, which keeps config empty after a refusal.
        result.config = std::move(config);
    } catch (const Refused& r) {
        result.error = r.why;
    }
    return result;
}

}  // namespace rf
