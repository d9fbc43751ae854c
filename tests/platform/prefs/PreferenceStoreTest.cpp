// The store contract, run against both stores: kinds, defaults, wrong-kind reads, deletion.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

// One parameter of the suite: the name ends up in the test's name, and make builds the store,
// using the folder if that store needs files.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPreferenceStore>(const test::TempFolder&)> make;
};

class PreferenceStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    test::TempFolder folder;
    // Must stay below folder: members are built in declaration order, so make needs the folder to
    // exist already, and the store is destroyed before the folder.
    std::unique_ptr<IPreferenceStore> store = GetParam().make(folder);
};

TEST_P(PreferenceStoreTest, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("missing"), "");
    // Checked after the reads, so a read that stored its default under the missing key would fail
    // here.
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST_P(PreferenceStoreTest, EachKindReadsBackExactly) {
    // The smallest positive float, a subnormal: it would come back as 0 if the store flushed such
    // values or rounded them through short decimal text.
    const float tiny = std::nextafter(0.0f, 1.0f);
    ASSERT_TRUE(store->SetInt("max", INT_MAX));
    ASSERT_TRUE(store->SetInt("min", INT_MIN));
    ASSERT_TRUE(store->SetFloat("third", 1.0f / 3.0f));
    ASSERT_TRUE(store->SetFloat("tiny", tiny));
    ASSERT_TRUE(store->SetFloat("big", -FLT_MAX));
    ASSERT_TRUE(store->SetString("text", "2024:3:7:2"));
    ASSERT_TRUE(store->SetString("empty", ""));
    // The length is passed because a plain C string would end at the NUL: the five bytes are a,
    // NUL, b, C3 and A9.
    ASSERT_TRUE(store->SetString("bytes", std::string("a\0b\xc3\xa9", 5)));

    EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
    EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
    EXPECT_EQ(store->GetFloat("third", 0), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("tiny", 0), tiny);
    EXPECT_EQ(store->GetFloat("big", 0), -FLT_MAX);
    EXPECT_EQ(store->GetString("text", "x"), "2024:3:7:2");
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_EQ(store->GetString("bytes", "x"), std::string("a\0b\xc3\xa9", 5));
    EXPECT_TRUE(store->HasKey("empty"));
}

TEST_P(PreferenceStoreTest, OverwritingChangesValueAndKind) {
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
    store->SetString("k", "now text");
    EXPECT_EQ(store->GetString("k", ""), "now text");
    // A key has one value of one kind, so the earlier 2 must not linger behind the text.
    EXPECT_EQ(store->GetInt("k", -5), -5);
}

TEST_P(PreferenceStoreTest, WrongKindReadsTheDefaultWithAWarning) {
    store->SetInt("int", 5);
    store->SetFloat("float", 1.5f);
    store->SetString("string", "7");
    // Three stored kinds, each read as the other two, make six cases. The defaults differ from
    // what a conversion would give: the text "7" read as an int must yield -1, not 7.
    struct Case {
        const char* what;
        std::function<bool()> readsDefault;
    } cases[] = {
        {"int as float", [&] { return store->GetFloat("int", -1.0f) == -1.0f; }},
        {"int as string", [&] { return store->GetString("int", "d") == "d"; }},
        {"float as int", [&] { return store->GetInt("float", -1) == -1; }},
        {"float as string", [&] { return store->GetString("float", "d") == "d"; }},
        {"string as int", [&] { return store->GetInt("string", -1) == -1; }},
        {"string as float", [&] { return store->GetFloat("string", -1.0f) == -1.0f; }},
    };
    for (auto& c : cases) {
        // The log's counters keep growing across cases, so the count is taken afresh and must rise
        // by exactly one per read.
        int warnings = log::CountOf(log::Level::Warning);
        EXPECT_TRUE(c.readsDefault()) << c.what;
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1) << c.what;
        EXPECT_NE(log::LastLine().find("was read as"), std::string::npos)
            << c.what << ": " << log::LastLine();
    }
    // The stored values are untouched by the failed reads.
    EXPECT_EQ(store->GetInt("int", 0), 5);
    EXPECT_EQ(store->GetString("string", ""), "7");
}

TEST_P(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2);
    store->SetString("c", "3");
    ASSERT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));
    // Deleting an absent key succeeds, because the key is gone afterwards either way.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    // Keys b and c are still stored here, so DeleteAll has something to remove.
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
}

TEST_P(PreferenceStoreTest, KeysAreDataNotSql) {
    const std::string keys[] = {
        "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs;--", "%", "_", "with space", "",
        std::string("nul\0key", 7)};
    // Numbers 1 to 7 go to the seven keys, and reading starts after the last write. Two keys that
    // collided would share the later number, and a key cut at its NUL would show up as "nul"
    // below.
    int i = 0;
    for (auto& k : keys) store->SetInt(k, ++i);
    i = 0;
    for (auto& k : keys) EXPECT_EQ(store->GetInt(k, -1), ++i) << k;
    // A LIKE pattern or a prefix is never a match for another key.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_FALSE(store->HasKey("with"));
}

// The six tests run once per store, twelve runs in all. The last argument turns the parameter's
// name into the test suffix, as in AbsentKeysReadTheirDefaults/Memory, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreTest,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const test::TempFolder&) {
                                                         return std::make_unique<MemoryPreferenceStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const test::TempFolder& f) {
                                                         // The database lives in the test's own folder, so no
                                                         // values carry over from one test to another.
                                                         return std::make_unique<SqlitePreferenceStore>(
                                                             SqlitePreferenceStore::PathIn(f.path()));
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf
