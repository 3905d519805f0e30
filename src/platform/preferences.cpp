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

#include <unistd.h>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/preference_format.hpp"

namespace furrow {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // anything bigger is not ours
constexpr double kFlushInterval = 1.0;

struct Loaded {
    enum Status { ok, missing, corrupt } status = missing;
    PreferenceMap map;
    std::string where;  // why a corrupt file was rejected: "corrupt at line 3 (bad int value)"
};

Loaded load_file(const fs::path& path) {
    Loaded result;
    std::string text;
    switch (read_whole_file(path, text, result.where, kMaxFileBytes)) {
        case ReadStatus::missing: result.status = Loaded::missing; return result;
        case ReadStatus::failed:
            result.status = Loaded::corrupt;
            result.where = "unreadable (" + result.where + ")";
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

std::string save_failure(const fs::path& file, std::string_view what) {
    return "cannot save preferences to " + file.string() + ": " + std::string(what);
}

}  // namespace

struct Preferences::Impl {
    // Main thread only.
    PreferenceMap map;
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
        PreferenceMap map;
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
    std::string write_snapshot(std::uint64_t generation, const fs::path& path, const PreferenceMap& snapshot) {
        const std::string data = format_preferences(snapshot);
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
