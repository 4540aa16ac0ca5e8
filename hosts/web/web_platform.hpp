// The platform's stand-ins on the web: progress texts, haptics and links go out through the
// page's hooks (bridges.hpp); the clock is the device's, or a manual one for scripted test runs.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/web/bridges.hpp"
#include "platform/clock.hpp"
#include "platform/services.hpp"

namespace th::web {

class WebTransfer : public th::Transfer {
public:
    std::optional<bool> copy(std::string_view text) override {
        if (th_js_copy(text.data(), static_cast<int>(text.size())) != 0) return std::nullopt;
        return false;
    }
    bool download(std::string_view fileName, std::string_view text) override {
        return th_js_download(std::string(fileName).c_str(), text.data(), static_cast<int>(text.size())) != 0;
    }
    std::string given() override {
        const int n = th_js_given_length();
        if (n <= 0) return {};
        std::string out(static_cast<size_t>(n) + 1, '\0');
        th_js_given_copy(out.data(), n + 1);
        out.resize(static_cast<size_t>(n));
        return out;
    }
    void chooseFile() override { th_js_choose_file(); }
    bool keepAside(std::string_view snapshot) override {
        return th_js_keep_aside(snapshot.data(), static_cast<int>(snapshot.size())) != 0;
    }
    void restart() override { th_js_restart(); }
};

class WebHaptics : public th::Haptics {
public:
    void vibrateShort() override { th_js_vibrate(); }
};

class WebLinks : public th::Links {
public:
    void open(std::string_view url) override {
        if (th::isWebAddress(url)) th_js_open(std::string(url).c_str());
    }
};

// The device's clock; for scripted test runs a manual one that moves with game time, the way
// the headless host moves its own, so both hosts see the same dates. The manual clock counts
// whole nanoseconds, never a running float sum of frame lengths.
class HostClock : public th::Clock {
public:
    th::DateTime now() const override {
        if (!manual_) return system_.now();
        // Frame lengths such as 1/60 s are not exact in binary, so their rounded sum may fall a
        // few nanoseconds short of a whole second; a millisecond of grace reads it as that second.
        constexpr int64_t kGraceNs = 1'000'000;
        return th::DateTime::fromSeconds(start_ + (elapsedNs_ + kGraceNs) / 1'000'000'000);
    }
    void useManual(th::DateTime start) {
        manual_ = true;
        start_ = start.toSeconds();
        elapsedNs_ = 0;
    }
    void advance(double seconds) {
        if (manual_ && seconds > 0 && seconds < 1e9) elapsedNs_ += std::llround(seconds * 1e9);
    }

private:
    th::SystemClock system_;
    bool manual_ = false;
    int64_t start_ = 0;
    int64_t elapsedNs_ = 0;
};

}  // namespace th::web
