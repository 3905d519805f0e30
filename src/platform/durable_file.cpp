#include "platform/durable_file.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace furrow {
namespace fs = std::filesystem;

int FileSystem::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::read(int fd, void* buffer, std::size_t bytes) { return ::read(fd, buffer, bytes); }
ssize_t FileSystem::write(int fd, const void* buffer, std::size_t bytes) { return ::write(fd, buffer, bytes); }
int FileSystem::fsync(int fd) { return ::fsync(fd); }
int FileSystem::close(int fd) { return ::close(fd); }
int FileSystem::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystem::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int FileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileSystem::link(const char* from, const char* to) { return ::link(from, to); }
int FileSystem::unlink(const char* path) { return ::unlink(path); }

FileSystem& FileSystem::system() {
    static FileSystem real;
    return real;
}

namespace {

// A file system without hard links (FAT and the like) says so with one of these.
bool no_hard_links(int err) {
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK;
}

bool write_all(FileSystem& fs, int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = fs.write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // no progress and no error: give up rather than spin
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes <file>.bak a second name of the current file, replacing the old backup in one rename, so
// that there is never a moment without a whole backup. "" or what failed; nothing to keep (no
// old file) is no failure.
std::string keep_backup(FileSystem& fs, const fs::path& file) {
    struct stat st {};
    if (fs.lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return "cannot examine " + file.string() + ": " + os_error(errno);
    }
    if (!S_ISREG(st.st_mode)) return {};
    const fs::path bak = with_suffix(file, ".bak");
    const fs::path next = with_suffix(file, ".bak.tmp");
    fs.unlink(next.c_str());  // left by a save that was cut short
    if (fs.link(file.c_str(), next.c_str()) != 0) {
        const int err = errno;
        // No hard links: move the file itself aside. Until the new file lands, <file> is missing
        // and opening falls back to the backup.
        if (no_hard_links(err) && fs.rename(file.c_str(), bak.c_str()) == 0) return {};
        return "cannot keep the backup " + bak.string() + ": " + os_error(no_hard_links(err) ? errno : err);
    }
    if (fs.rename(next.c_str(), bak.c_str()) != 0) {
        const int err = errno;
        fs.unlink(next.c_str());
        return "cannot keep the backup " + bak.string() + ": " + os_error(err);
    }
    return {};
}

}  // namespace

std::string os_error(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

ReadStatus read_whole_file(FileSystem& fs, const fs::path& path, std::string& out, std::string& error,
                           std::size_t max_bytes) {
    // Non-blocking, so that a FIFO put where the file should be cannot hang the game.
    const int fd = fs.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::missing;
        error = "cannot open: " + os_error(errno);
        return ReadStatus::failed;
    }
    struct stat st {};
    ReadStatus status = ReadStatus::ok;
    if (fs.fstat(fd, &st) != 0) {
        error = "cannot stat: " + os_error(errno);
        status = ReadStatus::failed;
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        status = ReadStatus::failed;
    } else if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        status = ReadStatus::too_large;
    } else {
        char buf[16384];
        while (true) {
            const ssize_t n = fs.read(fd, buf, sizeof buf);
            if (n > 0) {
                out.append(buf, static_cast<std::size_t>(n));
                if (out.size() > max_bytes) {
                    status = ReadStatus::too_large;
                    break;
                }
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                error = "cannot read: " + os_error(errno);
                status = ReadStatus::failed;
                break;
            }
        }
    }
    fs.close(fd);
    return status;
}

WriteResult write_atomically(FileSystem& fs, const fs::path& file, std::string_view data) {
    WriteResult result;
    const fs::path tmp = with_suffix(file, ".tmp");
    const int fd = fs.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = "cannot create " + tmp.string() + ": " + os_error(errno);
        return result;
    }
    const char* step = nullptr;
    int err = 0;
    if (!write_all(fs, fd, data)) {
        step = "cannot write ";
        err = errno;
    } else if (fs.fsync(fd) != 0) {
        step = "cannot sync ";
        err = errno;
    }
    if (fs.close(fd) != 0 && !step) {
        step = "cannot close ";
        err = errno;
    }
    if (step) {
        fs.unlink(tmp.c_str());
        result.error = step + tmp.string() + ": " + os_error(err);
        return result;
    }

    // The new file is whole on disk; only now may it replace the old one.
    if (std::string problem = keep_backup(fs, file); !problem.empty()) {
        fs.unlink(tmp.c_str());
        result.error = problem;
        return result;
    }
    if (fs.rename(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        fs.unlink(tmp.c_str());
        result.error = "cannot rename " + tmp.string() + " to " + file.string() + ": " + os_error(err);
        return result;
    }

    // The rename is durable only once the folder itself is synced. The new file is in place
    // either way, so a failure here is a warning, not a failed save.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dfd = fs.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0) {
        result.warning = "cannot open the folder " + dir.string() + " to sync it: " + os_error(errno);
        return result;
    }
    if (fs.fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP)
        result.warning = "cannot sync the folder " + dir.string() + ": " + os_error(errno);
    fs.close(dfd);
    return result;
}

fs::path move_aside(FileSystem& fs, const fs::path& file, const char* suffix, std::string& error) {
    constexpr int kMostAside = 1000;
    for (int n = 1; n <= kMostAside; ++n) {
        fs::path aside = with_suffix(file, suffix);
        if (n > 1) aside += "." + std::to_string(n);
        // A second name first: link never replaces, so an earlier file moved aside stays.
        if (fs.link(file.c_str(), aside.c_str()) == 0) {
            if (fs.unlink(file.c_str()) == 0) return aside;
            error = os_error(errno);
            fs.unlink(aside.c_str());
            return {};
        }
        if (errno == EEXIST) continue;
        if (!no_hard_links(errno)) {
            error = os_error(errno);
            return {};
        }
        struct stat st {};
        if (fs.lstat(aside.c_str(), &st) == 0) continue;
        if (fs.rename(file.c_str(), aside.c_str()) == 0) return aside;
        error = os_error(errno);
        return {};
    }
    error = std::to_string(kMostAside) + " files are moved aside already";
    return {};
}

std::string not_a_store(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};  // none (or unreadable: opening says why)
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a FIFO, not a file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
    return "is not a regular file";
}

fs::path follow_symlinks(const fs::path& file) {
    fs::path p = file;
    for (int hops = 0; hops < 40; ++hops) {  // a loop of links ends as the file itself would
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

}  // namespace furrow
