#include "platform/preferences.hpp"

#include "platform/log.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// File format, one entry per line, sorted by key:
//
//   furrow-prefs 1
//   int "LevelNo" 3
//   float "volume" 0.75
//   string "name" "Ann \"the farmer\"\n"
//   checksum 0123456789abcdef
//
// Keys and strings are quoted with \\ \" \n \t \r and \xHH escapes, so every byte round-trips and
// a line never holds a raw control byte. Floats use the shortest text that reads back to the same
// bits. The checksum is FNV-1a 64 of every byte before its line; nothing may follow it, so a
// truncated, garbled or appended file is caught.

namespace furrow {
namespace fs = std::filesystem;

namespace {

struct KeyHash {
    using is_transparent = void;
    // Not noexcept on purpose: libstdc++ then keeps each node's hash, so walking a bucket compares
    // hashes instead of rehashing or comparing every key.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The variant's index is the kind: 0 int, 1 float, 2 string.
using StoredValue = std::variant<std::int32_t, float, std::string>;
using Map = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

constexpr std::string_view kHeader = "furrow-prefs 1\n";
constexpr std::string_view kChecksumWord = "checksum ";
constexpr std::string_view kKindWords[] = {"int", "float", "string"};
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // anything bigger is not ours
constexpr double kFlushInterval = 1.0;

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

struct Fnv {
    std::uint64_t h = kFnvOffset;
    void byte(unsigned char c) { h = (h ^ c) * kFnvPrime; }
    void bytes(std::string_view s) {
        for (unsigned char c : s) byte(c);
    }
    void u32(std::uint32_t v) {  // little-endian, so the hash is the same on every platform
        for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
};

std::uint64_t fnv1a(std::string_view s) {
    Fnv f;
    f.bytes(s);
    return f.h;
}

std::string os_error(int err) { return std::error_code(err, std::generic_category()).message(); }

std::vector<const Map::value_type*> sorted_entries(const Map& map) {
    std::vector<const Map::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    return entries;
}

void append_quoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void append_float(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append_int(std::string& out, std::int32_t v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append_value(std::string& out, const StoredValue& v) {
    switch (v.index()) {
        case 0: append_int(out, std::get<0>(v)); break;
        case 1: append_float(out, std::get<1>(v)); break;
        default: append_quoted(out, std::get<2>(v)); break;
    }
}

std::string serialize(const Map& map) {
    std::string out(kHeader);
    for (const auto* entry : sorted_entries(map)) {
        out += kKindWords[entry->second.index()];
        out += ' ';
        append_quoted(out, entry->first);
        out += ' ';
        append_value(out, entry->second);
        out += '\n';
    }
    char sum[17];
    auto r = std::to_chars(sum, sum + sizeof sum, fnv1a(out), 16);
    out += kChecksumWord;
    out.append(16 - static_cast<std::size_t>(r.ptr - sum), '0');
    out.append(sum, r.ptr);
    out += '\n';
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at line[i], leaving i after the closing quote. Returns an error or null.
const char* parse_quoted(std::string_view line, std::size_t& i, std::string& out) {
    if (i >= line.size() || line[i] != '"') return "expected a quoted string";
    ++i;
    while (true) {
        if (i >= line.size()) return "unterminated string";
        const char c = line[i++];
        if (c == '"') return nullptr;
        if (c == '\\') {
            if (i >= line.size()) return "unterminated string";
            const char e = line[i++];
            switch (e) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'x': {
                    const int hi = i < line.size() ? hex_digit(line[i]) : -1;
                    const int lo = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
                    if (hi < 0 || lo < 0) return "bad \\x escape";
                    out += static_cast<char>(hi * 16 + lo);
                    i += 2;
                    break;
                }
                default: return "bad escape";
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return "control byte in string";
        } else {
            out += c;
        }
    }
}

template <class T>
bool parse_number(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    std::from_chars_result r;
    if constexpr (std::is_same_v<T, float>)
        r = std::from_chars(s.data(), end, out, std::chars_format::general);
    else
        r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// One entry line without its '\n'. Returns an error or null.
const char* parse_entry(std::string_view line, Map& map) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return "bad entry";
    const std::string_view word = line.substr(0, space);
    const auto kind_it = std::find(std::begin(kKindWords), std::end(kKindWords), word);
    if (kind_it == std::end(kKindWords)) return "unknown kind";
    const auto kind = kind_it - std::begin(kKindWords);

    std::size_t i = space + 1;
    std::string key;
    if (const char* err = parse_quoted(line, i, key)) return err;
    if (i >= line.size() || line[i] != ' ') return "expected a value after the key";
    ++i;
    const std::string_view rest = line.substr(i);

    StoredValue value;
    if (kind == 0) {
        std::int32_t v;
        if (!parse_number(rest, v)) return "bad int value";
        value.emplace<0>(v);
    } else if (kind == 1) {
        float v;
        if (!parse_number(rest, v)) return "bad float value";
        value.emplace<1>(v);
    } else {
        std::string s;
        if (const char* err = parse_quoted(line, i, s)) return err;
        if (i != line.size()) return "text after the string";
        value.emplace<2>(std::move(s));
    }
    if (!map.emplace(std::move(key), std::move(value)).second) return "duplicate key";
    return nullptr;
}

// Parses a whole file. Returns the place and reason of the first fault, or nothing when valid.
std::optional<std::string> parse(std::string_view text, Map& map) {
    auto fault = [](std::size_t line, std::string_view why) {
        return "line " + std::to_string(line) + " (" + std::string(why) + ")";
    };
    if (text.substr(0, kHeader.size()) != kHeader) return fault(1, "bad header");
    std::size_t pos = kHeader.size();
    for (std::size_t line_no = 2;; ++line_no) {
        if (pos >= text.size()) return fault(line_no, "missing checksum");
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) return fault(line_no, "truncated line");
        const std::string_view line = text.substr(pos, nl - pos);
        if (line.substr(0, kChecksumWord.size()) == kChecksumWord) {
            const std::string_view digits = line.substr(kChecksumWord.size());
            std::uint64_t stored = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
            if (digits.size() != 16 || r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                return fault(line_no, "bad checksum line");
            if (stored != fnv1a(text.substr(0, pos))) return fault(line_no, "checksum mismatch");
            if (nl + 1 != text.size()) return fault(line_no + 1, "data after the checksum");
            return std::nullopt;
        }
        if (const char* err = parse_entry(line, map)) return fault(line_no, err);
        pos = nl + 1;
    }
}

enum class ReadStatus { ok, missing, failed };

ReadStatus read_whole_file(const fs::path& path, std::string& out, std::string& error) {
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
    } else if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        error = "file too large";
        status = ReadStatus::failed;
    } else {
        char buf[16384];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                out.append(buf, static_cast<std::size_t>(n));
                if (out.size() > kMaxFileBytes) {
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

struct Loaded {
    enum Status { ok, missing, corrupt } status = missing;
    Map map;
    std::string where;  // why a corrupt file was rejected: "corrupt at line 3 (bad int value)"
};

Loaded load_file(const fs::path& path) {
    Loaded result;
    std::string text;
    switch (read_whole_file(path, text, result.where)) {
        case ReadStatus::missing: result.status = Loaded::missing; return result;
        case ReadStatus::failed:
            result.status = Loaded::corrupt;
            result.where = "unreadable (" + result.where + ")";
            return result;
        case ReadStatus::ok: break;
    }
    if (auto fault = parse(text, result.map)) {
        result.status = Loaded::corrupt;
        result.where = "corrupt at " + *fault;
        result.map.clear();
    } else {
        result.status = Loaded::ok;
    }
    return result;
}

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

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

// Writes data to <file> atomically and durably. Returns an empty string or what failed.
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

std::string save_failure(const fs::path& file, std::string_view what) {
    return "cannot save preferences to " + file.string() + ": " + std::string(what);
}

}  // namespace

struct Preferences::Impl {
    // Main thread only.
    Map map;
    fs::path file;
    bool attached = false;
    bool dirty = false;
    double last_tick = 0.0;   // newest real time seen by tick()
    double last_flush = 0.0;  // real time of the last flush, or of open()
    std::uint64_t next_generation = 0;

    // Held by whoever writes the file, so save() and the writer thread never interleave.
    std::mutex file_mutex;
    std::uint64_t written_generation = 0;  // newest snapshot on disk; older ones are dropped

    // Hand-off to the writer thread.
    struct Job {
        std::uint64_t generation;
        fs::path file;
        Map map;
    };
    std::mutex mutex;
    std::condition_variable work_cv, idle_cv;
    std::optional<Job> pending;  // only the newest snapshot matters
    bool busy = false;
    bool stop = false;
    bool flush_failed = false;            // a deferred write failed: the store is dirty again
    std::vector<std::string> reports;     // warnings for the main thread to log (the log is not thread-safe)
    std::string last_failure;             // a failure repeated by each retry is reported once
    std::atomic<bool> has_news{false};    // lets tick() skip the lock on an ordinary frame
    std::thread writer;

    // Writes one snapshot unless a newer one is already on disk. Returns empty or what failed.
    std::string write_snapshot(std::uint64_t generation, const fs::path& path, const Map& snapshot) {
        const std::string data = serialize(snapshot);
        std::lock_guard lock(file_mutex);
        if (generation <= written_generation) return {};
        std::string error = write_atomically(path, data);
        if (error.empty()) written_generation = generation;
        return error;
    }

    void writer_loop() {
        std::unique_lock lock(mutex);
        while (true) {
            work_cv.wait(lock, [&] { return stop || pending.has_value(); });
            if (stop) return;
            std::string error;
            {
                Job job = std::move(*pending);
                pending.reset();
                busy = true;
                lock.unlock();
                error = write_snapshot(job.generation, job.file, job.map);
                if (!error.empty()) error = save_failure(job.file, error);
            }  // the snapshot is freed outside the lock
            lock.lock();
            busy = false;
            if (error.empty()) {
                last_failure.clear();
            } else {
                flush_failed = true;
                if (error != last_failure) reports.push_back(error);
                last_failure = std::move(error);
                has_news = true;
            }
            if (!pending) idle_cv.notify_all();
        }
    }

    // Logs what the writer thread reported and re-dirties the store after a failed flush.
    void drain() {
        if (!has_news.load(std::memory_order_acquire)) return;
        std::vector<std::string> lines;
        bool failed;
        {
            std::lock_guard lock(mutex);
            lines.swap(reports);
            failed = std::exchange(flush_failed, false);
            has_news = false;
        }
        for (const std::string& line : lines) log_warning(line);
        if (failed) dirty = true;
    }

    // Drops a snapshot that has not started: the caller is about to write something newer.
    bool drop_pending() {
        std::optional<Job> dropped;
        std::lock_guard lock(mutex);
        dropped.swap(pending);
        return dropped.has_value();
    }

    void stop_writer() {
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        work_cv.notify_all();
        writer.join();
        std::lock_guard lock(mutex);
        stop = false;
        busy = false;
    }

    void save_now() {
        drain();
        drop_pending();
        const std::string error = write_snapshot(++next_generation, file, map);
        if (error.empty()) {
            dirty = false;
        } else {
            dirty = true;
            log_warning(save_failure(file, error));
        }
        last_flush = last_tick;
    }

    void load(const fs::path& path) {
        const fs::path bak = with_suffix(path, ".bak");
        Loaded main_file = load_file(path);
        if (main_file.status == Loaded::ok) {
            map = std::move(main_file.map);
            return;
        }

        std::string warning;
        if (main_file.status == Loaded::corrupt) {
            const fs::path aside = with_suffix(path, ".corrupt");
            std::error_code ec;
            fs::rename(path, aside, ec);
            warning = "preferences file " + path.string() + " is " + main_file.where + "; ";
            warning += ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside.string();
        }

        // A missing file with a backup means a save was cut short after the backup was taken.
        Loaded backup = load_file(bak);
        if (backup.status == Loaded::ok) {
            map = std::move(backup.map);
            dirty = true;  // puts the file back at the next flush
            if (warning.empty())
                log_info("preferences restored from the backup " + bak.string());
            else
                log_warning(warning + "; loaded the backup " + bak.string());
            return;
        }
        if (backup.status == Loaded::corrupt) {
            const fs::path aside = with_suffix(bak, ".corrupt");
            std::error_code ec;
            fs::rename(bak, aside, ec);
            if (warning.empty())
                warning = "preferences file " + path.string() + " is missing";
            warning += "; the backup " + bak.string() + " is " + backup.where;
            warning += ec ? " and could not be moved aside (" + ec.message() + ")" : " and was moved to " + aside.string();
        }
        if (!warning.empty()) log_warning(warning + "; starting with no stored values");
    }
};

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {}

Preferences::~Preferences() {
    close();
    impl_->stop_writer();
}

std::int32_t Preferences::get_int(std::string_view key, std::int32_t def) const {
    const auto it = impl_->map.find(key);
    if (it == impl_->map.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float Preferences::get_float(std::string_view key, float def) const {
    const auto it = impl_->map.find(key);
    if (it == impl_->map.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Preferences::get_string(std::string_view key, std::string_view def) const {
    const auto it = impl_->map.find(key);
    if (it != impl_->map.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

bool Preferences::has_key(std::string_view key) const { return impl_->map.find(key) != impl_->map.end(); }

// A write that changes nothing leaves the store clean, so a value set every frame costs no flushes.
void Preferences::set_int(std::string_view key, std::int32_t value) {
    Map& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), StoredValue(std::in_place_index<0>, value));
    } else if (auto* v = std::get_if<std::int32_t>(&it->second)) {
        if (*v == value) return;
        *v = value;
    } else {
        it->second.emplace<0>(value);
    }
    impl_->dirty = true;
}

void Preferences::set_float(std::string_view key, float value) {
    Map& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), StoredValue(std::in_place_index<1>, value));
    } else if (auto* v = std::get_if<float>(&it->second)) {
        // Bitwise, so -0 after 0 (or one NaN after another) still counts as a change.
        if (std::bit_cast<std::uint32_t>(*v) == std::bit_cast<std::uint32_t>(value)) return;
        *v = value;
    } else {
        it->second.emplace<1>(value);
    }
    impl_->dirty = true;
}

void Preferences::set_string(std::string_view key, std::string_view value) {
    Map& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), StoredValue(std::in_place_index<2>, value));
    } else if (auto* v = std::get_if<std::string>(&it->second)) {
        if (*v == value) return;
        v->assign(value);
    } else {
        it->second.emplace<2>(value);
    }
    impl_->dirty = true;
}

void Preferences::clear() {
    impl_->map.clear();
    impl_->dirty = true;
}

void Preferences::open(const fs::path& file) {
    close();
    Impl& s = *impl_;
    s.map.clear();
    s.dirty = false;
    s.file = file;
    s.attached = true;
    s.last_flush = s.last_tick;

    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            log_warning("cannot create the folder " + file.parent_path().string() + " for preferences " +
                        file.string() + ": " + ec.message());
    }
    ::unlink(with_suffix(file, ".tmp").c_str());  // left by a save that was cut short
    s.load(file);
}

void Preferences::close() {
    Impl& s = *impl_;
    if (!s.attached) return;
    // A snapshot still waiting is older than the store, so the final save covers it.
    bool unsaved = s.drop_pending() || s.dirty;
    s.stop_writer();
    s.drain();
    if (unsaved || s.dirty) s.save_now();
    s.attached = false;
    s.file.clear();
}

const fs::path& Preferences::file() const { return impl_->file; }

void Preferences::save() {
    if (impl_->attached) impl_->save_now();
}

void Preferences::tick(double real_seconds) {
    Impl& s = *impl_;
    s.drain();
    if (real_seconds < s.last_flush) s.last_flush = real_seconds;  // the caller's clock restarted
    s.last_tick = real_seconds;
    if (!s.attached || !s.dirty || real_seconds - s.last_flush < kFlushInterval) return;

    std::optional<Impl::Job> replaced;  // an unwritten older snapshot, freed after the lock
    {
        std::lock_guard lock(s.mutex);
        replaced = std::move(s.pending);
        s.pending.emplace(Impl::Job{++s.next_generation, s.file, s.map});
    }
    if (!s.writer.joinable()) s.writer = std::thread([&s] { s.writer_loop(); });
    s.work_cv.notify_one();
    s.dirty = false;
    s.last_flush = real_seconds;
}

void Preferences::wait_idle() {
    Impl& s = *impl_;
    {
        std::unique_lock lock(s.mutex);
        s.idle_cv.wait(lock, [&] { return !s.pending && !s.busy; });
    }
    s.drain();
}

bool Preferences::dirty() const { return impl_->dirty; }

std::uint64_t Preferences::hash() const {
    Fnv f;
    for (const auto* entry : sorted_entries(impl_->map)) {
        f.u32(static_cast<std::uint32_t>(entry->first.size()));
        f.bytes(entry->first);
        const StoredValue& v = entry->second;
        f.byte(static_cast<unsigned char>(v.index()));
        switch (v.index()) {
            case 0: f.u32(static_cast<std::uint32_t>(std::get<0>(v))); break;
            case 1: f.u32(std::bit_cast<std::uint32_t>(std::get<1>(v))); break;
            default:
                f.u32(static_cast<std::uint32_t>(std::get<2>(v).size()));
                f.bytes(std::get<2>(v));
                break;
        }
    }
    return f.h;
}

std::string Preferences::describe() const {
    std::string out;
    for (const auto* entry : sorted_entries(impl_->map)) {
        out += kKindWords[entry->second.index()];
        out += ' ';
        out += entry->first;
        out += ' ';
        append_value(out, entry->second);
        out += '\n';
    }
    return out;
}

}  // namespace furrow
