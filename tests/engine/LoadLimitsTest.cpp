// Content that would hang, exhaust memory or overflow the stack is refused with a line naming the file and
// the chain that led to it; the load then fails like any broken file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/LoadLimits.h"
#include "engine/Log.h"
#include "support/RuntimeFixture.h"
#include "support/TempFolder.h"

using namespace rf;

namespace {

class LoadLimits : public test::RuntimeTest {
  protected:
    test::TempFolder folder;

    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "templates");
        std::filesystem::create_directories(folder.path() / "scenes");
        runtime.assets().AddSource(std::make_shared<FolderSource>(folder.path().string()));
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.File(name)) << text;
    }
    /// An object placing `other`, e.g. {"name": "a", "template": "templates/b.json"}.
    static std::string Placing(const std::string& name, const std::string& other) {
        return R"({"name": ")" + name + R"(", "children": [{"template": ")" + other + R"("}]})";
    }
    /// Loads a template and returns the error lines written meanwhile, oldest first.
    std::shared_ptr<Template> LoadTemplate(const std::string& path) {
        int before = log::CountOf(log::Level::Error);
        auto t = runtime.assets().Load<Template>(path);
        errors = log::CountOf(log::Level::Error) - before;
        return t;
    }
    int errors = 0;
    /// True when one of the lines written meanwhile holds `fragment`.
    bool Wrote(const std::string& fragment) const {
        auto& lines = log::RecentLines();
        int n = std::min<int>(errors + 8, static_cast<int>(lines.size()));
        for (int i = 0; i < n; ++i)
            if (lines[lines.size() - 1 - i].find(fragment) != std::string::npos) return true;
        return false;
    }
};

struct CycleCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // template name -> template it places
    const char* chain;
};

}  // namespace

TEST_F(LoadLimits, TemplateCyclesAreRefusedWithTheChain) {
    const CycleCase cases[] = {
        {"includes itself", {{"a", "a"}}, "templates/a.json: loads itself (templates/a.json > templates/a.json)"},
        {"two include each other", {{"a", "b"}, {"b", "a"}},
         "loads itself (templates/a.json > templates/b.json > templates/a.json)"},
        {"a ring of three", {{"a", "b"}, {"b", "c"}, {"c", "a"}},
         "loads itself (templates/a.json > templates/b.json > templates/c.json > templates/a.json)"},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        runtime.assets().ClearCache();
        for (auto& [name, other] : c.files)
            Write("templates/" + name + ".json", Placing(name, "templates/" + other + ".json"));
        EXPECT_EQ(LoadTemplate("templates/a.json"), nullptr);
        ASSERT_GE(errors, 1);
        EXPECT_TRUE(Wrote(c.chain)) << "no line with: " << c.chain;
        EXPECT_EQ(runtime.assets().ChainText(), "") << "scopes unwind after a refusal";
    }
}

TEST_F(LoadLimits, AFileOnItsOwnPathTwiceIsACycleEvenWhenLoadedFromAScene) {
    Write("templates/a.json", Placing("a", "templates/b.json"));
    Write("templates/b.json", Placing("b", "templates/a.json"));
    Write("scenes/loop.json", R"({"objects": [{"name": "Root", "template": "templates/a.json"}]})");
    EXPECT_FALSE(runtime.LoadScene("loop"));
    EXPECT_EQ(scene().ObjectCount(), 0);
    // A sound scene still loads afterwards: nothing is left half-marked as loading.
    Write("templates/ok.json", R"({"name": "ok"})");
    Write("scenes/fine.json", R"({"objects": [{"name": "Root", "template": "templates/ok.json"}]})");
    EXPECT_TRUE(runtime.LoadScene("fine"));
    EXPECT_EQ(scene().ObjectCount(), 1);
}

TEST_F(LoadLimits, DeepNestingIsRefusedWithoutWalkingIt) {
    // 100,000 objects deep: refused at the limit, long before the stack would run out.
    for (int depth : {loadlimit::kMaxObjectDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        std::string text;
        for (int i = 0; i < depth - 1; ++i) text += R"({"name": "n", "children": [)";
        text += R"({"name": "leaf"})";
        for (int i = 0; i < depth - 1; ++i) text += "]}";
        Write("scenes/deep.json", R"({"objects": [)" + text + "]}");
        EXPECT_FALSE(runtime.LoadScene("deep"));
        EXPECT_NE(log::LastLine().find("scenes/deep.json"), std::string::npos) << log::LastLine();
        EXPECT_NE(log::LastLine().find("nested more than"), std::string::npos) << log::LastLine();
    }
    // Exactly at the limit is fine.
    std::string text;
    for (int i = 0; i < loadlimit::kMaxObjectDepth - 1; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < loadlimit::kMaxObjectDepth - 1; ++i) text += "]}";
    Write("templates/deepest.json", text);
    auto t = LoadTemplate("templates/deepest.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Height(), loadlimit::kMaxObjectDepth);
    // Placing it under one more object goes past the limit, counted across the template.
    Write("templates/over.json", Placing("over", "templates/deepest.json"));
    EXPECT_EQ(LoadTemplate("templates/over.json"), nullptr);
    EXPECT_NE(log::LastLine().find("templates/over.json"), std::string::npos) << log::LastLine();
}

TEST_F(LoadLimits, TemplatesMultiplyingPastTheObjectCapAreRefused) {
    // 150 children each placing a template of 150 objects: 22,651 objects from two small files.
    std::string leaf = R"({"name": "leaf", "children": [)";
    for (int i = 0; i < 149; ++i) leaf += std::string(i ? "," : "") + R"({"name": "k"})";
    Write("templates/leaf.json", leaf + "]}");
    std::string many = R"({"name": "many", "children": [)";
    for (int i = 0; i < 150; ++i) many += std::string(i ? "," : "") + R"({"template": "templates/leaf.json"})";
    Write("templates/many.json", many + "]}");
    ASSERT_NE(LoadTemplate("templates/leaf.json"), nullptr);
    EXPECT_EQ(LoadTemplate("templates/many.json"), nullptr);
    EXPECT_NE(log::LastLine().find("more than 20000 objects"), std::string::npos) << log::LastLine();
}

TEST_F(LoadLimits, ChainsOfFilesPastTheLimitAreRefused) {
    const int n = static_cast<int>(loadlimit::kMaxLoadChain) + 1;
    for (int i = 0; i < n; ++i)
        Write("templates/t" + std::to_string(i) + ".json",
              i + 1 < n ? Placing("t", "templates/t" + std::to_string(i + 1) + ".json") : R"({"name": "end"})");
    EXPECT_EQ(LoadTemplate("templates/t0.json"), nullptr);
    // The last template alone is fine, so the refusal is the chain's length and not its files.
    runtime.assets().ClearCache();
    EXPECT_NE(LoadTemplate("templates/t1.json"), nullptr);
}

TEST_F(LoadLimits, OnlyRegularFilesUnderTheCapAreRead) {
    FolderSource source(folder.path().string());
    // A pipe with no writer would block the read for ever; a link to an endless device would never end.
    ASSERT_EQ(mkfifo(folder.File("templates/pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.File("templates/zero.json"));
    // Over the cap, without writing the bytes: a sparse file.
    {
        std::ofstream big(folder.File("templates/big.json"));
    }
    std::filesystem::resize_file(folder.File("templates/big.json"), loadlimit::kMaxFileBytes + 1);
    // A link to a regular file inside the folder is an ordinary file.
    Write("templates/real.json", R"({"name": "real"})");
    std::filesystem::create_symlink(folder.File("templates/real.json"), folder.File("templates/link.json"));

    const std::pair<const char*, const char*> refused[] = {
        {"templates/pipe.json", "not a regular file"},
        {"templates/zero.json", "not a regular file"},
        {"templates/big.json", "over the cap"},
    };
    for (auto [path, reason] : refused) {
        SCOPED_TRACE(path);
        std::string why;
        EXPECT_FALSE(source.ReadChecked(path, why).has_value());
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        // Through the asset database: refused with an error line, and the load fails as for a broken file.
        EXPECT_EQ(LoadTemplate(path), nullptr);
        EXPECT_NE(log::LastLine().find(reason), std::string::npos) << log::LastLine();
    }
    std::string why;
    EXPECT_TRUE(source.ReadChecked("templates/link.json", why).has_value());
    EXPECT_EQ(why, "");
    EXPECT_FALSE(source.ReadChecked("templates/absent.json", why).has_value());
    EXPECT_EQ(why, "") << "a missing file is not a refusal";
}

TEST_F(LoadLimits, ARefusedFileInAPlacedTemplateNamesTheChain) {
    std::filesystem::create_symlink("/dev/zero", folder.File("templates/zero.json"));
    Write("templates/holder.json", Placing("holder", "templates/zero.json"));
    Write("scenes/s.json", R"({"objects": [{"name": "Root", "template": "templates/holder.json"}]})");
    errors = 8;
    EXPECT_FALSE(runtime.LoadScene("s"));
    EXPECT_TRUE(Wrote("templates/zero.json: not a regular file in folder " + folder.path().string() +
                      "; refused (loading scenes/s.json > templates/holder.json > templates/zero.json)"));
}
