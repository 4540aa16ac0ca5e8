/*
 * Covers the snapshot text format and the stores that keep typed values in memory, hand them to a
 * callback or save them to a file. The file tests put obstacles in the way, such as a full disk, a
 * damaged save, a FIFO or link at the path, or exhausted descriptors, and check that whatever was
 * there survives. A recurring pattern is the guarded store: it keeps its values in memory and
 * refuses to flush while the cause lasts, and a later flush goes through once the cause is gone.
 * Several tests change limits of the whole process and must restore them before going on.
 */
#include "platform/store.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <csignal>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace th {
namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;

// Lets floats be compared by representation: 0.0f == -0.0f is true, but their bits differ.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(Snapshot, WritesSortedKeysAndShortFloats) {
    // Negative zero keeps its sign, 2.0 keeps its decimal point and 9.3f is written with the
    // fewest digits that read back to the same float.
    Values v{{"b", 9.3f}, {"a", int32_t{5}}, {"c", std::string("x")}, {"d", -0.0f}, {"e", 2.0f}};
    EXPECT_EQ(snapshotText(v),
              R"({"a":{"int":5},"b":{"float":9.3},"c":{"string":"x"},"d":{"float":-0.0},"e":{"float":2.0}})");
}

TEST(Snapshot, RoundTripsEveryTypeBitForBit) {
    // Picks the edges of the format: the largest finite values, the smallest normal and smallest
    // subnormal, both zeros, 2 to the power of 24, a fraction without a finite binary form, and
    // the infinities, for which JSON has no number.
    constexpr float kFloats[] = {0.1f,
                                 9.3f,
                                 1e-30f,
                                 3.4028235e38f,
                                 -3.4028235e38f,
                                 1.17549435e-38f,
                                 1e-45f,
                                 16777216.0f,
                                 0.0f,
                                 -0.0f,
                                 -123.456f,
                                 1.0f / 3.0f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    Values in;
    for (size_t i = 0; i < std::size(kFloats); ++i) in.emplace("f" + std::to_string(i), kFloats[i]);
    // Kept apart from the table because a NaN is unequal even to itself. The loop below asks just
    // that a NaN comes back, not which bits it has.
    in.emplace("nan", std::numeric_limits<float>::quiet_NaN());
    in.emplace("imin", INT32_MIN);
    in.emplace("imax", INT32_MAX);
    // Quotes, the backslash and control characters need escaping inside JSON, while the last two
    // characters are multi-byte UTF-8. Keys go through the same escaping, as the quoted key below
    // shows.
    in.emplace("s", std::string("quote \" backslash \\ newline \n tab \t bell \x07 \xC3\xA9 \xE2\x82\xAC"));
    in.emplace("empty", std::string());
    in.emplace("key with \"quotes\"", int32_t{1});

    std::string error;
    auto out = parseSnapshot(snapshotText(in), error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ(out->size(), in.size());
    for (const auto& [key, value] : in) {
        SCOPED_TRACE(key);
        auto it = out->find(key);
        ASSERT_NE(it, out->end());
        // The type has to survive as well as the value: an int 1 that came back as a float would
        // fail here.
        ASSERT_EQ(it->second.index(), value.index());
        if (const float* f = std::get_if<float>(&value)) {
            float back = std::get<float>(it->second);
            if (std::isnan(*f)) EXPECT_TRUE(std::isnan(back));
            else EXPECT_EQ(bits(back), bits(*f)) << snapshotText(in);
        } else {
            EXPECT_EQ(it->second, value);
        }
    }
}

TEST(Snapshot, RejectsWrongShapesWithoutThrowing) {
    using namespace std::string_view_literals;
    // These are string views with the sv suffix because two entries contain NUL bytes, at which a
    // plain C string would be cut short. Among the rest, 3000000000 and -2147483649 lie outside
    // the 32-bit range, 1e300 does not fit a float, and an entry with no type or with two types is
    // refused as well.
    constexpr std::string_view kBad[] = {
        // A NUL byte is no end of the text: what follows it would be lost silently.
        "{\"a\":{\"int\":1}}\0{\"b\":{\"int\":2}}"sv,
        "\0\0{\"a\":{\"int\":1}}"sv,
        "",
        "{",
        "[]",
        "5",
        R"({"a":{"int":1}} x)",
        R"({"a":5})",
        R"({"a":{}})",
        R"({"a":{"int":1,"float":2.0}})",
        R"({"a":{"int":1.5}})",
        R"({"a":{"int":3000000000}})",
        R"({"a":{"int":-2147483649}})",
        R"({"a":{"int":"1"}})",
        R"({"a":{"float":"x"}})",
        R"({"a":{"float":1e300}})",
        R"({"a":{"float":null}})",
        R"({"a":{"string":5}})",
        R"({"a":{"bool":true}})",
    };
    for (std::string_view text : kBad) {
        // Fresh for each text, so that a message from an earlier row cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(parseSnapshot(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Store, AbsentOrOtherTypeReadsAsDefault) {
    MemoryStore s;
    s.setInt("i", 7);
    s.setFloat("f", 2.5f);
    s.setString("s", "text");
    EXPECT_EQ(s.getInt("i"), 7);
    EXPECT_EQ(s.getFloat("f"), 2.5f);
    EXPECT_EQ(s.getString("s"), "text");
    // No conversion between types takes place: asking for an int where 2.5 is stored gives 0, not
    // 2.
    EXPECT_EQ(s.getInt("f"), 0);
    EXPECT_EQ(s.getInt("s"), 0);
    EXPECT_EQ(s.getFloat("i"), 0.0f);
    EXPECT_EQ(s.getString("i"), "");
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_FALSE(s.has("I"));  // keys are case-sensitive

    s.setString("i", "now a string");  // a set replaces the type too
    EXPECT_EQ(s.getInt("i"), 0);
    EXPECT_EQ(s.getString("i"), "now a string");
    s.remove("i");
    // Removing a key that was not set is a harmless no-op.
    s.remove("never there");
    EXPECT_FALSE(s.has("i"));
    EXPECT_TRUE(s.has("f"));
}

TEST(CallbackStore, HandsOverSnapshotAndCountsOnlySuccess) {
    std::string written;
    bool accept = true;
    // The callback's return value is the verdict of the storage. It receives the text either way,
    // so what it was given and what counts as flushed can differ.
    CallbackStore s([&](const std::string& text) {
        written = text;
        return accept;
    });
    s.setInt("a", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(written, R"({"a":{"int":1}})");
    EXPECT_EQ(s.flushes(), 1u);
    accept = false;
    EXPECT_FALSE(s.flush());
    // A refused write leaves the count of successful flushes at 1 and is counted separately.
    EXPECT_EQ(s.flushes(), 1u);
    // A host whose storage refused the text learns it as a failing store, until a write succeeds.
    EXPECT_TRUE(s.failing());
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(s.failedFlushes(), 1u);
    accept = true;
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.failing());

    // A host that must not write over what its storage holds guards the store for good.
    written.clear();
    // No condition is passed here, so the guard holds although the callback would accept the text
    // again. The callback must not even be called, which the emptied string shows.
    s.guard("an unreadable save is still stored");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.lastError(), "an unreadable save is still stored");
    EXPECT_EQ(written, "");

    // ... or until the host says its cause is gone, asked before each flush.
    bool readable = false;
    int asked = 0;
    // Replaces the earlier guard. The comma expression counts the question and then answers it:
    // the first flush asks and is refused, the second asks and gets through, and the third finds
    // no guard and does not ask.
    s.guard("storage could not be read", [&] { return ++asked, readable; });
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.guarded());
    EXPECT_EQ(written, "");
    readable = true;
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.guarded());
    EXPECT_EQ(written, R"({"a":{"int":1}})");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(asked, 2) << "asked only while guarded";
}

// Makes every write past `bytes` fail, as a full disk does (and, unlike a read-only folder, for
// root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Exceeding the limit raises SIGXFSZ, whose default action kills the process. When it is
        // ignored, the write fails with an error the store can report.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers just the soft limit and keeps the hard one, so the destructor can raise it again
        // without privileges. The limit applies to the whole process, so the object should live no
        // longer than the flush under test.
        rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // Comes after the limit is back, so that no write can hit the low limit with the default
        // handler in place.
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// Gives each test an empty folder of its own, so a listing shows exactly what the store left
// there.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "th_store_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, which is why the template is a
        // modifiable string and is read again afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "save.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string read(const std::string& path) {
        // Binary mode returns the bytes as they are. A file that cannot be opened reads as empty
        // text.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on file when
        // the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Everything in the test's folder, so a test can show that nothing was added or renamed.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting makes two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(FileStoreTest, MissingFileIsEmptyAndFlushReloads) {
    {
        FileStore s(path_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_TRUE(s.notice().empty());
        s.setInt("Money", 42);
        s.setFloat("Speed", 0.1f);
        s.setString("Name", "house");
        ASSERT_TRUE(s.flush()) << s.lastError();
        EXPECT_EQ(s.flushes(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
    // Opens the same path with a new store, so the values can only have come from the file.
    FileStore again(path_);
    EXPECT_TRUE(again.notice().empty());
    EXPECT_EQ(again.getInt("Money"), 42);
    EXPECT_EQ(again.getFloat("Speed"), 0.1f);
    EXPECT_EQ(again.getString("Name"), "house");
}

TEST_F(FileStoreTest, FailedFlushLeavesPreviousSnapshotIntact) {
    FileStore s(path_);
    s.setInt("Money", 1);
    ASSERT_TRUE(s.flush());
    const std::string good = read(path_);

    s.setInt("Money", 2);
    {
        // Limited to this block, so that the retry further down writes normally. The old snapshot
        // survives because the new text goes to a temporary file first.
        FileSizeLimit full(0);  // the disk is full: the temporary file cannot be written
        EXPECT_FALSE(s.flush());
    }
    EXPECT_NE(s.lastError().find("cannot write"), std::string::npos) << s.lastError();
    EXPECT_TRUE(s.failing());
    EXPECT_EQ(s.flushes(), 1u);
    EXPECT_EQ(s.getInt("Money"), 2);  // still in memory for the next try
    EXPECT_EQ(read(path_), good);
    EXPECT_EQ(listing(), std::vector<std::string>{"save.json"});  // no temporary file left behind

    ASSERT_TRUE(s.flush()) << s.lastError();
    EXPECT_TRUE(s.lastError().empty());
    EXPECT_EQ(FileStore(path_).getInt("Money"), 2);
}

// The store does not create missing folders; it reports the failure instead.
TEST_F(FileStoreTest, FlushIntoMissingDirectoryFails) {
    FileStore s((dir_ / "nowhere" / "save.json").string());
    s.setInt("a", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));
}

TEST_F(FileStoreTest, DamagedFilesAreKeptAsideUnderNewNames) {
    write(path_, "{\"Money\":{\"int\":");  // cut off midway
    {
        FileStore s(path_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_NE(s.notice().find(path_ + ".damaged"), std::string::npos) << s.notice();
        // The notice has to stay on one line, even when it describes a parse failure.
        EXPECT_EQ(s.notice().find('\n'), std::string::npos);
        s.setInt("Money", 5);
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(read(path_ + ".damaged"), "{\"Money\":{\"int\":");
    EXPECT_EQ(FileStore(path_).getInt("Money"), 5);

    // The second damaged file gets a numbered name, because the first copy already holds
    // ".damaged" and must not be overwritten.
    write(path_, R"({"Money":5})");  // valid JSON, wrong shape
    {
        FileStore s(path_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_NE(s.notice().find(path_ + ".damaged.1"), std::string::npos) << s.notice();
        // Flushing an empty store still writes a valid snapshot, which is why the last open below
        // has no notice.
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(read(path_ + ".damaged"), "{\"Money\":{\"int\":");
    EXPECT_EQ(read(path_ + ".damaged.1"), R"({"Money":5})");
    EXPECT_TRUE(FileStore(path_).notice().empty());
}

TEST_F(FileStoreTest, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    const std::string victim = (dir_ / "victim.txt").string();
    // One kind of obstacle at the save path: make puts it there, and kind is the wording expected
    // in the messages.
    struct Row {
        const char* what;
        std::function<bool(const std::string&)> make;  // false: cannot be made here (skipped)
        const char* kind;                              // named by the notice and every error
    };
    const Row rows[] = {
        {"a FIFO (opening must not hang)", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         "a FIFO"},
        {"a directory", [](const std::string& p) { return std::filesystem::create_directory(p); }, "a directory"},
        {"a link to another file",
         [&](const std::string& p) {
             write(victim, "not a save");
             return ::symlink(victim.c_str(), p.c_str()) == 0;
         },
         "a symbolic link"},
        {"a dangling link", [](const std::string& p) { return ::symlink("/nonexistent/elsewhere", p.c_str()) == 0; },
         "a symbolic link"},
        // The null device itself must never be at stake in a test: a copy of it in our folder
        // (only root may make one; a FIFO stands in for the non-root run).
        {"a device like /dev/null",
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, "a device"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Applied to a link this removes the link and not its target, so the victim is deleted
        // separately.
        std::filesystem::remove_all(path_);
        std::filesystem::remove(victim);
        if (!r.make(path_)) {
            // Reports the error left by the failed call, for instance mknod without root rights.
            std::printf("  skipped: %s (%s)\n", r.what, std::strerror(errno));
            continue;
        }
        struct stat before;
        // lstat describes the link itself; stat would follow it and fail on the dangling one.
        ASSERT_EQ(::lstat(path_.c_str(), &before), 0);
        const std::vector<std::string> names = listing();

        FileStore s(path_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_TRUE(s.guarded());
        EXPECT_NE(s.notice().find(r.kind), std::string::npos) << s.notice();
        s.setInt("Money", 7);
        // Two attempts, to show that the refusal does not wear off after the first.
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(s.flush());
            EXPECT_NE(s.lastError().find(r.kind), std::string::npos) << s.lastError();
        }

        struct stat after;
        ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The same inode and mode mean the object was left in place, not replaced by a new one of
        // the same kind.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(listing(), names);  // nothing renamed aside, no temporary file left
        // Present just in the row that links to it.
        if (std::filesystem::exists(victim)) {
            EXPECT_EQ(read(victim), "not a save");
        }

        // Once the path is free the same store saves there, as a regular file of its own.
        std::filesystem::remove_all(path_);
        // The obstacle is looked at again at flush time, so the store need not be reopened and
        // still has its 7 in memory.
        ASSERT_TRUE(s.flush()) << s.lastError();
        EXPECT_FALSE(s.guarded());
        EXPECT_EQ(FileStore(path_).getInt("Money"), 7);
    }
}

TEST_F(FileStoreTest, FlushNeverReplacesWhatAppearedAtThePathSinceOpening) {
    FileStore s(path_);
    s.setInt("Money", 1);
    ASSERT_TRUE(s.flush());
    std::filesystem::remove(path_);
    // Placed after a successful flush, so a check made only on opening would miss it, and a rename
    // over the path would destroy the FIFO without an error.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    EXPECT_FALSE(s.flush());
    EXPECT_NE(s.lastError().find("a FIFO"), std::string::npos) << s.lastError();
    struct stat st;
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileStoreTest, TemporaryFileNeverFollowsALinkPlantedForIt) {
    const std::string victim = (dir_ / "victim.txt").string();
    write(victim, "not a save");
    // The old fixed name, and the next names this process would pick.
    std::vector<std::string> traps{path_ + ".tmp"};
    // The numbers cover a range because earlier tests in the same process may already have used
    // some.
    for (int n = 0; n < 40; ++n)
        traps.push_back(path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
    for (const std::string& t : traps) ASSERT_EQ(::symlink(victim.c_str(), t.c_str()), 0) << t;

    FileStore s(path_);
    s.setInt("Money", 3);
    // Has to succeed without writing through a planted link, so the victim keeps its text and all
    // 41 links are still there afterwards.
    ASSERT_TRUE(s.flush()) << s.lastError();
    EXPECT_EQ(read(victim), "not a save");
    for (const std::string& t : traps) EXPECT_TRUE(std::filesystem::is_symlink(t)) << t;
    EXPECT_EQ(FileStore(path_).getInt("Money"), 3);
}

TEST_F(FileStoreTest, ADamagedSaveThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::string damaged = "{\"Money\":{\"int\":12345";
    struct Row {
        const char* what;
        std::string path;
        std::function<bool()> prevent;  // makes keeping aside fail; false: not possible here
        std::function<void()> act;      // what the player does about it
        bool keptAsideAfter;            // the damaged copy is then under ".damaged"
    };
    // File names are commonly limited to 255 bytes: 250 fit, but the 8 characters of ".damaged"
    // make 258.
    const std::string longPath = (dir_ / std::string(250, 'n')).string();  // no room for ".damaged"
    // In the first row the player moves the file away, so no ".damaged" copy appears. In the
    // second the folder becomes writable again and the store makes the copy itself.
    const Row rows[] = {
        {"a name too long for the suffix", longPath, [] { return true; },
         [&] { std::filesystem::rename(longPath, dir_ / "moved-away.json"); }, false},
        {"a read-only folder", path_,
         [&] { return ::chmod(dir_.c_str(), 0555) == 0 && ::access(dir_.c_str(), W_OK) != 0; },
         [&] { ::chmod(dir_.c_str(), 0755); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
        write(r.path, damaged);
        // Called after the damaged file is written, since a read-only folder would not accept it.
        // Root passes the access check in spite of the mode, so the row is skipped there and the
        // permissions are put back.
        if (!r.prevent()) {
            ::chmod(dir_.c_str(), 0755);
            std::printf("  skipped: %s (root ignores folder permissions)\n", r.what);
            continue;
        }
        FileStore s(r.path);
        EXPECT_TRUE(s.values().empty());
        EXPECT_TRUE(s.guarded());
        // The notice is given on opening, before a flush is tried, so the player can learn early
        // that nothing will be saved.
        EXPECT_NE(s.notice().find("could not be kept aside"), std::string::npos) << s.notice();
        s.setInt("Money", 9);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(s.flush());
            EXPECT_NE(s.lastError().find("kept aside"), std::string::npos) << s.lastError();
        }
        // After two refused flushes the damaged bytes are still the ones at the path.
        EXPECT_EQ(read(r.path), damaged);

        r.act();
        ASSERT_TRUE(s.flush()) << s.lastError();  // retried at the next flush
        EXPECT_FALSE(s.guarded());
        EXPECT_EQ(FileStore(r.path).getInt("Money"), 9);
        if (r.keptAsideAfter) {
            EXPECT_EQ(read(r.path + ".damaged"), damaged);
        }
    }
}

// A save that is there but cannot be opened now (here: no file descriptor left, which stops root
// too) is not damaged: it is neither set aside nor written over, and once it can be read again it
// is the save the store found.
TEST_F(FileStoreTest, ASaveThatCannotBeOpenedIsNeverTakenForNone) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need descriptors of their own; the release build runs this.
    GTEST_SKIP() << "runs without the sanitizers (the release build)";
#endif
    const std::string good = R"({"Money":{"float":12345.0}})";
    write(path_, good);
    // Optional, so that the store can be constructed inside the block with the lowered limit and
    // still be used after it.
    std::optional<FileStore> s;
    {
        // Every descriptor below the lowest free one is taken, so the limit leaves none to open.
        const int lowest = ::dup(0);
        ASSERT_GE(lowest, 0);
        ::close(lowest);
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit none{static_cast<rlim_t>(lowest), saved.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        s.emplace(path_);
        s->setFloat("Money", 600);
        // The results are stored and checked after the limit is restored, because reporting a
        // failure might itself need a descriptor.
        const bool flushed = s->flush();
        const bool rechecked = s->recheck();
        ::setrlimit(RLIMIT_NOFILE, &saved);
        EXPECT_FALSE(flushed);
        EXPECT_FALSE(rechecked);
    }
    EXPECT_TRUE(s->guarded());
    EXPECT_NE(s->notice().find("could not be read"), std::string::npos) << s->notice();
    EXPECT_NE(s->lastError().find("nothing is written over the save until it can be read"), std::string::npos)
        << s->lastError();
    EXPECT_EQ(listing(), std::vector<std::string>{"save.json"}) << "nothing was set aside";
    EXPECT_EQ(read(path_), good);

    // Readable again: found, still not written over, until its owner lets it go.
    EXPECT_FALSE(s->recheck());
    // The save has become readable, but recheck still answers false: the values read from disk
    // wait in found, next to the 600 held in memory, and the guard stays until the owner decides
    // between them.
    ASSERT_TRUE(s->found());
    EXPECT_EQ(s->found()->at("Money"), StoreValue(12345.0f));
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(read(path_), good);
    EXPECT_EQ(listing(), std::vector<std::string>{"save.json"});
    // Gives up the stored 12345, after which the flush may write the 600 over it.
    s->dismissFound();
    EXPECT_TRUE(s->flush()) << s->lastError();
    EXPECT_EQ(FileStore(path_).getFloat("Money"), 600.0f);
}

TEST_F(FileStoreTest, AFileFarLargerThanASaveIsKeptAsideUnread) {
    { std::ofstream f(path_, std::ios::binary); }
    // 17 << 20 is 17825792 bytes, or 17 MiB.
    std::filesystem::resize_file(path_, 17u << 20);  // sparse: no disk is spent
    FileStore s(path_);
    EXPECT_TRUE(s.values().empty());
    // Moving the file aside succeeded, so nothing is at stake at the path and the store may save
    // there.
    EXPECT_FALSE(s.guarded());
    EXPECT_NE(s.notice().find("larger than any save"), std::string::npos) << s.notice();
    EXPECT_EQ(std::filesystem::file_size(path_ + ".damaged"), 17u << 20);
}

}  // namespace
}  // namespace th

namespace th {
namespace {

// The id of a process that has ended.
pid_t deadProcess() {
    const pid_t child = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers copied from the test process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The id is returned after waitpid has collected the child. Until then an ended process
    // remains as a zombie, and its id would still look alive.
    return child;
}

TEST_F(FileStoreTest, OpeningRemovesTheTemporariesOfKilledFlushesAndNothingElse) {
    const std::string dead = std::to_string(deadProcess());
    const std::string self = std::to_string(::getpid()), parent = std::to_string(::getppid());
    // Also shows that a whole number without a decimal point is accepted as a float.
    write(path_, "{\"Money\":{\"float\":5}}");
    write(dir_ / "target", "kept");
    // Named after the save, then ".tmp.", a process id and a number. These two meet the whole
    // pattern and their process has ended, so they must go.
    const std::vector<std::string> stale = {"save.json.tmp." + dead + ".0", "save.json.tmp." + dead + ".17"};
    // Each of these misses one condition for removal: another save's name, an incomplete or
    // altered pattern, or a process that is still running or cannot exist.
    std::vector<std::string> kept = {
        "save.json",
        "target",
        "save.json.tmp." + self + ".0",    // this process's own
        "save.json.tmp." + parent + ".1",  // a live process's
        "other.json.tmp." + dead + ".0",   // another save's
        "save.json.tmp." + dead,           // not the exact pattern
        "save.json.tmp." + dead + ".x",
        "save.json.tmp." + dead + ".",
        "save.json.tmp.0.1",  // no process has id 0
        "save.json.tmpx." + dead + ".0",
        "xsave.json.tmp." + dead + ".0",
    };
    for (const auto& n : stale) write(dir_ / n, "{}");
    // Existing files are skipped, so the save with its 5 and the target's text are not
    // overwritten.
    for (const auto& n : kept)
        if (!std::filesystem::exists(dir_ / n)) write(dir_ / n, "{}");
    // Both names match the pattern with a dead process id, but they belong to a link and a folder,
    // and the cleanup is meant for regular files.
    const std::string link = "save.json.tmp." + dead + ".2", folder = "save.json.tmp." + dead + ".3";
    std::filesystem::create_symlink(dir_ / "target", dir_ / link);
    std::filesystem::create_directory(dir_ / folder);
    kept.push_back(link);
    kept.push_back(folder);

    // Opening alone does the cleanup; no flush is involved.
    FileStore s(path_);
    EXPECT_EQ(s.getFloat("Money"), 5.0f);
    // listing returns sorted names, so the expected ones are brought into the same order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(listing(), kept);
    EXPECT_EQ(read((dir_ / "target").string()), "kept") << "a link's target is left alone";
}

}  // namespace
}  // namespace th
