#include <cctype>

#include "platform/services.hpp"

namespace th {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    // Only https: a plain http address would send the player to a page anyone on the network
    // can read or replace.
    if (!startsWithNoCase(url, "https://")) return false;
    const std::string_view rest = url.substr(8);
    // A handler may read a space or a control character as the end of the address, or as
    // something else entirely; a real address escapes them.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // "https:///x" or "https://?x" name no host; "user@" alone neither.
    const size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

}  // namespace th
