#pragma once
// The progress text a player copies out of the game and back in: every saved value in one line
// of plain characters that survives a messenger or a mail, with a checksum, so that a text cut
// short or changed on the way is refused instead of loaded.
//
//   TWOHOUSES-1:<base64 of the store's snapshot JSON>:<CRC-32 of that JSON, 8 lowercase hex digits>
//
// Reading ignores white space anywhere (line breaks a mail program inserts) and the invisible
// characters copying adds (no-break and zero-width spaces, a byte-order mark), and takes only
// the keys the game writes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/store.hpp"

namespace th::progress {

using Values = std::map<std::string, StoreValue, std::less<>>;

// Keys that belong to this device and this person rather than to the progress: neither written
// into a progress text nor taken from one.
bool deviceKey(std::string_view key);

std::string exportText(const Values& values);

enum class Problem {
    None,
    Empty,         // nothing given
    Foreign,       // not a progress text of this game
    NewerVersion,  // a progress text of a later version of the format
    Damaged,       // ours, but cut short or changed
};

struct Reading {
    Problem problem = Problem::None;
    Values values;  // the progress, without device keys; empty unless problem is None
};

Reading read(std::string_view text);

// The longest text read at all. A save is a few kilobytes, but one that gathered other keys before
// imports dropped them can be far larger: the limit takes the whole of a browser's storage (5 Mi
// characters) as base64 with room to spare, so any save the game can have written imports.
constexpr size_t kMaxTextBytes = 8 * 1024 * 1024;

uint32_t crc32(std::string_view bytes);
std::string base64(std::string_view bytes);
// False on a character outside the alphabet or a length that is not whole groups.
bool unbase64(std::string_view text, std::string& out);

}  // namespace th::progress
