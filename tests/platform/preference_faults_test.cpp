// The preference store under disk faults: every call a save makes fails in turn (full disk, I/O
// error, no permission, short writes), and reads that fail are not taken for corruption. After a
// failed save the previous file is byte for byte as it was, the values are still in memory, one
// warning names the file and the error, and the next save writes them.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "helpers/faulty_file_system.hpp"
#include "helpers/prefs_test_files.hpp"
#include "platform/durable_file.hpp"
#include "platform/preferences.hpp"

namespace furrow {
namespace {

using namespace prefs_test;
using Call = FaultyFileSystem::Call;

constexpr int kErrors[] = {ENOSPC, EIO, EACCES};

class PreferenceFaults : public PrefsFolder {
protected:
    void SetUp() override {
        PrefsFolder::SetUp();
        // Two saves, so that both the file and its backup exist.
        Preferences old;
        old.open(file_);
        old.set_int("coins", 1);
        old.save();
        old.set_string("name", "old");
        old.save();
        old.close();
        old_file_ = read_bytes(file_);
        log_clear();
    }

    // A store on the old file, through the faulty file system, with new values not yet saved.
    void open_with_new_values(Preferences& prefs) {
        prefs.set_file_system(faults_);
        ASSERT_EQ(prefs.open(file_), "");
        prefs.set_int("coins", 2);
        prefs.set_string("name", "new");
        log_clear();
    }
    static void expect_new_values(const Preferences& prefs) {
        EXPECT_EQ(prefs.get_int("coins"), 2);
        EXPECT_EQ(prefs.get_string("name"), "new");
    }

    // The calls one save makes, in order.
    std::vector<FaultyFileSystem::Record> calls_of_a_save() {
        Preferences prefs;
        open_with_new_values(prefs);
        faults_.forget_records();
        prefs.save();
        auto calls = faults_.records();
        prefs.close();
        return calls;
    }

    FaultyFileSystem faults_;
    std::string old_file_;
};

std::size_t index_of(const std::vector<FaultyFileSystem::Record>& calls, Call c, const std::string& path = "") {
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].call == c && (path.empty() || calls[i].path == path)) return i;
    return calls.size();
}

// The order that makes a save durable: the new file is whole on disk before it replaces the old
// one, and the folder is synced after the rename.
TEST_F(PreferenceFaults, ASaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    const auto calls = calls_of_a_save();
    const std::string tmp = suffixed(file_, ".tmp").string();
    const std::size_t write = index_of(calls, Call::write), sync = index_of(calls, Call::fsync),
                      rename = index_of(calls, Call::rename, tmp), folder = index_of(calls, Call::sync_folder);
    std::string order;
    for (const auto& r : calls) order += std::string(FaultyFileSystem::name(r.call)) + " " + r.path + "\n";
    ASSERT_LT(rename, calls.size()) << order;
    EXPECT_LT(write, sync) << order;
    EXPECT_LT(sync, rename) << "the new file must be synced before it replaces the old one\n" << order;
    ASSERT_LT(folder, calls.size()) << "the folder must be synced, or the rename may not survive a crash\n" << order;
    EXPECT_GT(folder, rename) << order;
}

struct SaveFault {
    std::size_t at;  // index in the save's calls
    FaultyFileSystem::Record call;
    int nth;  // of its kind
    int err;
};

// Every call of a save, failed with each error in turn.
TEST_F(PreferenceFaults, AFailedCallAnywhereInASaveKeepsThePreviousFileAndTheValues) {
    const auto calls = calls_of_a_save();
    const std::string tmp = suffixed(file_, ".tmp").string();
    const std::size_t replaced = index_of(calls, Call::rename, tmp);
    ASSERT_LT(replaced, calls.size());

    std::vector<SaveFault> cases;
    int seen[16] = {};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int nth = ++seen[static_cast<int>(calls[i].call)];
        // Closing the folder after its sync and clearing a leftover name have nothing to lose.
        if (i > replaced && calls[i].call == Call::close) continue;
        if (calls[i].call == Call::unlink) continue;
        for (int err : kErrors) cases.push_back({i, calls[i], nth, err});
    }
    ASSERT_GE(cases.size(), 30u);

    for (const SaveFault& c : cases) {
        SCOPED_TRACE(std::string(FaultyFileSystem::name(c.call.call)) + " #" + std::to_string(c.nth) + " " +
                     c.call.path + ": " + os_error(c.err));
        write_bytes(file_, old_file_);
        Preferences prefs;
        open_with_new_values(prefs);
        faults_.fail({c.call.call, c.nth, c.err});
        prefs.save();
        ASSERT_TRUE(faults_.struck());
        faults_.heal();

        const auto lines = warnings();
        ASSERT_EQ(lines.size(), 1u) << "one message says what failed";
        EXPECT_NE(lines[0].find(os_error(c.err)), std::string::npos) << lines[0];
        expect_new_values(prefs);
        EXPECT_FALSE(fs::exists(suffixed(file_, ".tmp")));
        if (c.at > replaced) {
            // Only the folder's sync failed: the new file is in place, and that is said.
            EXPECT_NE(lines[0].find(file_.parent_path().string()), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("cannot save"), std::string::npos) << lines[0];
            EXPECT_FALSE(prefs.dirty());
            EXPECT_EQ(reopened(file_), "int coins 2\nstring name \"new\"\n");
            continue;
        }
        EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
        EXPECT_EQ(read_bytes(file_), old_file_) << "the previous file is untouched";
        EXPECT_TRUE(prefs.dirty());

        // The next chance saves them, without a word.
        log_clear();
        prefs.save();
        EXPECT_TRUE(warnings().empty());
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(reopened(file_), "int coins 2\nstring name \"new\"\n");
    }
}

// The writer thread's flushes fail the same way, are reported once while the fault lasts, and
// the next flush after it writes the values.
TEST_F(PreferenceFaults, AFailedDeferredFlushIsReportedOnceAndFlushedAgain) {
    const Call kinds[] = {Call::open, Call::write, Call::fsync, Call::rename};
    for (Call kind : kinds) {
        SCOPED_TRACE(FaultyFileSystem::name(kind));
        write_bytes(file_, old_file_);
        Preferences prefs;
        open_with_new_values(prefs);
        faults_.fail({kind, 1, ENOSPC});
        prefs.tick(1.0);
        prefs.wait_idle();
        EXPECT_EQ(warnings().size(), 1u);
        EXPECT_EQ(read_bytes(file_), old_file_);
        EXPECT_TRUE(prefs.dirty());
        expect_new_values(prefs);
        faults_.heal();
        prefs.tick(2.0);
        prefs.wait_idle();
        EXPECT_EQ(warnings().size(), 1u);
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(reopened(file_), "int coins 2\nstring name \"new\"\n");
    }
}

// Writes cut short are carried on; a full disk after a short write fails the save cleanly.
TEST_F(PreferenceFaults, ShortWritesAreCarriedOnAndAFullDiskAfterOneFailsCleanly) {
    {
        Preferences prefs;
        open_with_new_values(prefs);
        faults_.cut_writes_short();
        prefs.save();
        EXPECT_TRUE(warnings().empty());
        EXPECT_GT(index_of(faults_.records(), Call::write), 0u);
        EXPECT_EQ(reopened(file_), "int coins 2\nstring name \"new\"\n");
    }
    write_bytes(file_, old_file_);
    Preferences prefs;
    open_with_new_values(prefs);
    faults_.fail({Call::write, 2, ENOSPC});
    faults_.cut_writes_short();
    prefs.save();
    EXPECT_TRUE(faults_.struck());
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find(os_error(ENOSPC)), std::string::npos);
    EXPECT_EQ(read_bytes(file_), old_file_);
}

// A read that fails is not corruption: the file stays as it is, the store runs on defaults and
// saves nothing over it, and says so once.
TEST_F(PreferenceFaults, AFileThatCannotBeReadIsKeptAndNotSavedOver) {
    const Call kinds[] = {Call::open, Call::fstat, Call::read};
    for (Call kind : kinds)
        for (int err : {EIO, EACCES}) {
            SCOPED_TRACE(std::string(FaultyFileSystem::name(kind)) + ": " + os_error(err));
            write_bytes(file_, old_file_);
            log_clear();
            {
                Preferences prefs;
                prefs.set_file_system(faults_);
                faults_.fail({kind, 1, err});
                EXPECT_EQ(prefs.open(file_), "");
                faults_.heal();
                const auto lines = warnings();
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
                EXPECT_NE(lines[0].find(os_error(err)), std::string::npos) << lines[0];
                EXPECT_NE(lines[0].find("not be saved"), std::string::npos) << lines[0];
                EXPECT_FALSE(prefs.has_key("coins"));
                prefs.set_int("coins", 5);
                prefs.save();
                prefs.tick(5.0);
                prefs.wait_idle();
            }  // and closing saves nothing either
            EXPECT_EQ(read_bytes(file_), old_file_);
            EXPECT_FALSE(fs::exists(suffixed(file_, ".corrupt")));
            EXPECT_EQ(warnings().size(), 1u);
        }
}

// The same for a backup that cannot be read behind a missing file: saving would replace it.
TEST_F(PreferenceFaults, ABackupThatCannotBeReadIsKeptAndNotSavedOver) {
    const std::string backup = read_bytes(suffixed(file_, ".bak"));
    fs::remove(file_);
    {
        Preferences prefs;
        prefs.set_file_system(faults_);
        faults_.fail({Call::open, 2, EIO});  // the file is missing; the backup's open fails
        EXPECT_EQ(prefs.open(file_), "");
        faults_.heal();
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_NE(warnings()[0].find(suffixed(file_, ".bak").string()), std::string::npos) << warnings()[0];
        prefs.set_int("coins", 5);
        prefs.save();
        prefs.save();
    }
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(read_bytes(suffixed(file_, ".bak")), backup);
}

// Each corrupt file moved aside keeps its own name: none replaces one moved before.
TEST_F(PreferenceFaults, CorruptFilesMovedAsideNeverReplaceEarlierOnes) {
    fs::remove(suffixed(file_, ".bak"));
    const std::string kinds[] = {"junk one", "junk two", "junk three"};
    for (const std::string& junk : kinds) {
        write_bytes(file_, junk);
        Preferences prefs;
        prefs.open(file_);
    }
    EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt")), "junk one");
    EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt.2")), "junk two");
    EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt.3")), "junk three");
    EXPECT_NE(warnings().back().find(suffixed(file_, ".corrupt.3").string()), std::string::npos) << warnings().back();
}

// Only a regular file (or none) is a store; anything else is refused and left as it is.
TEST_F(PreferenceFaults, AFolderFifoOrDeviceIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        const char* expect;
        bool (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"folder", "is a folder", [](const fs::path& p) { return fs::create_directories(p / "inner"); }},
        {"fifo", "is a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"device", "is a device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name;
        if (!c.make(file)) {
            // A device node needs root (as CI has); a folder or a FIFO is always made.
            EXPECT_EQ(std::string(c.name), "device") << "cannot make a " << c.name << " here";
            continue;
        }
        const auto type = fs::symlink_status(file).type();
        log_clear();
        {
            Preferences prefs;
            const std::string problem = prefs.open(file);
            EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.expect), std::string::npos) << problem;
            prefs.set_int("a", 1);
            prefs.save();
        }
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        EXPECT_FALSE(fs::exists(suffixed(file, ".corrupt")));
        EXPECT_FALSE(fs::exists(suffixed(file, ".tmp")));
    }
}

// A symlink to the store is written through: the link stays and the file it names changes.
TEST_F(PreferenceFaults, ASymlinkIsWrittenThrough) {
    const fs::path link = dir_ / "link.txt";
    fs::create_symlink(fs::relative(file_, dir_), link);
    {
        Preferences prefs;
        ASSERT_EQ(prefs.open(link), "");
        EXPECT_EQ(prefs.get_string("name"), "old");
        prefs.set_string("name", "through the link");
        prefs.save();
        prefs.save();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(reopened(file_), "int coins 1\nstring name \"through the link\"\n");
    EXPECT_TRUE(fs::exists(suffixed(file_, ".bak")));
    EXPECT_FALSE(fs::exists(suffixed(link, ".bak")));
}

}  // namespace
}  // namespace furrow
