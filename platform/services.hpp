#pragma once
// What the game asks of the device besides the scene and the store.
#include <string>
#include <string_view>

namespace th {

enum class PlatformKind { Android, Ios, Other };

struct SystemInfo {
    PlatformKind platform = PlatformKind::Other;
    std::string language = "en";  // two-letter system language: en, ru, be, uk, ...
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrateShort() = 0;
};

class Links {
public:
    virtual ~Links() = default;
    virtual void open(std::string_view url) = 0;
};

// Whether `url` may be handed to the system's link handler: an absolute https address with a
// host and no spaces or control characters. Addresses come from content, which is data, so
// anything else (http:, javascript:, file:, intent:, a bare path) is refused.
bool isWebAddress(std::string_view url);

// Counts what was asked, for hosts without the real facility and for tests.
class RecordingHaptics : public Haptics {
public:
    void vibrateShort() override { ++count; }
    int count = 0;
};
class RecordingLinks : public Links {
public:
    void open(std::string_view url) override { last = std::string(url); ++count; }
    std::string last;
    int count = 0;
};

}  // namespace th
