#pragma once
// Reads the game's JSON data files (scenes, prefabs, autoplay plans) within fixed bounds, so that
// no file, however broken or hostile, can crash, exhaust memory or overflow the stack.

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/json_fields.hpp"

namespace furrow {

/// Bounds of one data file: its size in bytes and how deep arrays and objects may nest.
inline constexpr std::size_t kMaxJsonFileBytes = 16u << 20;
inline constexpr std::size_t kMaxJsonDepth = 128;

/// Parses a JSON document. Any problem is one message "FILE:LINE:COLUMN: what" (a syntax error,
/// a number too large for a double, nesting deeper than kMaxJsonDepth) or "FILE: what" (cannot be
/// read, larger than kMaxJsonFileBytes); nothing is thrown.
bool parse_json_file(const std::filesystem::path& file, Json& out, std::string& error);

/// Parses JSON text as parse_json_file does, naming `source` in messages.
bool parse_json_text(const std::string& text, const std::string& source, Json& out, std::string& error);

}  // namespace furrow
