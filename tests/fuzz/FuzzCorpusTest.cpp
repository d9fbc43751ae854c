// Every file of the fuzz corpus through its target: the seeds, and each input that once crashed or tripped
// a sanitizer (named crash-*), kept here so the fault stays fixed in every build, fuzzing or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "JsonMutator.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputLoadsWithoutAFault) {
    int files = 0;
    for (auto& folder : fs::directory_iterator(RAGFIGHT_FUZZ_CORPUS)) {
        rf::fuzz::Target target = rf::fuzz::Find(folder.path().filename().string());
        ASSERT_NE(target, nullptr) << "no fuzz target for corpus folder " << folder.path();
        for (auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            const std::string bytes = ss.str();
            target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    EXPECT_GT(files, 8) << "the corpus is missing";
}

// The structure-aware mutation must reach the values byte flips seldom make from valid data: a null, a
// value of another type and an empty list, each still in valid JSON and in only one of several documents.
TEST(FuzzMutation, TreeMutationsReachNullsOtherTypesAndEmptyListsInOneDocument) {
    const std::string first = R"({"name": "a", "children": [{"template": "templates/t1.json", "position": [0, 1, 0]}]})";
    const std::string second = R"({"name": "b", "tag": "Player"})";
    const std::string input = first + "\n--\n" + second;
    int nullTemplate = 0, otherTypeTemplate = 0, emptyList = 0, declined = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::vector<uint8_t> data(input.begin(), input.end());
        data.resize(4096);
        size_t n = rf::fuzz::MutateJsonTree(data.data(), input.size(), data.size(), seed, true);
        if (n == 0) {
            ++declined;
            continue;
        }
        const std::string out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
        size_t cut = out.find("\n--\n");
        ASSERT_NE(cut, std::string::npos) << "the documents stay apart: " << out;
        nlohmann::json a = nlohmann::json::parse(out.substr(0, cut), nullptr, false);
        nlohmann::json b = nlohmann::json::parse(out.substr(cut + 4), nullptr, false);
        ASSERT_FALSE(a.is_discarded() || b.is_discarded()) << out;
        bool firstChanged = a != nlohmann::json::parse(first), secondChanged = b != nlohmann::json::parse(second);
        EXPECT_FALSE(firstChanged && secondChanged) << "one document at a time: " << out;
        const nlohmann::json* kid = a.contains("children") && a["children"].is_array() && !a["children"].empty() &&
                                            a["children"][0].is_object() && a["children"][0].contains("template")
                                        ? &a["children"][0]["template"]
                                        : nullptr;
        if (kid && kid->is_null()) ++nullTemplate;
        if (kid && !kid->is_null() && !kid->is_string()) ++otherTypeTemplate;
        if (out.find("[]") != std::string::npos) ++emptyList;
    }
    EXPECT_GT(nullTemplate, 0);
    EXPECT_GT(otherTypeTemplate, 0);
    EXPECT_GT(emptyList, 0);
    EXPECT_LT(declined, 3000 / 2) << "the mutation mostly applies";

    std::vector<uint8_t> junk = {'{', 'x'};
    EXPECT_EQ(rf::fuzz::MutateJsonTree(junk.data(), junk.size(), 64, 7, false), 0u) << "not JSON: declined";
}
