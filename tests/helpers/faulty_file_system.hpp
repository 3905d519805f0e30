#pragma once
// A file system for the store's fault tests: it records every call a save or a load makes and
// fails the one it is told to (the nth call of a kind, with an errno), or cuts writes short.

#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>

#include "platform/durable_file.hpp"

namespace furrow {

class FaultyFileSystem : public FileSystem {
public:
    enum class Call { open, read, write, fsync, close, fstat, lstat, rename, link, unlink, open_folder, sync_folder };
    struct Record {
        Call call;
        std::string path;  // of the calls that name one (the first, for rename and link)
    };
    struct Fault {
        Call call;
        int nth = 1;  // the nth call of this kind after fail()
        int err = EIO;
    };

    static const char* name(Call c) {
        static const char* const kNames[] = {"open",  "read",   "write", "fsync",  "close",       "fstat",
                                             "lstat", "rename", "link",  "unlink", "open_folder", "sync_folder"};
        return kNames[static_cast<int>(c)];
    }

    /// Fails one call from now on; the calls seen so far are forgotten.
    void fail(const Fault& f) {
        std::lock_guard lock(mutex_);
        fault_ = f;
        seen_ = 0;
        struck_ = false;
        records_.clear();
    }
    /// Fails nothing more.
    void heal() {
        std::lock_guard lock(mutex_);
        fault_.reset();
        short_writes_ = false;
    }
    /// Every write writes at most half of what it is given (at least one byte).
    void cut_writes_short() {
        std::lock_guard lock(mutex_);
        short_writes_ = true;
    }
    std::vector<Record> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    void forget_records() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }
    /// Whether the fault has struck.
    bool struck() const {
        std::lock_guard lock(mutex_);
        return struck_;
    }

    int open(const char* path, int flags, mode_t mode) override {
        const bool folder = (flags & O_DIRECTORY) != 0;
        if (fails(folder ? Call::open_folder : Call::open, path)) return -1;
        const int fd = FileSystem::open(path, flags, mode);
        if (fd >= 0 && folder) {
            std::lock_guard lock(mutex_);
            folders_.insert(fd);
        }
        return fd;
    }
    ssize_t read(int fd, void* buffer, std::size_t bytes) override {
        return fails(Call::read) ? -1 : FileSystem::read(fd, buffer, bytes);
    }
    ssize_t write(int fd, const void* buffer, std::size_t bytes) override {
        if (fails(Call::write)) return -1;
        bool cut;
        {
            std::lock_guard lock(mutex_);
            cut = short_writes_;
        }
        return FileSystem::write(fd, buffer, cut && bytes > 1 ? bytes / 2 : bytes);
    }
    int fsync(int fd) override {
        return fails(is_folder(fd) ? Call::sync_folder : Call::fsync) ? -1 : FileSystem::fsync(fd);
    }
    int close(int fd) override {
        {
            std::lock_guard lock(mutex_);
            folders_.erase(fd);
        }
        // A failed close still closes the descriptor, as on Linux.
        const bool fail = fails(Call::close);
        const int r = FileSystem::close(fd);
        if (fail) {
            errno = fault_err();
            return -1;
        }
        return r;
    }
    int fstat(int fd, struct stat* st) override { return fails(Call::fstat) ? -1 : FileSystem::fstat(fd, st); }
    int lstat(const char* path, struct stat* st) override {
        return fails(Call::lstat, path) ? -1 : FileSystem::lstat(path, st);
    }
    int rename(const char* from, const char* to) override {
        return fails(Call::rename, from) ? -1 : FileSystem::rename(from, to);
    }
    int link(const char* from, const char* to) override {
        return fails(Call::link, from) ? -1 : FileSystem::link(from, to);
    }
    int unlink(const char* path) override { return fails(Call::unlink, path) ? -1 : FileSystem::unlink(path); }

private:
    bool is_folder(int fd) {
        std::lock_guard lock(mutex_);
        return folders_.count(fd) != 0;
    }
    int fault_err() {
        std::lock_guard lock(mutex_);
        return fault_ ? fault_->err : EIO;
    }
    // Records the call; true (with errno set) when it is the one to fail.
    bool fails(Call c, const char* path = "") {
        std::lock_guard lock(mutex_);
        records_.push_back({c, path});
        if (!fault_ || fault_->call != c || ++seen_ != fault_->nth) return false;
        struck_ = true;
        errno = fault_->err;
        return true;
    }

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    std::optional<Fault> fault_;
    int seen_ = 0;
    bool struck_ = false;
    bool short_writes_ = false;
    std::set<int> folders_;
};

}  // namespace furrow
