#pragma once
// What the game asks of the device besides the scene and the store.
#include <optional>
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

// Moves a progress text between the game and the player, and lets the game begin a new run.
class Transfer {
public:
    virtual ~Transfer() = default;
    // Puts `text` on the clipboard: the outcome when it is known at once, or nothing when the host
    // reports it later through the operation SaveCopyDone(1 or 0).
    virtual std::optional<bool> copy(std::string_view text) = 0;
    // Offers `text` as a file named `fileName` to keep; false when the host could not.
    virtual bool download(std::string_view fileName, std::string_view text) = 0;
    // The text the player gave for import (pasted, typed or read from a file); empty when none.
    virtual std::string given() = 0;
    // Asks the player for a file; once chosen, its text becomes `given()` and the host calls the
    // operation SaveImportCheck.
    virtual void chooseFile() = 0;
    // Keeps `snapshot` (a store's snapshot text) under a name of its own, never over an earlier
    // copy; false when it could not be kept.
    virtual bool keepAside(std::string_view snapshot) = 0;
    // Ends this run once the current call returns and starts a new one on the store, as a fresh
    // launch does. Nothing of the ended run is written after this call.
    virtual void restart() = 0;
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
    void open(std::string_view url) override {
        last = std::string(url);
        ++count;
    }
    std::string last;
    int count = 0;
};

// Does what was asked in memory, for hosts without a clipboard or files and for tests.
class RecordingTransfer : public Transfer {
public:
    std::optional<bool> copy(std::string_view text) override {
        copied = std::string(text);
        return copyWorks;
    }
    bool download(std::string_view fileName, std::string_view text) override {
        downloadedName = std::string(fileName);
        downloaded = std::string(text);
        return downloadWorks;
    }
    std::string given() override { return text; }
    void chooseFile() override { ++filesAsked; }
    bool keepAside(std::string_view snapshot) override {
        if (!keepWorks) return false;
        keptAside = std::string(snapshot);
        ++kept;
        return true;
    }
    void restart() override { ++restarts; }

    std::string text;  // what the player "pasted"
    std::optional<bool> copyWorks = true;
    bool downloadWorks = true;
    bool keepWorks = true;
    std::string copied, downloadedName, downloaded, keptAside;
    int filesAsked = 0, kept = 0, restarts = 0;
};

}  // namespace th
