#pragma once
// One file that a crash, a kill or a full disk at any instant leaves whole: a new version is
// written to a temporary file beside it, synced, the previous file kept as <file>.bak, renamed
// over it, and the folder synced so that the rename itself survives. Every system call goes
// through a FileSystem, so that tests can fail any one of them.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace furrow {

/// The system calls of the durable files, with POSIX meaning (-1 and errno on failure).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t bytes);
    virtual ssize_t write(int fd, const void* buffer, std::size_t bytes);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fstat(int fd, struct stat* st);
    virtual int lstat(const char* path, struct stat* st);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);

    /// The machine's own.
    static FileSystem& system();
};

enum class ReadStatus { ok, missing, failed, too_large };

/// Reads the whole of a regular file of at most `max_bytes`. When it fails, `error` says what
/// failed ("cannot open: Permission denied", "cannot read: Input/output error").
ReadStatus read_whole_file(FileSystem& fs, const std::filesystem::path& path, std::string& out, std::string& error,
                           std::size_t max_bytes);

struct WriteResult {
    std::string error;    // the new file is not in place (the previous one is untouched): what failed
    std::string warning;  // the new file is in place, but the folder could not be synced: why
};

/// Writes `data` to `file` atomically and durably, keeping the previous file as <file>.bak.
WriteResult write_atomically(FileSystem& fs, const std::filesystem::path& file, std::string_view data);

/// Moves `file` aside to <file><suffix>, or <file><suffix>.2, .3, ... when that is taken, so that
/// nothing moved aside before is replaced. Returns the new name, or "" with `error` set.
std::filesystem::path move_aside(FileSystem& fs, const std::filesystem::path& file, const char* suffix,
                                 std::string& error);

/// What keeps `file` from being a store: "" for a regular file or none at all (a symlink counts
/// as its target), else "is a directory", "is a device", "is a FIFO", ...
std::string not_a_store(const std::filesystem::path& file);

/// The file a symlink chain at `file` ends at (`file` itself when it is no symlink), so that a
/// store behind a link is written through it rather than replacing the link.
std::filesystem::path follow_symlinks(const std::filesystem::path& file);

/// `file` with `suffix` appended to its name (".bak", ".tmp").
std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix);

/// The text of an errno value.
std::string os_error(int err);

}  // namespace furrow
