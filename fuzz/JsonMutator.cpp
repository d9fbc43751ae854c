#include "JsonMutator.h"

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rf::fuzz {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kSeparator = "\n--\n";
constexpr size_t kMaxDocuments = 4;
constexpr size_t kMaxNodes = 4096;  // values looked at per input: enough for every seed, bounded for junk

std::vector<std::string> SplitDocuments(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < kMaxDocuments) {
        size_t at = text.find(kSeparator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        start = at + kSeparator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

/// Every value of the tree, the root first, in pre-order.
void Collect(Json& v, std::vector<Json*>& out) {
    if (out.size() >= kMaxNodes) return;
    out.push_back(&v);
    if (v.is_structured())
        for (auto& child : v) Collect(child, out);
}

/// A value of a type other than `v`'s: each kind the loaders must tell apart.
Json OtherType(const Json& v, std::minstd_rand& rng) {
    static const Json kinds[] = {
        nullptr,
        true,
        0,
        -1,
        2147483648LL,
        1e39,
        0.5,
        "",
        "templates/t1.json",
        Json::array(),
        Json::array({0, 0, 0}),
        Json::object(),
    };
    constexpr size_t n = sizeof kinds / sizeof kinds[0];
    for (int tries = 0; tries < 8; ++tries) {
        const Json& pick = kinds[rng() % n];
        if (pick.type() != v.type()) return pick;
    }
    return nullptr;
}

/// Changes one value of the tree; false when the tree offers nothing to change.
bool MutateOne(Json& root, std::minstd_rand& rng) {
    std::vector<Json*> nodes;
    Collect(root, nodes);
    if (nodes.empty()) return false;
    Json& at = *nodes[rng() % nodes.size()];
    switch (rng() % 6) {
        case 0:  // null where a value stood
            if (at.is_null()) return false;
            at = nullptr;
            return true;
        case 1:  // a value of another type
            at = OtherType(at, rng);
            return true;
        case 2:  // an empty list or object in place of a full one, or a list where a scalar stood
            if (at.is_array() && !at.empty())
                at = Json::array();
            else if (at.is_object() && !at.empty())
                at = Json::object();
            else
                at = Json::array();
            return true;
        case 3:  // a key left out
            if (!at.is_object() || at.empty()) return false;
            at.erase(std::next(at.begin(), static_cast<std::ptrdiff_t>(rng() % at.size())));
            return true;
        case 4: {  // a subtree copied over another (a template where a number stood, a list in a list)
            Json copy = *nodes[rng() % nodes.size()];
            at = std::move(copy);
            return true;
        }
        default:  // a list entry repeated, or null added to a list
            if (!at.is_array()) return false;
            if (!at.empty() && rng() % 2)
                at.push_back(at[rng() % at.size()]);
            else
                at.push_back(nullptr);
            return true;
    }
}

}  // namespace

size_t MutateJsonTree(uint8_t* data, size_t size, size_t maxSize, unsigned seed, bool documents) {
    std::minstd_rand rng(seed ? seed : 1);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> docs = documents ? SplitDocuments(text) : std::vector<std::string>{std::string(text)};
    std::string& doc = docs[rng() % docs.size()];
    Json tree = Json::parse(doc, nullptr, false);
    if (tree.is_discarded()) return 0;
    bool changed = false;
    for (int tries = 0; tries < 8 && !changed; ++tries) changed = MutateOne(tree, rng);
    if (!changed) return 0;
    doc = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    for (size_t i = 0; i < docs.size(); ++i) {
        if (i) out += kSeparator;
        out += docs[i];
    }
    if (out.size() > maxSize) return 0;
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace rf::fuzz
