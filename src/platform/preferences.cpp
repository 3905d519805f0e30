#include "platform/preferences.hpp"

#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/preference_format.hpp"

namespace furrow {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // anything bigger is not ours
constexpr double kFlushInterval = 1.0;

struct Loaded {
    // Unreadable is not corrupt: the disk or its permissions failed, the file may be fine.
    enum Status { ok, missing, unreadable, corrupt } status = missing;
    PreferenceMap map;
    std::string where;  // what is wrong: "corrupt at line 3 (bad int value)", "cannot open: ..."
};

Loaded load_file(FileSystem& fs, const fs::path& path) {
    Loaded result;
    std::string text;
    switch (read_whole_file(fs, path, text, result.where, kMaxFileBytes)) {
        case ReadStatus::missing: result.status = Loaded::missing; return result;
        case ReadStatus::failed: result.status = Loaded::unreadable; return result;
        case ReadStatus::too_large:
            result.status = Loaded::corrupt;
            result.where = "too large to be ours";
            return result;
        case ReadStatus::ok: break;
    }
    if (auto fault = parse_preferences(text, result.map)) {
        result.status = Loaded::corrupt;
        result.where = "corrupt at " + *fault;
        result.map.clear();
    } else {
        result.status = Loaded::ok;
    }
    return result;
}

// What becomes of a file moved aside, for the warning that says so.
std::string moved_aside(FileSystem& fs, const fs::path& file) {
    std::string error;
    const fs::path aside = move_aside(fs, file, ".corrupt", error);
    return aside.empty() ? "could not move it aside (" + error + ")" : "moved it to " + aside.string();
}

}  // namespace

struct Preferences::Impl {
    FileSystem* fs = &FileSystem::system();

    // Main thread only.
    PreferenceMap map;
    fs::path file;
    bool attached = false;
    bool keep_file = false;  // the file could not be read: the store runs in memory, never over it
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
        PreferenceMap map;
    };
    std::mutex mutex;
    std::condition_variable work_cv, idle_cv;
    std::optional<Job> pending;  // only the newest snapshot matters
    bool busy = false;
    bool stop = false;
    bool flush_failed = false;          // a deferred write failed: the store is dirty again
    std::vector<std::string> reports;   // warnings for the main thread to log (the log is not thread-safe)
    std::string last_report;            // a report repeated by each retry is logged once
    std::atomic<bool> has_news{false};  // lets tick() skip the lock on an ordinary frame
    std::thread writer;

    struct Outcome {
        bool written = true;  // the snapshot (or a newer one) is in place
        std::string report;   // what to tell the player, or ""
    };

    // Writes one snapshot unless a newer one is already on disk.
    Outcome write_snapshot(std::uint64_t generation, const fs::path& path, const PreferenceMap& snapshot) {
        const std::string data = format_preferences(snapshot);
        std::lock_guard lock(file_mutex);
        if (generation <= written_generation) return {};
        const WriteResult r = write_atomically(*fs, path, data);
        if (!r.error.empty()) return {false, "cannot save preferences to " + path.string() + ": " + r.error};
        written_generation = generation;
        if (!r.warning.empty())
            return {true, "saved preferences to " + path.string() + ", but " + r.warning +
                              "; a power cut now could lose this save"};
        return {};
    }

    // Whether a report is news: the one before, repeated by a retry, is not; a clean save ends
    // the run. Called with `mutex` held.
    bool is_news(const std::string& report) {
        if (report.empty() || report == last_report) {
            if (report.empty()) last_report.clear();
            return false;
        }
        last_report = report;
        return true;
    }

    void writer_loop() {
        std::unique_lock lock(mutex);
        while (true) {
            work_cv.wait(lock, [&] { return stop || pending.has_value(); });
            if (stop) return;
            Outcome outcome;
            {
                Job job = std::move(*pending);
                pending.reset();
                busy = true;
                lock.unlock();
                outcome = write_snapshot(job.generation, job.file, job.map);
            }  // the snapshot is freed outside the lock
            lock.lock();
            busy = false;
            if (!outcome.written) flush_failed = true;
            if (is_news(outcome.report)) reports.push_back(std::move(outcome.report));
            if (flush_failed || !reports.empty()) has_news = true;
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
        const Outcome outcome = write_snapshot(++next_generation, file, map);
        dirty = !outcome.written;  // a failed save is tried again at the next flush
        bool news;
        {
            std::lock_guard lock(mutex);
            news = is_news(outcome.report);
        }
        if (news) log_warning(outcome.report);
        last_flush = last_tick;
    }

    // The file is there but cannot be read: its values may be fine, so nothing is written over
    // it (nor over its backup) for as long as it stays attached.
    void keep_running_in_memory(const std::string& why) {
        keep_file = true;
        log_warning(why + "; running with default values, which will not be saved over it");
    }

    void load(const fs::path& path) {
        const fs::path bak = with_suffix(path, ".bak");
        Loaded main_file = load_file(*fs, path);
        if (main_file.status == Loaded::ok) {
            map = std::move(main_file.map);
            return;
        }
        if (main_file.status == Loaded::unreadable) {
            keep_running_in_memory("cannot read preferences file " + path.string() + " (" + main_file.where + ")");
            return;
        }

        std::string warning;
        if (main_file.status == Loaded::corrupt)
            warning = "preferences file " + path.string() + " is " + main_file.where + "; " + moved_aside(*fs, path);

        // A missing file with a backup means a save was cut short after the backup was taken.
        Loaded backup = load_file(*fs, bak);
        if (backup.status == Loaded::ok) {
            map = std::move(backup.map);
            dirty = true;  // puts the file back at the next flush
            if (warning.empty())
                log_info("preferences restored from the backup " + bak.string());
            else
                log_warning(warning + "; loaded the backup " + bak.string());
            return;
        }
        const std::string main_state = warning.empty() ? "preferences file " + path.string() + " is missing" : warning;
        if (backup.status == Loaded::unreadable) {
            keep_running_in_memory(main_state + "; cannot read the backup " + bak.string() + " (" + backup.where + ")");
            return;
        }
        if (backup.status == Loaded::corrupt)
            warning =
                main_state + "; the backup " + bak.string() + " is " + backup.where + ": " + moved_aside(*fs, bak);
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
    PreferenceMap& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), PreferenceValue(std::in_place_index<0>, value));
    } else if (auto* v = std::get_if<std::int32_t>(&it->second)) {
        if (*v == value) return;
        *v = value;
    } else {
        it->second.emplace<0>(value);
    }
    impl_->dirty = true;
}

void Preferences::set_float(std::string_view key, float value) {
    PreferenceMap& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), PreferenceValue(std::in_place_index<1>, value));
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
    PreferenceMap& map = impl_->map;
    const auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), PreferenceValue(std::in_place_index<2>, value));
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

std::string Preferences::open(const fs::path& path) {
    close();
    Impl& s = *impl_;
    s.map.clear();
    s.dirty = false;
    s.keep_file = false;
    if (std::string why = not_a_store(path); !why.empty()) {
        std::string problem = "preferences file " + path.string() + " " + why;
        log_error(problem + "; the stored values stay in memory");
        return problem;
    }
    // Through a symlink to the file it names: the link stays, the file behind it is replaced.
    const fs::path file = follow_symlinks(path);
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
    // Left by a save that was cut short.
    s.fs->unlink(with_suffix(file, ".tmp").c_str());
    s.fs->unlink(with_suffix(file, ".bak.tmp").c_str());
    s.load(file);
    return {};
}

void Preferences::set_file_system(FileSystem& fs) { impl_->fs = &fs; }

void Preferences::close() {
    Impl& s = *impl_;
    if (!s.attached) return;
    // A snapshot still waiting is older than the store, so the final save covers it.
    bool unsaved = s.drop_pending() || s.dirty;
    s.stop_writer();
    s.drain();
    if (!s.keep_file && (unsaved || s.dirty)) s.save_now();
    s.attached = false;
    s.file.clear();
}

const fs::path& Preferences::file() const { return impl_->file; }

void Preferences::save() {
    if (impl_->attached && !impl_->keep_file) impl_->save_now();
}

void Preferences::tick(double real_seconds) {
    Impl& s = *impl_;
    s.drain();
    if (real_seconds < s.last_flush) s.last_flush = real_seconds;  // the caller's clock restarted
    s.last_tick = real_seconds;
    if (!s.attached || s.keep_file || !s.dirty || real_seconds - s.last_flush < kFlushInterval) return;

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
    Fnv1a f;
    for (const auto* entry : sorted_entries(impl_->map)) {
        f.u32(static_cast<std::uint32_t>(entry->first.size()));
        f.bytes(entry->first);
        const PreferenceValue& v = entry->second;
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
        out += kind_word(entry->second);
        out += ' ';
        out += entry->first;
        out += ' ';
        append_value(out, entry->second);
        out += '\n';
    }
    return out;
}

}  // namespace furrow
