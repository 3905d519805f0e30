#pragma once
// The garage and traffic fixtures (tests/fixtures/garage) on the shared scene fixture, and the
// log lines their tests read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preference_keys.hpp"
#include "helpers/scene_fixture.hpp"
#include "platform/log.hpp"

namespace furrow {

class GarageFixture : public ::testing::Test, public SceneFixture {
protected:
    static constexpr float kDt = kDisplayFrame;

    GarageFixture() : SceneFixture(FURROW_TEST_FIXTURES "/garage") { log_set_echo(false); }

    /// The log lines that start with `prefix`, in order.
    static std::vector<std::string> lines_starting(const std::string& prefix) {
        std::vector<std::string> out;
        for (const LogLine& l : log_lines())
            if (l.text.starts_with(prefix)) out.push_back(l.text);
        return out;
    }
};

}  // namespace furrow
