// Every file of the fuzz corpus through its target: the seeds, and each input that once crashed or tripped
// a sanitizer (named crash-*), kept here so the fault stays fixed in every build, fuzzing or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTargets.h"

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
