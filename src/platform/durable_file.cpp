#include "platform/durable_file.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furrow {
namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Keeps the current file as the backup without a moment where neither a complete <file> nor
// <file>.bak exists. Best effort: a failure here never stops the save itself.
void keep_backup(const fs::path& file, const fs::path& bak) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // no old file: keep the old backup
    ::unlink(bak.c_str());
    if (::link(file.c_str(), bak.c_str()) == 0) return;
    // No hard links here (FAT and the like): move the file instead. Until the new file lands,
    // <file> is missing and open() falls back to the backup.
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK)
        ::rename(file.c_str(), bak.c_str());
}

}  // namespace

std::string os_error(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

ReadStatus read_whole_file(const fs::path& path, std::string& out, std::string& error, std::size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::missing;
        error = "cannot open: " + os_error(errno);
        return ReadStatus::failed;
    }
    struct stat st {};
    ReadStatus status = ReadStatus::ok;
    if (::fstat(fd, &st) != 0) {
        error = "cannot stat: " + os_error(errno);
        status = ReadStatus::failed;
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        status = ReadStatus::failed;
    } else if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        error = "file too large";
        status = ReadStatus::failed;
    } else {
        char buf[16384];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                out.append(buf, static_cast<std::size_t>(n));
                if (out.size() > max_bytes) {
                    error = "file too large";
                    status = ReadStatus::failed;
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
    ::close(fd);
    return status;
}

std::string write_atomically(const fs::path& file, std::string_view data) {
    const fs::path tmp = with_suffix(file, ".tmp");
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + tmp.string() + ": " + os_error(errno);
    const char* step = nullptr;
    if (!write_all(fd, data))
        step = "cannot write ";
    else if (::fsync(fd) != 0)
        step = "cannot sync ";
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "cannot close ";
        err = errno;
    }
    if (step) {
        ::unlink(tmp.c_str());
        return step + tmp.string() + ": " + os_error(err);
    }

    keep_backup(file, with_suffix(file, ".bak"));
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return "cannot rename " + tmp.string() + ": " + os_error(err);
    }

    // The renames are durable only once the folder itself is synced.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return "cannot open folder " + dir.string() + ": " + os_error(errno);
    std::string result;
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP)
        result = "cannot sync folder " + dir.string() + ": " + os_error(errno);
    ::close(dfd);
    return result;
}

}  // namespace furrow
