#include "platform/store.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#ifndef __EMSCRIPTEN__
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#endif

namespace th {

bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t Store::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

float Store::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::string Store::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void Store::setInt(std::string_view key, int32_t v) { values_.insert_or_assign(std::string(key), v); }
void Store::setFloat(std::string_view key, float v) { values_.insert_or_assign(std::string(key), v); }
void Store::setString(std::string_view key, std::string_view v) {
    values_.insert_or_assign(std::string(key), std::string(v));
}

void Store::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The reader goes through double (the JSON parser's number type), so the text must survive
// text -> double -> float, not just text -> float.
std::string floatText(float v) {
    if (std::isnan(v)) return "\"nan\"";
    if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[40];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (sameBits(static_cast<float>(std::strtod(buf, nullptr)), v)) break;
    }
    std::string text = buf;
    // Without a point or exponent the parser reads an integer, which would lose -0.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string quoted(const std::string& s) {
    // Invalid UTF-8 is replaced rather than thrown on: a save must always be writable.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<int32_t> readInt(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        uint64_t v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(v);
    } else if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

std::optional<float> readFloat(const nlohmann::json& j) {
    if (j.is_number()) {
        // Beyond the midpoint above FLT_MAX the conversion would overflow.
        double d = j.get<double>();
        if (std::fabs(d) >= 0x1.ffffffp127) return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

}  // namespace

std::string snapshotText(const Values& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ',';
        first = false;
        out += quoted(key);
        out += ":{";
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out += "\"int\":" + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += "\"float\":" + floatText(*f);
        } else {
            out += "\"string\":" + quoted(std::get<std::string>(value));
        }
        out += '}';
    }
    out += '}';
    return out;
}

std::optional<Values> parseSnapshot(std::string_view text, std::string& error) {
    // The JSON reader stops at a NUL byte as at the end of the text; nothing we write holds one.
    if (text.find('\0') != std::string_view::npos) {
        error = "the snapshot holds a NUL byte";
        return std::nullopt;
    }
    auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "the snapshot is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the snapshot is not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& entry = it.value();
        if (!entry.is_object() || entry.size() != 1) {
            error = "value \"" + key + "\" is not an object with exactly one member";
            return std::nullopt;
        }
        auto member = entry.begin();
        const std::string& type = member.key();
        const nlohmann::json& v = member.value();
        if (type == "int") {
            std::optional<int32_t> i = readInt(v);
            if (!i) {
                error = "value \"" + key + "\" is not a 32-bit integer";
                return std::nullopt;
            }
            values.emplace(key, *i);
        } else if (type == "float") {
            std::optional<float> f = readFloat(v);
            if (!f) {
                error = "value \"" + key + "\" is not a float";
                return std::nullopt;
            }
            values.emplace(key, *f);
        } else if (type == "string") {
            if (!v.is_string()) {
                error = "value \"" + key + "\" is not a string";
                return std::nullopt;
            }
            values.emplace(key, v.get<std::string>());
        } else {
            error = "value \"" + key + "\" has unknown type \"" + type + "\"";
            return std::nullopt;
        }
    }
    return values;
}

bool Store::recheck() {
    if (!guarded()) return true;
    if (!liftGuard()) return false;
    guard_.clear();
    return true;
}

bool Store::flush() {
    std::string error;
    bool ok = false;
    if (guarded() && !liftGuard()) {
        error = guard_;
    } else {
        guard_.clear();
        ok = write(error);
    }
    if (!ok) {
        ++failedFlushes_;
        lastError_ = error.empty() ? "the save could not be written" : std::move(error);
        return false;
    }
    ++flushes_;
    lastError_.clear();
    return true;
}

bool CallbackStore::write(std::string& error) {
    if (write_ && write_(snapshotText(values_))) return true;
    error = "the save could not be stored";
    return false;
}

#ifndef __EMSCRIPTEN__

namespace {

// A save is a few kilobytes; anything far larger is not one, and must not be read into memory.
constexpr off_t kMaxSaveBytes = 16 << 20;

std::string errnoText(const std::string& what, const std::string& path, int err = errno) {
    return what + " " + path + ": " + std::strerror(err);
}

// What a non-regular file is, for messages.
const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string refusal(const std::string& path, mode_t mode) {
    return path + " is " + kindOf(mode) + ", not a save file: nothing is read from it or written over it";
}

// 0 = read, else the errno of the failure.
int readAll(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buf, static_cast<size_t>(n));
    }
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Renames without ever replacing what is at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

// Creates a temporary file nobody else can have prepared: a fresh name, never following a link.
int createTemporary(const std::string& path, std::string& tmp) {
    static unsigned serial = 0;
    const std::string stamp = "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string n = std::to_string(serial++);
        tmp = path + ".tmp" + stamp + n;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == ENAMETOOLONG) {
            // The save's own name leaves no room for a suffix: a short name in the same folder.
            tmp = directoryOf(path) + "/.save.tmp" + stamp + n;
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        }
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The process id in a temporary's name "<save>.tmp.PID.N", or 0 when the name is not exactly that.
pid_t temporaryOwner(std::string_view name, std::string_view save) {
    const std::string prefix = std::string(save) + ".tmp.";
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    std::string_view rest = name.substr(prefix.size());
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = rest.substr(0, dot), serial = rest.substr(dot + 1);
    if (!digits(pid) || !digits(serial) || pid.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Removes the temporary files that flushes of this save left behind when their process was
// killed midway: only regular files of ours, named exactly as a flush names them, whose process
// is gone. A link, another name, another user's file or a live process's file stays.
void removeStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string save = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string dir = directoryOf(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = temporaryOwner(e->d_name, save);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask about
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace

FileStore::Read FileStore::readSave(Values& values, std::string& problem) {
    // Without blocking, so a FIFO cannot hang the start, and without following a link.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return Read::Absent;
        struct stat st;
        if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            problem = refusal(path_, st.st_mode);
            return Read::Refused;
        }
        problem = errnoText("cannot open", path_, err);
        return Read::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        ::close(fd);
        problem = refusal(path_, mode);
        return Read::Refused;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (st.st_size > kMaxSaveBytes) {
        ::close(fd);
        problem = "it is larger than any save";
        return Read::Damaged;
    }
    std::string text;
    const int err = readAll(fd, text);
    ::close(fd);
    if (err != 0) {
        problem = errnoText("cannot read", path_, err);
        return Read::Failed;
    }
    if (auto read = parseSnapshot(text, problem)) {
        values = std::move(*read);
        return Read::Values;
    }
    return Read::Damaged;
}

FileStore::FileStore(std::string path) : path_(std::move(path)) {
    removeStaleTemporaries(path_);
    Values values;
    std::string problem;
    switch (readSave(values, problem)) {
        case Read::Absent: return;
        case Read::Values: values_ = std::move(values); return;
        case Read::Damaged: keepAside(problem); return;
        case Read::Refused:
            guard_ = problem;
            notice_ = "The save path was refused (" + guard_ + "); starting fresh without saving.";
            return;
        case Read::Failed:
            // A save that is there but could not be read this time is no damaged save: it stays
            // as it is, and is read again at every flush.
            guard_ = problem + ": nothing is written over the save until it can be read";
            notice_ = "The save file could not be read (" + problem +
                      "); starting fresh, and nothing is saved over it until it can be read.";
            return;
    }
}

bool FileStore::keepAside(const std::string& problem) {
    // Keep every damaged copy: a later one must not replace an earlier one.
    int err = EEXIST;
    std::string aside;
    for (int n = 0; err == EEXIST && n < 1000; ++n) {
        aside = n == 0 ? path_ + ".damaged" : path_ + ".damaged." + std::to_string(n);
        err = renameNoReplace(path_, aside);
    }
    if (err != 0) {
        guard_ = "the unreadable save " + path_ + " could not be kept aside (" + std::strerror(err) +
                 "): nothing is written over it until it is moved away";
        notice_ = "The save file could not be read (" + problem + ") and could not be kept aside (" +
                  std::strerror(err) + "); starting fresh, and nothing is saved over it until it is moved away.";
        return false;
    }
    notice_ = "The save file was damaged (" + problem + ") and has been kept aside as " + aside + "; starting fresh.";
    return true;
}

bool FileStore::liftGuard() {
    Values values;
    std::string problem;
    switch (readSave(values, problem)) {
        case Read::Absent: return true;  // moved away: nothing to protect
        case Read::Values:
            // Readable now: it is the save, and nothing is written over it until the game decides.
            found_ = std::move(values);
            guard_ = "the saved game " + path_ + " can be read again: this run is not written over it";
            return false;
        case Read::Damaged: return keepAside(problem);  // damaged after all (or not kept aside before)
        case Read::Refused: guard_ = problem; return false;
        case Read::Failed: guard_ = problem + ": nothing is written over the save until it can be read"; return false;
    }
    return false;
}

bool FileStore::write(std::string& error) {
    // Only a regular file (or nothing) at the path is ours to replace.
    auto replaceable = [&] {
        struct stat st;
        if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = refusal(path_, st.st_mode);
            return false;
        }
        return true;
    };
    if (!replaceable()) return false;

    std::string tmp;
    int fd = createTemporary(path_, tmp);
    if (fd < 0) {
        error = errnoText("cannot create", tmp);
        return false;
    }
    const std::string text = snapshotText(values_);
    bool ok = true;
    if (!writeAll(fd, text)) {
        error = errnoText("cannot write", tmp);
        ok = false;
    } else if (::fsync(fd) != 0) {
        error = errnoText("cannot sync", tmp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errnoText("cannot close", tmp);
        ok = false;
    }
    if (ok && !replaceable()) ok = false;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
        error = errnoText("cannot replace", path_);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Without syncing the directory the rename itself may not survive a power loss.
    const std::string dir = directoryOf(path_);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error = errnoText("cannot open directory", dir);
        return false;
    }
    if (::fsync(dfd) != 0) {
        error = errnoText("cannot sync directory", dir);
        ::close(dfd);
        return false;
    }
    ::close(dfd);
    return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace th
