#pragma once
// Text from outside (scripts, files, flags) on its way into a message or onto a terminal: checked
// as UTF-8, and with control characters and stray bytes shown as escapes instead of raw.

#include <string>
#include <string_view>

namespace furrow {

/// Bytes of the well-formed UTF-8 sequence starting at text[i] (i < size), or 0 when none starts
/// there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool is_utf8(std::string_view text);

/// `text` fit for a one-line message: well-formed UTF-8 stays as it is; control characters, DEL
/// and bytes that are not UTF-8 become \xNN (so a newline reads \x0a).
std::string printable(std::string_view text);

}  // namespace furrow
