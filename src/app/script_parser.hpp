#pragma once
// Reading an automation script: one command per line, `#` comments. Every line is checked before
// anything runs: its command and words, that it is UTF-8 text, and its numbers, which are
// range-checked and converted here so that running a command never reads text as a number again.
// The grammar is one table in script_parser.cpp; a new command is a row there and an action in
// script_runner.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct ScriptCommand {
    int line = 0;
    std::string name;                // "wait", or "expect scene" for an expectation
    std::string text;                // the line as written, for messages
    std::vector<std::string> words;  // split on blanks, quotes removed; a value that takes the
                                     // rest of the line (set, expect field) is one word
    std::string argument;            // call: the argument as written, quotes and all
    std::vector<double> numbers;     // the numeric words, checked and converted (wait: its frames)
};

/// The largest seed a script's `seed` command takes (2^53).
inline constexpr long long kMaxScriptSeed = 9'007'199'254'740'992;

/// How a script will run, for the checks that depend on it.
struct ScriptSetting {
    float dt = 1.0f / 60.0f;  // the frame time: `wait` and `gametime` are limited in frames
};

/// Parses a script; false with a one-line `error` ("FILE:LINE: what in: LINE", stray bytes
/// escaped) at the first malformed line.
bool parse_script(std::string_view text, const std::string& file_name, const ScriptSetting& setting,
                  std::vector<ScriptCommand>& out, std::string& error);

struct ScriptWord {
    std::string text;
    std::size_t start = 0;  // where it begins in the line
    bool quoted = false;
};

/// Splits a line on blanks; "quoted text" is one word, with \" \\ \n and \t escapes.
bool split_script_words(std::string_view line, std::vector<ScriptWord>& out, std::string& error);

/// A line as messages show it: cut short past 160 bytes (at a character's start).
std::string script_excerpt(std::string_view line);

/// A finite number in decimal notation, read alike in every locale.
bool parse_script_number(std::string_view s, double& v);
/// A finite number, or a range "A..B" (inclusive, A not above B): false for anything else.
bool parse_number_or_range(std::string_view s, double& lo, double& hi);

}  // namespace furrow
