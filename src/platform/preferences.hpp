#pragma once
// The preference store: typed values by case-sensitive key, read and written in memory and
// persisted atomically to one file (explicit save, quit, pause, and at most once a second while dirty).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class FileSystem;

class Preferences {
public:
    Preferences();
    ~Preferences();  // joins the writer thread after a final flush if a file is attached
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Reads: an absent key, or a key stored with another kind, yields the default.
    std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = {}) const;
    bool has_key(std::string_view key) const;

    /// Writes change the store at once and mark it dirty; a write replaces the key's kind too.
    /// Writing the value a key already holds (same kind, same bits) is no change.
    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    /// Forgets every key (scripts' `prefs clear`); the file is rewritten at the next flush.
    void clear();

    /// Attaches the backing file and loads it; returns "" or why the file cannot be a store.
    /// A missing file is an empty store. A corrupt one is moved aside (to <file>.corrupt, or
    /// .corrupt.2 and on when that is taken), reported by one warning, and the backup or else
    /// nothing loads. One that cannot be read is kept as it is: the store runs on defaults in
    /// memory and saves nothing over it, and says so. Only a regular file or none is a store: a
    /// folder, device or FIFO is refused (the store stays in memory); a symlink is followed, so
    /// that saves replace the file it names and the link stays.
    std::string open(const std::filesystem::path& file);
    /// Detaches the file (after a final synchronous save); later writes stay in memory.
    void close();
    const std::filesystem::path& file() const;

    /// Writes the store to its file now and waits until it is durable. No file attached: nothing.
    void save();
    /// Called once a frame with real seconds since start: when dirty and a second has passed since
    /// the last flush, hands a snapshot to the writer thread. Never blocks on the disk.
    void tick(double real_seconds);
    /// Waits until every flush handed to the writer thread is on disk.
    void wait_idle();
    bool dirty() const;

    /// Puts another file system under the store's file (tests fail its calls); before open().
    void set_file_system(FileSystem& fs);

    /// A stable hash of every key and value (part of the determinism check).
    std::uint64_t hash() const;
    /// Every key with its kind and value as text, sorted by key ("int LevelNo 3").
    std::string describe() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
