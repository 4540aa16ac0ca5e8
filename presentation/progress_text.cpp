#include "presentation/progress_text.hpp"

#include <algorithm>
#include <cstdio>

#include "core/saved.hpp"

namespace th::progress {

namespace {

constexpr std::string_view kMagic = "TWOHOUSES-";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so padding is accepted only where unbase64 skips this call.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The invisible characters that copying through messengers, mail and office programs puts into
// a text (UTF-8): no-break and other typographic spaces, zero-width spaces and joiners, the
// soft hyphen, line and paragraph separators, a byte-order mark. None can be part of a progress
// text, whose characters are all ASCII; the length of the one at `at`, or 0.
size_t invisibleAt(std::string_view t, size_t at) {
    auto byte = [&](size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
    const unsigned b0 = byte(at), b1 = byte(at + 1), b2 = byte(at + 2);
    if (b0 == 0xC2 && (b1 == 0xA0 || b1 == 0xAD)) return 2;  // U+00A0, U+00AD
    if (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8F) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
        return 3;                                                          // U+2000..200F, 2028, 2029, 202F
    if (b0 == 0xE2 && b1 == 0x81 && (b2 == 0x9F || b2 == 0xA0)) return 3;  // U+205F, U+2060
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;                  // U+3000
    if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) return 3;                  // U+FEFF
    return 0;
}

// Eight digits and the terminator fill the buffer. Leading zeros and lower case matter, because
// read compares the checksum as text.
std::string hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

}  // namespace

bool deviceKey(std::string_view key) { return key == "AgreementInt"; }

// Bit by bit rather than by a table: the table's kilobyte of random-looking numbers would cost
// the page nearly a kilobyte on the wire, and a save is checked in well under a millisecond.
uint32_t crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// Packs three bytes into 24 bits and cuts them into four sextets. A lone "M" (77) gives sextets 19
// and 16, then padding: "TQ==".
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (n > 1) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// Empty text succeeds with empty output. On failure out may hold the groups decoded so far, so use
// it only after true.
bool unbase64(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded, and a '=' in third place counts only if the fourth is
        // one too: "TQ==" yields one byte, "TQ=A" is refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int s = k >= 4 - static_cast<size_t>(pad) ? 0 : sextet(text[i + k]);
            if (s < 0) return false;
            v = (v << 6) | static_cast<uint32_t>(s);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

std::string exportText(const Values& values) {
    Values kept;
    for (const auto& [key, value] : values)
        if (!deviceKey(key)) kept.emplace(key, value);
    const std::string json = snapshotText(kept);
    return std::string(kMagic) + std::string(kVersion) + ":" + base64(json) + ":" + hex8(crc32(json));
}

Reading read(std::string_view given) {
    Reading r;
    if (given.size() > kMaxTextBytes) return r.problem = Problem::Foreign, r;
    std::string text;
    text.reserve(given.size());
    for (size_t i = 0; i < given.size();) {
        if (const size_t n = invisibleAt(given, i)) {
            i += n;
        } else {
            if (!space(given[i])) text += given[i];
            ++i;
        }
    }
    if (text.empty()) return r.problem = Problem::Empty, r;
    if (text.compare(0, kMagic.size(), kMagic) != 0) return r.problem = Problem::Foreign, r;

    const std::string_view rest = std::string_view(text).substr(kMagic.size());
    const size_t colon = rest.find(':');
    const std::string_view version = rest.substr(0, colon);
    const bool digits = !version.empty() && version.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits || colon == std::string_view::npos) return r.problem = Problem::Damaged, r;
    // Compared as digits, whatever their number: a version of any length past ours is a later
    // format, for a later game; 0 is a damaged text.
    const std::string_view number = version.substr(std::min(version.find_first_not_of('0'), version.size()));
    if (number != kVersion) {
        const bool later = number.size() > kVersion.size() || (number.size() == kVersion.size() && number > kVersion);
        return r.problem = later ? Problem::NewerVersion : Problem::Damaged, r;
    }

    const std::string_view body = rest.substr(colon + 1);
    const size_t sep = body.rfind(':');
    if (sep == std::string_view::npos) return r.problem = Problem::Damaged, r;
    std::string json;
    if (!unbase64(body.substr(0, sep), json) || body.substr(sep + 1) != hex8(crc32(json)))
        return r.problem = Problem::Damaged, r;

    std::string why;
    auto values = parseSnapshot(json, why);
    if (!values) return r.problem = Problem::Damaged, r;
    // Only what the game itself writes, of the type it writes: anything else would stay in the
    // save for good and be written at every flush.
    for (auto& [key, value] : *values) {
        const saved::SavedKey* k = saved::find(key);
        if (!k || deviceKey(key)) continue;
        const saved::KeyType type = std::holds_alternative<int32_t>(value) ? saved::KeyType::Int
                                    : std::holds_alternative<float>(value) ? saved::KeyType::Float
                                                                           : saved::KeyType::String;
        if (type == k->type) r.values.emplace(key, std::move(value));
    }
    return r;
}

}  // namespace th::progress
