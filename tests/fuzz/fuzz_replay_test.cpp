// Every input kept in tests/fuzz/corpus/TARGET/ (the minimised corpus) and tests/fuzz/regressions/
// TARGET/ (each input that once crashed a target) replays through its fuzz target's entry point:
// none may crash or break what the target checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_targets.hpp"

namespace furrow::fuzz {
namespace {

class FuzzCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EveryInputReplaysCleanly) {
    Target run = target(GetParam());
    ASSERT_NE(run, nullptr);
    std::size_t inputs = 0;
    for (const char* kept : {"corpus", "regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(FURROW_FUZZ_DIR) / kept / GetParam();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream data;
            data << in.rdbuf();
            EXPECT_EQ(run(data.str()), "") << entry.path();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0u) << "no corpus for " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::Values("scene", "script", "prefs", "plan"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace furrow::fuzz
