#pragma once
// Runs an automation script (its grammar: script_parser.hpp) against the headless game.
// Exit codes: 0 when every `expect` holds, 1 at the first failing line (named, with what it saw),
// 2 when the script is malformed (nothing is run) or a scene file it loads is.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace furrow {

class HeadlessGame;

struct ScriptResult {
    int exit_code = 0;
    std::string message;  // "FILE:LINE: ..." on one line, stray bytes escaped, on failure
    std::uint64_t state_hash = 0;
};

class ScriptRunner {
public:
    ScriptRunner(HeadlessGame& game, std::ostream& out);
    ScriptResult run_file(const std::filesystem::path& file);
    ScriptResult run_text(const std::string& text, const std::string& file_name);

private:
    HeadlessGame& game_;
    std::ostream& out_;  // where `dump` prints
};

}  // namespace furrow
