#pragma once
// The scripted player: what it presses, in what order, every reaction step of a session.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "core/main_script.hpp"
#include "hosts/native/simulator/observer.hpp"
#include "hosts/native/simulator/profile.hpp"
#include "hosts/native/simulator/record.hpp"
#include "platform/demo_ads.hpp"

namespace th::sim {

class Player {
public:
    Player(const Profile& profile, Record& record, Observer& observer, const Timing& time)
        : p_(profile), rec_(record), obs_(observer), time_(time) {}

    // A new session on a freshly started game.
    void begin(App& app, DemoAdNetwork& ads);
    // One reaction step: answers a window, takes an offer, buys, taps or builds.
    bool act(std::string& error);
    // Lets go of the held build button.
    void release();
    // The session's end: lets go, and forgets the game that is about to quit.
    void end() {
        release();
        app_ = nullptr;
        ads_ = nullptr;
    }

private:
    MainScript& m() { return app_->game(); }
    double play() const { return time_.play(); }

    bool invoke(const char* op, std::optional<int> arg, std::string& error);
    bool watchAd(const char* op, std::string& error);
    NodeId node(const std::string& name);
    bool pressable(const std::string& name);
    bool press(const std::string& name, std::string& error);
    bool adSpinLeft() const;
    bool spinOrClose(std::string& error);
    bool takeWheelPrize(std::string& error);
    bool backToBuildList(std::string& error);
    bool bought(const char* what, std::string&);
    struct Upgrade {
        std::string button;
        const char* what;
        double price;
        double gain;  // coins a second of play it adds
        double payback() const { return gain > 0 ? price / gain : 1e300; }
    };
    template <class Box>
    std::vector<Upgrade> upgrades(const Box& box, int house);
    bool upgrade(bool house2, std::string& error);
    template <class Box>
    static std::vector<bool> lockedRows(const Box& box);
    template <class Box>
    bool build(Box& box, int house, std::string& error);

    const Profile& p_;
    Record& rec_;
    Observer& obs_;
    const Timing& time_;
    App* app_ = nullptr;
    DemoAdNetwork* ads_ = nullptr;
    long long taps_ = 0;
    int held_ = -1;
    NodeId heldNode_;
    int adSpins_ = 0;
    std::map<std::string, NodeId> nodes_;  // this session's nodes by name
};

}  // namespace th::sim
