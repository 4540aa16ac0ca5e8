#pragma once
// The saved-value store: int, float and string values under case-sensitive keys. Values live
// in memory; `flush` writes one snapshot of all of them to the backing storage at once.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace th {

using StoreValue = std::variant<int32_t, float, std::string>;

class Store {
public:
    virtual ~Store() = default;
    bool has(std::string_view key) const;
    // Absent keys (or a key of another type) read as 0, 0.0 and "".
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void remove(std::string_view key);
    const std::map<std::string, StoreValue, std::less<>>& values() const { return values_; }
    // Writes every value to the backing storage; false when the write failed (the values stay
    // in memory and the previous snapshot on storage is untouched).
    virtual bool flush() = 0;
    uint64_t flushes() const { return flushes_; }

protected:
    std::map<std::string, StoreValue, std::less<>> values_;
    uint64_t flushes_ = 0;
};

// Keeps everything in memory; a flush only counts.
class MemoryStore : public Store {
public:
    bool flush() override { ++flushes_; return true; }
};

// The snapshot text of a store: a JSON object of {"key": {"int"|"float"|"string": value}}.
// Floats are written with enough digits to read back bit for bit.
std::string snapshotText(const std::map<std::string, StoreValue, std::less<>>& values);
// Parses a snapshot; on failure returns nullopt and describes the problem in `error`.
std::optional<std::map<std::string, StoreValue, std::less<>>> parseSnapshot(std::string_view text, std::string& error);

// Store that hands its snapshot to a callback at flush (the web host writes it to the page's
// storage). The callback returns false when it could not persist.
class CallbackStore : public Store {
public:
    explicit CallbackStore(std::function<bool(const std::string&)> write) : write_(std::move(write)) {}
    void load(std::map<std::string, StoreValue, std::less<>> values) { values_ = std::move(values); }
    bool flush() override;

private:
    std::function<bool(const std::string&)> write_;
};

// Native file store. Opening reads the snapshot if there is one; a damaged file is moved aside
// to "<path>.damaged" (never overwritten) and the store starts empty, with `notice()` telling
// why. A flush writes a temporary file beside the target, syncs it and renames it over the
// target, so the previous good snapshot survives any failure midway.
class FileStore : public Store {
public:
    explicit FileStore(std::string path);
    bool flush() override;
    const std::string& path() const { return path_; }
    // Empty, or a one-line description of a damaged save that was set aside at opening.
    const std::string& notice() const { return notice_; }
    const std::string& lastError() const { return lastError_; }

private:
    std::string path_;
    std::string notice_;
    std::string lastError_;
};

}  // namespace th
