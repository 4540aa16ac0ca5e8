#include "platform/store.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace th {
namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(Snapshot, WritesSortedKeysAndShortFloats) {
    Values v{{"b", 9.3f}, {"a", int32_t{5}}, {"c", std::string("x")}, {"d", -0.0f}, {"e", 2.0f}};
    EXPECT_EQ(snapshotText(v),
              R"({"a":{"int":5},"b":{"float":9.3},"c":{"string":"x"},"d":{"float":-0.0},"e":{"float":2.0}})");
}

TEST(Snapshot, RoundTripsEveryTypeBitForBit) {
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
    in.emplace("nan", std::numeric_limits<float>::quiet_NaN());
    in.emplace("imin", INT32_MIN);
    in.emplace("imax", INT32_MAX);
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
    s.remove("never there");
    EXPECT_FALSE(s.has("i"));
    EXPECT_TRUE(s.has("f"));
}

TEST(CallbackStore, HandsOverSnapshotAndCountsOnlySuccess) {
    std::string written;
    bool accept = true;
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
    EXPECT_EQ(s.flushes(), 1u);
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "th_store_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "save.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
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

    // A directory in the temporary file's place makes the write fail before the rename.
    std::filesystem::create_directory(path_ + ".tmp");
    s.setInt("Money", 2);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(s.flushes(), 1u);
    EXPECT_EQ(s.getInt("Money"), 2);  // still in memory for the next try
    EXPECT_EQ(read(path_), good);

    std::filesystem::remove(path_ + ".tmp");
    ASSERT_TRUE(s.flush()) << s.lastError();
    EXPECT_TRUE(s.lastError().empty());
    EXPECT_EQ(FileStore(path_).getInt("Money"), 2);
}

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
        EXPECT_EQ(s.notice().find('\n'), std::string::npos);
        s.setInt("Money", 5);
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(read(path_ + ".damaged"), "{\"Money\":{\"int\":");
    EXPECT_EQ(FileStore(path_).getInt("Money"), 5);

    write(path_, R"({"Money":5})");  // valid JSON, wrong shape
    {
        FileStore s(path_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_NE(s.notice().find(path_ + ".damaged.1"), std::string::npos) << s.notice();
        ASSERT_TRUE(s.flush());
    }
    EXPECT_EQ(read(path_ + ".damaged"), "{\"Money\":{\"int\":");
    EXPECT_EQ(read(path_ + ".damaged.1"), R"({"Money":5})");
    EXPECT_TRUE(FileStore(path_).notice().empty());
}

}  // namespace
}  // namespace th
