// The game's start on the web in bounded steps (the pack's sections, the save, then the app's
// own steps), so the page can hand the browser its turn between them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/app.hpp"
#include "hosts/web/web_platform.hpp"
#include "platform/content.hpp"
#include "platform/content_pack.hpp"
#include "platform/demo_ads.hpp"
#include "platform/placement_ads.hpp"
#include "platform/store.hpp"

namespace th::web {

// What a started game runs on. Declared before the app, which holds pointers to them.
struct Host {
    std::unique_ptr<th::CallbackStore> store;
    HostClock clock;
    WebHaptics haptics;
    WebLinks links;
    WebTransfer transfer;
    th::DemoAdNetwork ads;
    std::unique_ptr<th::PlacementAdNetwork> placement;  // the web's network, when the page has one
    bool pageHidden = false;
    // A damaged save could not be kept aside: it is not written over until the player acts.
    bool saveBlocked = false;
    std::unique_ptr<th::App> app;
};

// What the page hands over to start on; copied, so the page may free its buffers at once.
struct StartInput {
    std::string_view pack;
    std::string_view save;
    int saveLength = 0;  // -1: the page could not read its storage at all
    std::string_view language;
    std::string_view platform;
    int screenW = 0, screenH = 0, seed = 0;
};

class StagedStart {
public:
    enum class Progress { More, Done, Failed };

    explicit StagedStart(const StartInput& input);

    // One bounded piece of the work; after Done, take() hands over the started game.
    Progress step(std::string& error);
    // The step step() does next: "sections", "save", then the app's ("check", "nodes", "touch", "bind").
    const char* stage() const;
    std::unique_ptr<Host> take() { return std::move(host_); }

private:
    enum class Stage { Sections, Save, App };

    void loadSave();
    th::Platform platform();

    Stage stage_ = Stage::Sections;
    std::unique_ptr<Host> host_;
    std::string pack_;
    std::string save_;
    int saveLength_ = 0;
    std::string language_;
    std::string platform_;
    int screenW_ = 0, screenH_ = 0, seed_ = 0;
    std::unique_ptr<th::PackReader> reader_;
    th::Content content_;
    std::unique_ptr<th::AppStartup> startup_;
};

}  // namespace th::web
