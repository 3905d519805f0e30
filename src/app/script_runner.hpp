#pragma once
// Runs an automation script against the headless game: one command per line, `#` comments.
// Exit codes: 0 when every `expect` holds, 1 at the first failing line (named, with what it saw),
// 2 when the script is malformed (nothing is run).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace furrow {

class HeadlessGame;

struct ScriptCommand {
    int line = 0;
    std::string text;               // the line as written, for messages
    std::vector<std::string> words;  // split on blanks, quotes removed
    std::string rest;               // for commands that take the rest of the line as a value
};

struct ScriptResult {
    int exit_code = 0;
    std::string message;  // "FILE:LINE: ..." on failure
    std::uint64_t state_hash = 0;
};

/// Parses a script; false with `error` ("FILE:LINE: what") when a line is malformed.
bool parse_script(const std::string& text, const std::string& file_name, std::vector<ScriptCommand>& out,
                  std::string& error);

class ScriptRunner {
public:
    ScriptRunner(HeadlessGame& game, std::ostream& out);
    ScriptResult run_file(const std::filesystem::path& file);
    ScriptResult run_text(const std::string& text, const std::string& file_name);

private:
    std::string execute(const ScriptCommand& c);  // "" or what went wrong
    std::string run_frames(std::uint64_t n);

    HeadlessGame& game_;
    std::ostream& out_;
};

}  // namespace furrow
