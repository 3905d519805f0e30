#pragma once
// One file that a crash, a kill or a full disk at any instant leaves whole: a new version is
// written to a temporary file beside it, synced, the previous file kept as <file>.bak, renamed
// over it, and the folder synced so that the rename itself survives.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace furrow {

enum class ReadStatus { ok, missing, failed };

/// Reads the whole of a regular file of at most `max_bytes`. On failure `error` says what failed
/// ("cannot open: Permission denied", "not a regular file").
ReadStatus read_whole_file(const std::filesystem::path& path, std::string& out, std::string& error,
                           std::size_t max_bytes);

/// Writes `data` to `file` atomically and durably, keeping the previous file as <file>.bak.
/// Returns "" or what failed, naming the file.
std::string write_atomically(const std::filesystem::path& file, std::string_view data);

/// `file` with `suffix` appended to its name (".bak", ".tmp").
std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix);

/// The text of an errno value.
std::string os_error(int err);

}  // namespace furrow
