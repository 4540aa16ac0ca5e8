#include "platform/store.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

bool CallbackStore::flush() {
    if (!write_ || !write_(snapshotText(values_))) return false;
    ++flushes_;
    return true;
}

#ifndef __EMSCRIPTEN__

namespace {

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// 0 = read, ENOENT = no file, other errno = unreadable.
int readFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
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

}  // namespace

FileStore::FileStore(std::string path) : path_(std::move(path)) {
    std::string text;
    int err = readFile(path_, text);
    if (err == ENOENT) return;
    std::string problem;
    if (err == 0) {
        if (auto values = parseSnapshot(text, problem)) {
            values_ = std::move(*values);
            return;
        }
    }
    // Keep every damaged copy: a later one must not replace an earlier one.
    std::string aside = path_ + ".damaged";
    for (int n = 1; exists(aside); ++n) aside = path_ + ".damaged." + std::to_string(n);
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        lastError_ = errnoText("cannot move aside", path_);
        notice_ = "The save file could not be read and could not be kept aside; starting fresh.";
        return;
    }
    notice_ = "The save file was damaged and has been kept aside as " + aside + "; starting fresh.";
}

bool FileStore::flush() {
    const std::string tmp = path_ + ".tmp";
    const std::string text = snapshotText(values_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError_ = errnoText("cannot create", tmp);
        return false;
    }
    bool ok = true;
    if (!writeAll(fd, text)) {
        lastError_ = errnoText("cannot write", tmp);
        ok = false;
    } else if (::fsync(fd) != 0) {
        lastError_ = errnoText("cannot sync", tmp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        lastError_ = errnoText("cannot close", tmp);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
        lastError_ = errnoText("cannot replace", path_);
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
        lastError_ = errnoText("cannot open directory", dir);
        return false;
    }
    if (::fsync(dfd) != 0) {
        lastError_ = errnoText("cannot sync directory", dir);
        ::close(dfd);
        return false;
    }
    ::close(dfd);
    lastError_.clear();
    ++flushes_;
    return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace th
