#include "hosts/web/startup.hpp"

#include <cstdint>
#include <utility>

#include "hosts/web/bridges.hpp"
#include "hosts/web/host_texts.hpp"

namespace th::web {

namespace {

// Bytes of the pack's sections read per start-up step.
constexpr size_t kSectionBytesPerStep = 24 * 1024;

th::PlatformKind platformKind(std::string_view name) {
    if (name == "android") return th::PlatformKind::Android;
    if (name == "ios") return th::PlatformKind::Ios;
    return th::PlatformKind::Other;
}

}  // namespace

StagedStart::StagedStart(const StartInput& input)
    : host_(std::make_unique<Host>()),
      pack_(input.pack),
      saveLength_(input.saveLength),
      language_(input.language),
      platform_(input.platform),
      screenW_(input.screenW),
      screenH_(input.screenH),
      seed_(input.seed) {
    if (input.saveLength > 0) save_.assign(input.save);
}

StagedStart::Progress StagedStart::step(std::string& error) {
    switch (stage_) {
        case Stage::Sections: {
            if (!reader_) {
                reader_ = std::make_unique<th::PackReader>();
                // The framing check alone: the first parse also pays for the parser's first use.
                return reader_->begin(pack_, error) ? Progress::More : Progress::Failed;
            }
            switch (reader_->step(kSectionBytesPerStep, content_, error)) {
                case th::PackReader::Progress::More: return Progress::More;
                case th::PackReader::Progress::Failed: return Progress::Failed;
                case th::PackReader::Progress::Done: break;
            }
            reader_.reset();
            std::string().swap(pack_);  // the content holds its own copy of the node trees
            stage_ = Stage::Save;
            return Progress::More;
        }
        case Stage::Save: {
            loadSave();
            startup_ = std::make_unique<th::AppStartup>(std::move(content_), platform());
            stage_ = Stage::App;
            return Progress::More;
        }
        case Stage::App: {
            switch (startup_->step(error)) {
                case th::AppStartup::Progress::More: return Progress::More;
                case th::AppStartup::Progress::Failed:
                    if (error.empty()) error = "the scene could not be built";
                    return Progress::Failed;
                case th::AppStartup::Progress::Done: break;
            }
            host_->app = startup_->take(error);
            return host_->app ? Progress::Done : Progress::Failed;
        }
    }
    error = "the start-up is in an unknown step";
    return Progress::Failed;
}

const char* StagedStart::stage() const {
    switch (stage_) {
        case Stage::Sections: return "sections";
        case Stage::Save: return "save";
        case Stage::App: return startup_->stage();
    }
    return "";
}

// The store the game writes through the page, holding the save the page read.
void StagedStart::loadSave() {
    Host* h = host_.get();
    h->store = std::make_unique<th::CallbackStore>([h](const std::string& text) {
        if (h->saveBlocked) return false;
        return th_js_save(text.data(), static_cast<int>(text.size())) != 0;
    });
    if (saveLength_ < 0) {
        // Reading the page's storage failed: the save may be there, so it is not taken for none.
        // The game starts from the defaults, says so, and writes nothing until a read succeeds.
        // A save read then is the save (the game goes back to it or asks); only a damaged one is
        // kept aside, as at start.
        th::CallbackStore* store = h->store.get();
        store->guard("the saved game could not be read from the browser's storage", [h, store, language = language_] {
            const int length = th_js_retry_read();
            if (length < 0) return false;
            if (length == 0) return true;  // no save after all
            std::string text(static_cast<size_t>(length) + 1, '\0');
            th_js_retried_copy(text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            std::string why;
            if (auto values = th::parseSnapshot(text, why)) {
                store->foundSave(std::move(*values),
                                 "the saved game can be read again: this game is not written over it");
                return false;
            }
            const bool kept = th_js_keep_damaged() != 0;
            h->saveBlocked = !kept;
            th_js_notice(hostText(kept ? "save.damagedKept" : "save.damagedNotKept", language, why).c_str());
            return true;
        });
    } else if (!save_.empty()) {
        std::string why;
        if (auto values = th::parseSnapshot(save_, why)) {
            h->store->load(std::move(*values));
        } else {
            bool kept = th_js_keep_damaged() != 0;
            h->saveBlocked = !kept;
            th_js_notice(hostText(kept ? "save.damagedKept" : "save.damagedNotKept", language_, why).c_str());
        }
    }
    std::string().swap(save_);
}

th::Platform StagedStart::platform() {
    Host* h = host_.get();
    th::Platform p;
    p.store = h->store.get();
    p.clock = &h->clock;
    p.haptics = &h->haptics;
    p.links = &h->links;
    p.transfer = &h->transfer;
    if (th_js_ad_configured()) {
        auto command = [](void*, const th::PlacementCommand& c) {
            th_js_ad_command(static_cast<int>(c.kind), static_cast<int>(c.id), c.type.data(),
                             static_cast<int>(c.type.size()), c.name.data(), static_cast<int>(c.name.size()), c.on,
                             c.personalised);
        };
        h->placement = std::make_unique<th::PlacementAdNetwork>(command, nullptr);
    }
    p.ads = h->placement ? static_cast<th::AdService*>(h->placement.get()) : &h->ads;
    p.system.platform = platformKind(platform_);
    if (language_.size() >= 2) p.system.language = language_.substr(0, 2);
    if (screenW_ > 0) p.system.screenWidth = screenW_;
    if (screenH_ > 0) p.system.screenHeight = screenH_;
    p.seed = static_cast<uint64_t>(static_cast<uint32_t>(seed_));
    return p;
}

}  // namespace th::web
