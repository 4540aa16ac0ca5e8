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
    bool flush();
    uint64_t flushes() const { return flushes_; }
    uint64_t failedFlushes() const { return failedFlushes_; }
    // True from a failed flush until the next one succeeds: what is in memory is not on storage.
    bool failing() const { return !lastError_.empty(); }
    // Why the last flush failed; empty after a success.
    const std::string& lastError() const { return lastError_; }
    // True while the store will not write to its storage at all, because what is there is not
    // its own to replace (an unreadable save it could not keep aside, something that is not a
    // save file). Every flush tries again to lift it.
    bool guarded() const { return !guard_.empty(); }
    const std::string& guardReason() const { return guard_; }
    // While guarded: asks the storage again whether the cause is gone, as a flush does, without
    // counting as a flush. True when writing may resume.
    bool recheck();
    // A save that could not be read when the store opened and can be read now (storage that
    // failed once): its values. The store stays guarded meanwhile, so nothing is written over
    // it; the game starts again on it, or lets it go with dismissFound once it is kept aside.
    const std::optional<std::map<std::string, StoreValue, std::less<>>>& found() const { return found_; }
    // The found save is given up (its caller has kept a copy) and this run's values are written.
    void dismissFound() {
        found_.reset();
        guard_.clear();
    }

protected:
    // Persists `values_`; false with `error` set when it could not.
    virtual bool write(std::string& error) = 0;
    // Called by a flush while guarded: true when the cause is gone and writing may resume.
    virtual bool liftGuard() { return false; }

    std::map<std::string, StoreValue, std::less<>> values_;
    std::string guard_;
    std::optional<std::map<std::string, StoreValue, std::less<>>> found_;

private:
    uint64_t flushes_ = 0;
    uint64_t failedFlushes_ = 0;
    std::string lastError_;
};

// Keeps everything in memory; a flush only counts.
class MemoryStore : public Store {
protected:
    bool write(std::string&) override { return true; }
};

// Keeps in memory what was last flushed, so `kill` loses the rest, as a phone that ends the app does.
class KillableStore : public Store {
public:
    void kill() { values_ = persisted_; }

protected:
    bool write(std::string&) override {
        persisted_ = values_;
        return true;
    }

private:
    std::map<std::string, StoreValue, std::less<>> persisted_;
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
    // Refuses every flush from now on, with `why` as the error: the host found a save it must
    // not write over. With `lift`, each flush first asks it whether writing may resume.
    void guard(std::string why, std::function<bool()> lift = {}) {
        guard_ = std::move(why);
        lift_ = std::move(lift);
    }
    // Called by `lift` when the save it could not read has become readable: it is the save,
    // kept from being written over until the game decides (found()).
    void foundSave(std::map<std::string, StoreValue, std::less<>> values, std::string why) {
        found_ = std::move(values);
        guard_ = std::move(why);
    }

protected:
    bool write(std::string& error) override;
    bool liftGuard() override { return lift_ && lift_(); }

private:
    std::function<bool(const std::string&)> write_;
    std::function<bool()> lift_;
};

// Native file store. Opening reads the snapshot if there is one; a damaged file is moved aside
// to "<path>.damaged" (never overwritten) and the store starts empty, with `notice()` telling
// why. A save that cannot be opened or read (any error but its absence) is not damaged: it stays
// where it is, the store starts empty and guarded, and each flush reads it again; once it can
// be read it is found() (or, if damaged after all, kept aside). A flush writes a uniquely named temporary file beside
// the target, syncs it and renames it over the target, so the previous good snapshot survives any failure midway.
// Opening removes the temporaries ("<path>.tmp.PID.N") that killed processes left behind, and nothing else.
//
// Only a regular file is ever read, renamed or replaced. A path that is a symbolic link, a
// directory, a FIFO, a device or a socket is refused, and so is a damaged save that could not be
// kept aside: the store starts empty and stays guarded (every flush fails, naming the cause)
// until the path is free or the damaged file could be kept aside at a later flush.
class FileStore : public Store {
public:
    explicit FileStore(std::string path);
    const std::string& path() const { return path_; }
    // Empty, or a one-line description of what opening found: a damaged save set aside, or a
    // path refused.
    const std::string& notice() const { return notice_; }

protected:
    bool write(std::string& error) override;
    bool liftGuard() override;

private:
    // Moves the unreadable regular file at the path to a fresh ".damaged" name; false (and the
    // store guarded) when it could not.
    bool keepAside(const std::string& problem);
    enum class Read { Absent, Values, Damaged, Failed, Refused };
    // Reads the save at the path: its values, or the problem in `problem`.
    Read readSave(std::map<std::string, StoreValue, std::less<>>& values, std::string& problem);

    std::string path_;
    std::string notice_;
};

}  // namespace th
