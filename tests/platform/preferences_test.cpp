/*
 * Drives the preference store against real files in a test folder, from typed gets and sets in
 * memory to a process killed during its saves. The usual path is to change values in one store,
 * let save, tick or close put them on disk, and then judge the result through a second store, the
 * raw bytes or the number of warnings. Since tick only hands a snapshot to a background writer, a
 * test calls wait_idle before it looks at the file. The log is shared by everything a test does,
 * so it is cleared after any set-up that may have written to it. Hand-built corrupt files carry
 * their own checksum, so that a chosen line is what the reader objects to.
 */
#include "platform/preferences.hpp"

#include "helpers/prefs_rounds.hpp"
#include "helpers/prefs_test_files.hpp"
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace furrow {
namespace {

namespace fs = std::filesystem;
using namespace prefs_test;

// The store's file checksum, computed independently so tests can craft well-formed files.
std::string with_checksum(std::string body) {
    // The unsigned char in the loop matters: a signed byte such as 0xff would be sign-extended and
    // flip the upper bits of h as well. The hash covers the whole body, header and last newline
    // included, so a body has to end in a newline for the checksum to get a line of its own.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : body) h = (h ^ c) * 0x100000001b3ull;
    // The line needs 27 bytes: 9 for the word and its space, 16 zero-padded hex digits, a newline
    // and the NUL.
    char buf[32];
    std::snprintf(buf, sizeof buf, "checksum %016llx\n", static_cast<unsigned long long>(h));
    return body + buf;
}

using PreferencesTest = prefs_test::PrefsFolder;

// A getter never converts between kinds: an int 5 asked for as a float gives the caller's 9.0, not
// 5.0, and the failed lookup leaves the stored value as it was.
TEST_F(PreferencesTest, AbsentKeysAndOtherKindsYieldTheDefault) {
    Preferences prefs;
    EXPECT_EQ(prefs.get_int("LevelNo"), 0);
    EXPECT_EQ(prefs.get_int("LevelNo", -4), -4);
    EXPECT_EQ(prefs.get_float("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.get_string("name", "Ann"), "Ann");
    EXPECT_FALSE(prefs.has_key("LevelNo"));

    prefs.set_int("i", 5);
    prefs.set_float("f", 2.5f);
    prefs.set_string("s", "text");
    EXPECT_EQ(prefs.get_float("i", 9.0f), 9.0f);
    EXPECT_EQ(prefs.get_string("i", "d"), "d");
    EXPECT_EQ(prefs.get_int("f", 7), 7);
    EXPECT_EQ(prefs.get_string("f", "d"), "d");
    EXPECT_EQ(prefs.get_int("s", 7), 7);
    EXPECT_EQ(prefs.get_float("s", 1.5f), 1.5f);
    EXPECT_EQ(prefs.get_int("i"), 5);
    EXPECT_EQ(prefs.get_float("f"), 2.5f);
    EXPECT_EQ(prefs.get_string("s"), "text");
    EXPECT_TRUE(prefs.has_key("s"));

    // Keys are compared by their bytes only: case matters and a view need not end in a NUL.
    EXPECT_EQ(prefs.get_int("I", -1), -1);
    // The view "i" is followed by 'X' in memory, so a lookup that read on to a NUL would search
    // for "iXYZ" and return -1. The set below checks the same for storing: two bytes of "iiii"
    // must become the key "ii".
    const std::string_view longer = "iXYZ";
    EXPECT_EQ(prefs.get_int(longer.substr(0, 1), -1), 5);
    prefs.set_int(std::string_view("iiii").substr(0, 2), 9);
    EXPECT_EQ(prefs.get_int("ii"), 9);
    EXPECT_EQ(prefs.get_int("i"), 5);
}

// A key has one entry whatever kinds it has held. If each kind had its own table, the old string
// would still answer after the set_float, and describe would list more than one line at the end.
TEST_F(PreferencesTest, OverwriteReplacesTheKind) {
    Preferences prefs;
    prefs.set_int("k", 1);
    prefs.set_string("k", "now a string");
    EXPECT_EQ(prefs.get_int("k", -1), -1);
    EXPECT_EQ(prefs.get_string("k"), "now a string");
    prefs.set_float("k", 0.25f);
    EXPECT_EQ(prefs.get_string("k", "gone"), "gone");
    EXPECT_EQ(prefs.get_float("k"), 0.25f);
    prefs.set_int("k", 3);
    EXPECT_EQ(prefs.get_float("k", -1.0f), -1.0f);
    EXPECT_EQ(prefs.describe(), "int k 3\n");
}

TEST_F(PreferencesTest, DirtyFollowsRealChanges) {
    Preferences prefs;
    prefs.open(file_);
    EXPECT_FALSE(prefs.dirty());
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.dirty());
    prefs.save();
    EXPECT_FALSE(prefs.dirty());

    // Setting the value a key already holds is no change.
    prefs.set_int("a", 1);
    // Saved first so that the store is clean and "s" is known to it; only then does setting the
    // same string again show whether an equal value marks the store dirty.
    prefs.set_string("s", "x");
    prefs.save();
    prefs.set_string("s", "x");
    EXPECT_FALSE(prefs.dirty());

    // Same number, other kind; and -0 after 0: both are changes.
    prefs.set_float("a", 1.0f);
    EXPECT_TRUE(prefs.dirty());
    prefs.set_float("z", 0.0f);
    prefs.save();
    // 0.0f == -0.0f is true, so a store that compared floats with == would miss this change and
    // the sign would not reach the file.
    prefs.set_float("z", -0.0f);
    EXPECT_TRUE(prefs.dirty());
    prefs.save();

    // An emptied store has to be written out as a file without entries. If clearing merely removed
    // the file, the next open would find the backup of the save before and bring the old values
    // back.
    prefs.clear();
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.describe(), "");
    prefs.save();
    EXPECT_EQ(reopened(file_), "");
}

using Stored = std::variant<std::int32_t, float, std::string>;
// The alternative held by the variant decides which setter and getter a case goes through, so 1
// and 1.0f are different cases.
struct RoundTripCase {
    std::string key;
    Stored value;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Strings and keys here are picked to collide with the file's own syntax: quotes, backslashes,
    // newlines, words such as "checksum" and "int", and text that already looks like an escape.
    // The control bytes are given with an explicit length of 6, because the NUL among them would
    // otherwise end the string after one byte.
    const std::vector<RoundTripCase> cases = {
        {"zero", 0},
        {"negative", -17},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"tiny", 1e-38f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"third", 1.0f / 3.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", nan},
        {"newline", std::string("first\nsecond\n")},
        {"tab", std::string("a\tb")},
        {"quotes", std::string("say \"hi\"")},
        {"backslash", std::string("C:\\farm\\\\x41\\")},
        {"utf8", std::string("Grüße, 日本 🌾")},
        {"empty", std::string()},
        {"control bytes", std::string("\x01\x00\x1f\x7f\r\xff", 6)},
        {"escape lookalike", std::string("\\n\\x00\\\"")},
        {"key with spaces", 1},
        {"a=b", 2},
        {"=", std::string("=")},
        {"", std::string("empty key")},
        {"quote\"key", 3},
        {"new\nline\tkey", 4.5f},
        {"checksum", 5},
        {"int", std::string("int \"x\" 1")},
    };

    Preferences prefs;
    prefs.open(file_);
    for (const auto& c : cases) {
        // A variant holds one alternative at a time, so exactly one of the three pointers is set
        // and each case makes one call.
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) prefs.set_int(c.key, *i);
        if (const auto* f = std::get_if<float>(&c.value)) prefs.set_float(c.key, *f);
        if (const auto* s = std::get_if<std::string>(&c.value)) prefs.set_string(c.key, *s);
    }
    prefs.save();

    Preferences loaded;
    loaded.open(file_);
    EXPECT_TRUE(warnings().empty());
    for (const auto& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        ASSERT_TRUE(loaded.has_key(c.key));
        // The defaults passed here and below (123, "d", 1.5f) are values that no case stores, so a
        // lookup that fell back to its default cannot pass for a value that was read.
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
            EXPECT_EQ(loaded.get_int(c.key, 123), *i);
            EXPECT_EQ(loaded.get_string(c.key, "d"), "d");
        }
        if (const auto* f = std::get_if<float>(&c.value)) {
            const float got = loaded.get_float(c.key, 123.0f);
            // NaN compares unequal to itself and needs its own check. The others are compared by
            // bits, since an ordinary comparison would accept 0.0f where -0.0f was saved.
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f)) << got;
            EXPECT_EQ(loaded.get_int(c.key, 123), 123);
        }
        if (const auto* s = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(loaded.get_string(c.key, "d"), *s);
            EXPECT_EQ(loaded.get_float(c.key, 1.5f), 1.5f);
        }
    }
    EXPECT_EQ(loaded.describe(), prefs.describe());
    EXPECT_EQ(loaded.hash(), prefs.hash());
    // Filling the store from the file does not count as a change; otherwise every start would
    // rewrite the file and replace the backup.
    EXPECT_FALSE(loaded.dirty());
}

// Both stores get the same entries in opposite order, so neither the hash nor the text may depend
// on insertion. The text is sorted by key, which puts "name" before "volume" although a received
// them the other way round.
TEST_F(PreferencesTest, HashAndDescribeAreStableAndSorted) {
    Preferences a, b;
    EXPECT_EQ(a.hash(), 0xcbf29ce484222325ull);  // no entries: the FNV-1a offset basis
    a.set_int("LevelNo", 3);
    a.set_float("volume", 0.75f);
    a.set_string("name", "Ann \"A\"\n");
    b.set_string("name", "Ann \"A\"\n");
    b.set_float("volume", 0.75f);
    b.set_int("LevelNo", 3);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.describe(), "int LevelNo 3\nstring name \"Ann \\\"A\\\"\\n\"\nfloat volume 0.75\n");
    // Pinned (length-prefixed key, kind byte, little-endian value): the determinism check
    // compares hashes across builds and machines.
    EXPECT_EQ(a.hash(), 0x959b004c289daa6dull);

    // The hash is a function of the present contents alone: after LevelNo has been a float 3 and
    // an int 4, setting it back to int 3 must give the same number again.
    const std::uint64_t base = a.hash();
    a.set_float("LevelNo", 3.0f);  // same number, other kind
    EXPECT_NE(a.hash(), base);
    a.set_int("LevelNo", 4);
    EXPECT_NE(a.hash(), base);
    a.set_int("LevelNo", 3);
    EXPECT_EQ(a.hash(), base);
    // Key and value boundaries are part of the hash.
    Preferences c, d;
    // Both pairs run together to the bytes "abc". The length in front of the key is what tells
    // them apart: 2 for "ab" and 1 for "a".
    c.set_string("ab", "c");
    d.set_string("a", "bc");
    EXPECT_NE(c.hash(), d.hash());
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    Preferences prefs;
    prefs.open(file_);
    EXPECT_TRUE(fs::is_directory(file_.parent_path()));  // the folder is made on open
    EXPECT_EQ(prefs.describe(), "");
    // Opening alone leaves nothing to save, so a program that changes no preference has no reason
    // to create the file.
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(prefs.file(), file_);
}

TEST_F(PreferencesTest, SaveKeepsThePreviousFileAsBackup) {
    Preferences prefs;
    prefs.open(file_);
    prefs.set_int("a", 1);
    prefs.save();
    // The first save has no earlier file to keep, so there is no backup yet. The second save keeps
    // a = 1 as the backup and the third replaces that with a = 2, which is why the backup trails
    // the file by one save.
    EXPECT_FALSE(fs::exists(suffixed(file_, ".bak")));
    prefs.set_int("a", 2);
    prefs.save();
    prefs.set_int("a", 3);
    prefs.save();
    EXPECT_EQ(reopened(file_), "int a 3\n");
    EXPECT_EQ(reopened(suffixed(file_, ".bak")), "int a 2\n");
    EXPECT_FALSE(fs::exists(suffixed(file_, ".tmp")));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, MissingFileFallsBackToTheBackup) {
    // What a save cut short between keeping the backup and placing the new file would leave.
    {
        // The inner scope ends this store before the files are rearranged, so that it is no longer
        // attached to the path the second store opens.
        Preferences prefs;
        prefs.open(file_);
        prefs.set_int("a", 1);
        prefs.save();
    }
    fs::rename(file_, suffixed(file_, ".bak"));
    // The value 2 differs from the backup's 1, so the result shows which file was read. The
    // leftover must not be used, and opening also has to clear it away.
    write_bytes(suffixed(file_, ".tmp"), "furrow-prefs 1\nint \"a\" 2\n");  // an unfinished write

    Preferences prefs;
    prefs.open(file_);
    EXPECT_EQ(prefs.get_int("a"), 1);
    EXPECT_TRUE(warnings().empty());
    EXPECT_FALSE(fs::exists(suffixed(file_, ".tmp")));
    // The store puts the main file back at the next flush.
    EXPECT_TRUE(prefs.dirty());
    prefs.close();
    EXPECT_EQ(reopened(file_), "int a 1\n");
}

// The content is a std::string because some cases hold NUL bytes, which a plain C string could not
// carry.
struct CorruptCase {
    const char* name;
    std::string content;
    const char* place;  // what the warning must say about where reading failed
};

// The valid file has five lines: header, three entries, checksum. Some cases cut or alter it,
// while others build a bad line and give it a correct checksum, so that this line is the only
// fault and the warning has to point at it.
std::vector<CorruptCase> corrupt_cases() {
    const std::string header = "furrow-prefs 1\n";
    const std::string valid =
        with_checksum(header + "int \"LevelNo\" 3\nfloat \"volume\" 0.5\nstring \"name\" \"Ann\"\n");
    // Works on a copy, so that each altered case differs from the valid file in one byte only.
    auto flipped = [&](std::size_t at, char to) {
        std::string s = valid;
        s[at] = to;
        return s;
    };
    const std::size_t digit = valid.find('3');
    const std::size_t quote = valid.find("\"Ann") + 4;
    return {
        {"empty file", "", "line 1"},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x00\xff\xfe\n\x00\x10", 12), "line 1"},
        {"other header", with_checksum("furrow-prefs 2\nint \"a\" 1\n"), "line 1"},
        {"truncated in header", valid.substr(0, 7), "line 1"},
        {"truncated after header", valid.substr(0, header.size()), "line 2"},
        {"truncated mid entry", valid.substr(0, header.size() + 9), "line 2"},
        {"truncated mid checksum", valid.substr(0, valid.size() - 6), "line 5"},
        {"truncated final newline", valid.substr(0, valid.size() - 1), "line 5"},
        {"garbled digit", flipped(digit, '4'), "line 5 (checksum mismatch)"},
        {"garbled quote", flipped(quote, 'x'), "line 4"},
        {"garbled checksum digit", flipped(valid.size() - 2, valid[valid.size() - 2] == '0' ? '1' : '0'),
         "line 5 (checksum mismatch)"},
        {"wrong kind word", with_checksum(header + "integer \"a\" 1\n"), "line 2 (unknown kind)"},
        {"bad number", with_checksum(header + "int \"a\" 12x\n"), "line 2 (bad int value)"},
        {"int out of range", with_checksum(header + "int \"a\" 2147483648\n"), "line 2 (bad int value)"},
        {"float for an int", with_checksum(header + "int \"a\" 1.5\n"), "line 2 (bad int value)"},
        {"bad float", with_checksum(header + "float \"a\" 1.0.0\n"), "line 2 (bad float value)"},
        {"missing value", with_checksum(header + "float \"a\" \n"), "line 2 (bad float value)"},
        {"bad escape", with_checksum(header + "string \"a\" \"x\\q\"\n"), "line 2 (bad escape)"},
        {"short hex escape", with_checksum(header + "string \"a\" \"x\\x4\"\n"), "line 2"},
        {"unterminated string", with_checksum(header + "string \"a\" \"abc\n"), "line 2 (unterminated string)"},
        {"raw control byte", with_checksum(header + "string \"a\" \"a\rb\"\n"), "line 2"},
        {"unquoted key", with_checksum(header + "int a 1\n"), "line 2"},
        {"duplicate key", with_checksum(header + "int \"a\" 1\nint \"a\" 2\n"), "line 3 (duplicate key)"},
        {"missing checksum", header + "int \"a\" 1\n", "line 3 (missing checksum)"},
        {"bad checksum line", header + "int \"a\" 1\nchecksum 12\n", "line 3 (bad checksum line)"},
        {"data after checksum", valid + "int \"b\" 2\n", "line 6"},
    };
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndReportedOnce) {
    // A valid backup to fall back to: made by two saves, then copied away for reuse.
    const fs::path backup_copy = dir_ / "backup_copy";
    {
        // The two saves leave 2 in the file and 1 in its backup, so a value of 1 later on can only
        // have come from the backup.
        Preferences prefs;
        prefs.open(file_);
        prefs.set_int("from_backup", 1);
        prefs.save();
        prefs.set_int("from_backup", 2);
        prefs.save();
    }
    fs::copy_file(suffixed(file_, ".bak"), backup_copy);

    for (bool with_backup : {true, false}) {
        for (const CorruptCase& c : corrupt_cases()) {
            SCOPED_TRACE(std::string(c.name) + (with_backup ? ", with backup" : ", no backup"));
            std::error_code ec;
            fs::remove(suffixed(file_, ".bak"), ec);
            if (with_backup) fs::copy_file(backup_copy, suffixed(file_, ".bak"));
            // With .corrupt already taken, the new file has to go to .corrupt.2. That name is
            // freed in every round; if it stayed, the next corrupt file would move on to
            // .corrupt.3.
            write_bytes(suffixed(file_, ".corrupt"), "an older corrupt file");
            fs::remove(suffixed(file_, ".corrupt.2"), ec);
            write_bytes(file_, c.content);
            log_clear();

            Preferences prefs;
            prefs.open(file_);

            const auto lines = warnings();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.place), std::string::npos) << lines[0];
            // Checked while prefs is still open, because closing a store with something to save
            // would put a file back under this name.
            EXPECT_FALSE(fs::exists(file_));
            EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt")), "an older corrupt file");
            EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt.2")), c.content);
            if (with_backup) {
                EXPECT_EQ(prefs.describe(), "int from_backup 1\n");
                EXPECT_TRUE(fs::exists(suffixed(file_, ".bak")));
            } else {
                EXPECT_EQ(prefs.describe(), "");
            }
        }
    }
}

TEST_F(PreferencesTest, CorruptFileAndCorruptBackupStartEmptyWithOneWarning) {
    // No store has been opened yet, so the folder does not exist and has to be made before files
    // can be planted in it. The main file's entry is well formed; the absent checksum line is what
    // makes it corrupt.
    fs::create_directories(file_.parent_path());
    write_bytes(file_, "furrow-prefs 1\nint \"a\" 1\n");
    write_bytes(suffixed(file_, ".bak"), "junk");
    Preferences prefs;
    prefs.open(file_);
    const auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(suffixed(file_, ".bak").string()), std::string::npos) << lines[0];
    EXPECT_EQ(prefs.describe(), "");
    // Both are kept aside, so the next launch warns no more and nothing is lost.
    EXPECT_EQ(read_bytes(suffixed(file_, ".corrupt")), "furrow-prefs 1\nint \"a\" 1\n");
    EXPECT_EQ(read_bytes(suffixed(file_, ".bak.corrupt")), "junk");
    log_clear();
    EXPECT_EQ(reopened(file_), "");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, AFolderWhereTheFileShouldBeIsRefusedAndKept) {
    fs::create_directories(file_ / "inner");
    Preferences prefs;
    // open returns the reason as text, where a usable path gives an empty string. The store still
    // accepts values afterwards, but saving must not touch the folder.
    EXPECT_NE(prefs.open(file_).find("is a folder"), std::string::npos);
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_NE(log_lines()[0].text.find(file_.string()), std::string::npos) << log_lines()[0].text;
    prefs.set_int("a", 1);
    prefs.save();
    EXPECT_EQ(prefs.get_int("a"), 1);  // in memory
    EXPECT_TRUE(fs::is_directory(file_ / "inner"));
    EXPECT_FALSE(fs::exists(suffixed(file_, ".corrupt")));
}

TEST_F(PreferencesTest, TickFlushesOnlyAfterASecond) {
    Preferences prefs;
    prefs.tick(10.0);  // the clock runs before a file is attached
    prefs.open(file_);
    prefs.set_int("a", 1);
    // The tick at 10.0 started the interval, so 10.5 and 10.99 are too early and 11.0, exactly one
    // second on, is enough. Waiting for the writer before looking proves that nothing was handed
    // over, rather than that it was merely not written yet.
    prefs.tick(10.5);
    prefs.tick(10.99);
    prefs.wait_idle();
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(prefs.dirty());

    prefs.tick(11.0);
    EXPECT_FALSE(prefs.dirty());  // handed off: the frame does not wait for the disk
    prefs.wait_idle();
    EXPECT_EQ(reopened(file_), "int a 1\n");

    // The next flush waits a second from the last one, not from the change.
    prefs.set_int("a", 2);
    // The last flush was at 11.0, so 11.9 is 0.9 seconds on and does nothing, while 12.0 flushes.
    prefs.tick(11.9);
    prefs.wait_idle();
    EXPECT_EQ(reopened(file_), "int a 1\n");
    prefs.tick(12.0);
    prefs.wait_idle();
    EXPECT_EQ(reopened(file_), "int a 2\n");

    // A clean store is not rewritten: a write would have turned "a 2" into the backup.
    prefs.tick(20.0);
    prefs.wait_idle();
    EXPECT_EQ(reopened(suffixed(file_, ".bak")), "int a 1\n");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, TickCoalescesToTheNewestSnapshot) {
    Preferences prefs;
    prefs.open(file_);
    // Big values keep the writer busy while newer snapshots queue up behind it.
    for (int i = 1; i <= 40; ++i) {
        prefs.set_int("n", i);
        // The letter is derived from i, so the number and the text of one snapshot can be checked
        // against each other: for 40 it is 'a' + 14, an 'o'. A file that mixed two snapshots would
        // show the wrong letter for its number.
        prefs.set_string("big", std::string(512 * 1024, static_cast<char>('a' + i % 26)));
        prefs.tick(i);
    }
    prefs.wait_idle();
    EXPECT_FALSE(prefs.dirty());
    Preferences loaded;
    loaded.open(file_);
    EXPECT_EQ(loaded.get_int("n"), 40);
    EXPECT_EQ(loaded.get_string("big"), std::string(512 * 1024, static_cast<char>('a' + 40 % 26)));
    // Whatever the writer got to before the last one is an older, whole snapshot.
    if (fs::exists(suffixed(file_, ".bak"))) {
        // Whether a backup exists depends on timing: if the writer got to just one snapshot, there
        // was no earlier file to keep.
        Preferences backup;
        backup.open(suffixed(file_, ".bak"));
        const int older = backup.get_int("n");
        EXPECT_GE(older, 1);
        EXPECT_LT(older, 40);
        EXPECT_EQ(backup.get_string("big"), std::string(512 * 1024, static_cast<char>('a' + older % 26)));
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, SaveIsNeverOverwrittenByAnOlderDeferredFlush) {
    Preferences prefs;
    prefs.open(file_);
    double now = 0.0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Odd numbers go to the writer and even ones to save. In round 3 the tick hands over 7 and
        // save writes 8, so reading 7 back would mean that the older snapshot landed last.
        prefs.set_int("n", 2 * round + 1);
        prefs.set_string("big", std::string(256 * 1024, static_cast<char>('a' + round % 26)));
        now += 1.0;
        prefs.tick(now);  // the writer starts on this snapshot...
        // Varied pauses let the writer take the snapshot before, during or after the save.
        std::this_thread::sleep_for(std::chrono::microseconds(round % 4 * 250));
        prefs.set_int("n", 2 * round + 2);
        prefs.save();  // ...while a newer state is saved at once
        // Lets any write still pending finish first; otherwise an old snapshot could replace the
        // file just after the check and go unnoticed.
        prefs.wait_idle();
        Preferences loaded;
        loaded.open(file_);
        EXPECT_EQ(loaded.get_int("n"), 2 * round + 2);
    }
}

TEST_F(PreferencesTest, CloseAndDestructorSaveWhatIsNotOnDisk) {
    {
        Preferences prefs;
        prefs.open(file_);
        prefs.set_int("a", 1);
    }
    EXPECT_EQ(reopened(file_), "int a 1\n");

    // A snapshot handed to the writer but maybe not written yet still lands.
    Preferences prefs;
    prefs.open(file_);
    prefs.set_int("a", 2);
    prefs.tick(1.0);
    EXPECT_FALSE(prefs.dirty());
    prefs.close();
    EXPECT_EQ(reopened(file_), "int a 2\n");

    // Detached: values stay in memory and the file is left alone.
    EXPECT_TRUE(prefs.file().empty());
    EXPECT_EQ(prefs.get_int("a"), 2);
    prefs.set_int("a", 3);
    prefs.save();
    prefs.tick(5.0);
    prefs.wait_idle();
    EXPECT_EQ(prefs.get_int("a"), 3);
    EXPECT_EQ(reopened(file_), "int a 2\n");

    // Opening another file first finishes with the current one.
    const fs::path other = dir_ / "other.txt";
    // Opening loads a = 2 from disk in place of the 3 set while detached, as the next check of the
    // file shows. Values set without a file are not carried into the one opened later.
    prefs.open(file_);
    prefs.set_int("b", 4);
    prefs.open(other);
    EXPECT_EQ(reopened(file_), "int a 2\nint b 4\n");
    EXPECT_EQ(prefs.describe(), "");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, FailedWriteWarnsAndKeepsTheValues) {
    write_bytes(dir_ / "blocker", "a file where a folder should be");
    // The path runs through a regular file, so making the folder and writing the file both fail,
    // whatever rights the test runs with.
    const fs::path file = dir_ / "blocker" / "prefs.txt";
    Preferences prefs;
    prefs.open(file);
    EXPECT_EQ(warnings().size(), 1u);  // the folder cannot be made
    log_clear();

    prefs.set_int("a", 7);
    prefs.set_string("s", "kept");
    prefs.save();
    auto lines = warnings();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Not a directory"), std::string::npos) << lines[0];
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("a"), 7);
    EXPECT_EQ(prefs.get_string("s"), "kept");

    // A deferred flush fails the same way: said already, and the store is dirty again.
    log_clear();
    // The log was just cleared, so its silence shows that the store itself remembers having
    // reported this failure. It stays dirty, which is what makes the next tick try again.
    prefs.tick(1.0);
    prefs.wait_idle();
    EXPECT_TRUE(warnings().empty());
    EXPECT_TRUE(prefs.dirty());
    prefs.tick(2.0);
    prefs.wait_idle();
    EXPECT_TRUE(warnings().empty());  // the same failure again is not repeated every second
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("a"), 7);
}

TEST_F(PreferencesTest, FailedRenameLeavesNoTemporaryFile) {
    Preferences prefs;
    prefs.open(file_);
    prefs.set_int("a", 1);
    prefs.save();
    fs::remove(file_);
    fs::create_directories(file_ / "inner");  // the rename over it must fail
    log_clear();
    prefs.set_int("a", 2);
    prefs.save();
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find(file_.string()), std::string::npos) << warnings()[0];
    EXPECT_FALSE(fs::exists(suffixed(file_, ".tmp")));
    EXPECT_TRUE(fs::is_directory(file_ / "inner"));
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("a"), 2);
    // With the obstacle gone, a plain save is enough: no value is set again, so it works only
    // because the failed save left the store dirty.
    fs::remove_all(file_);
    prefs.save();
    EXPECT_EQ(reopened(file_), "int a 2\n");
}

// Kills a process in the middle of its saves, over and over: the file must always hold one
// complete round of values.
TEST_F(PreferencesTest, KilledWriterLeavesAWholeFile) {
#ifndef FURROW_HELPER_prefs_writer_main
    GTEST_SKIP() << "the prefs_writer_main helper is not built";
#else
    const char* helper = FURROW_HELPER_prefs_writer_main;
    // The fixed seed repeats the same series of pauses, though where in a save the kill falls
    // still depends on the scheduler.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> run_ms(1, 30);
    int last_round = 0;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child's standard output becomes the pipe, through which the helper reports its first
        // save. If exec fails, _exit leaves at once, without running the exit handlers inherited
        // from the test process.
        if (pid == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::close(ready[0]);
            ::close(ready[1]);
            ::execl(helper, helper, file_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The parent has closed its own write end above, so a helper that dies early makes the
        // read return 0 instead of blocking for good.
        std::int32_t first = 0;
        const ssize_t got = ::read(ready[0], &first, sizeof first);  // the helper has saved once
        ::close(ready[0]);
        if (got == sizeof first) std::this_thread::sleep_for(std::chrono::milliseconds(run_ms(rng)));
        ::kill(pid, SIGKILL);
        // The child is killed and reaped before the checks on how it started, so a failed
        // assertion there leaves no process behind.
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof first)) << "the helper did not start";
        // A helper that had already exited would show an exit code here, and the run would have
        // tested no interrupted save.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the helper ended by itself";

        // The backup is a second link to the old file, so the file itself is never missing.
        ASSERT_TRUE(fs::exists(file_));
        log_clear();
        Preferences prefs;
        prefs.open(file_);
        ASSERT_TRUE(warnings().empty()) << warnings()[0];
        ASSERT_FALSE(fs::exists(suffixed(file_, ".corrupt")));
        ASSERT_EQ(prefs_rounds::check(prefs), "");
        const int round = prefs.get_int("round");
        EXPECT_GT(round, last_round);  // each run saves a newer round before it is killed
        last_round = round;

        const fs::path bak = suffixed(file_, ".bak");
        if (fs::exists(bak)) {
            // The backup is opened under another name because a store may move or rewrite the file
            // it is given, and the next run has to start from what the kill left.
            const fs::path copy = dir_ / "bak_copy";
            fs::copy_file(bak, copy, fs::copy_options::overwrite_existing);
            Preferences backup;
            backup.open(copy);
            ASSERT_TRUE(warnings().empty()) << warnings()[0];
            EXPECT_EQ(prefs_rounds::check(backup), "");
            // Equal rounds are allowed: a kill after the backup link is made but before the new
            // file is renamed into place leaves both names on the same old file.
            EXPECT_LE(backup.get_int("round"), round);
        }
    }
#endif
}

}  // namespace
}  // namespace furrow
