/*
 * Turns saved values into one line of text and back. Writing drops device keys, takes the snapshot
 * JSON of the rest and wraps it in base64 with a checksum. Reading undoes those steps in reverse
 * and stops at the first check that fails, so values are filled only after prefix, version,
 * encoding, checksum and JSON have all passed.
 */
#include "presentation/progress_text.hpp"

#include <array>
#include <cstdio>

namespace th::progress {

namespace {

constexpr std::string_view kMagic = "TWOHOUSES-";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time, one entry per byte value, each being that byte put through eight shift
// steps. For i = 128, seven shifts leave 1, and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = crcTable();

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

// Eight digits and the terminator fill the buffer. Leading zeros and lower case matter, because
// read compares the checksum as text.
std::string hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

}  // namespace

bool deviceKey(std::string_view key) { return key == "AgreementInt"; }

uint32_t crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    // Taking each char as unsigned keeps bytes above 127 from sign-extending into the upper bits
    // of the sum.
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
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
    for (char c : given)
        if (!space(c)) text += c;
    if (text.empty()) return r.problem = Problem::Empty, r;
    if (text.compare(0, kMagic.size(), kMagic) != 0) return r.problem = Problem::Foreign, r;

    const std::string_view rest = std::string_view(text).substr(kMagic.size());
    const size_t colon = rest.find(':');
    const std::string_view version = rest.substr(0, colon);
    // Six digits at most keep std::stol below within range.
    const bool digits = !version.empty() && version.size() <= 6 &&
                        version.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits || colon == std::string_view::npos) return r.problem = Problem::Damaged, r;
    // Decided before the body is looked at, so a later format may lay it out differently: "2" is
    // NewerVersion, "0" is Damaged.
    if (version != kVersion) {
        // A later format is for a later game; anything else of ours is a damaged text.
        return r.problem = std::stol(std::string(version)) > std::stol(std::string(kVersion)) ? Problem::NewerVersion
                                                                                              : Problem::Damaged,
               r;
    }

    const std::string_view body = rest.substr(colon + 1);
    const size_t sep = body.rfind(':');
    if (sep == std::string_view::npos) return r.problem = Problem::Damaged, r;
    std::string json;
    // The order matters: unbase64 fills json before the right-hand side computes its checksum.
    if (!unbase64(body.substr(0, sep), json) || body.substr(sep + 1) != hex8(crc32(json)))
        return r.problem = Problem::Damaged, r;

    std::string why;
    auto values = parseSnapshot(json, why);
    if (!values) return r.problem = Problem::Damaged, r;
    // A device key in the text doesn't make it fail; that entry is just left out.
    for (auto& [key, value] : *values)
        if (!deviceKey(key)) r.values.emplace(key, std::move(value));
    return r;
}

}  // namespace th::progress
