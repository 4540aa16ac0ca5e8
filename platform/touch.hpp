#pragma once
// Which buttons a player could press now: our stand-in for an engine's input hit test. A button
// must be shown (active, and every layer it sits in shown by its animator), not covered by an
// open modal layer stacked above the one it is in (a window, the wheel's blocker, the loading
// screen), and interactable and enabled. The content's "touch" section, generated from the same
// render hints the page draws with, names those layers, so the page's backdrops agree:
//   "touch": {"shownWhile": {"LvlUpMenuAnimator": ["Active"], ...},
//             "modal": [{"node": "LvlUpMenuAnimator", "z": 40}, ...]}   (document order)
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content.hpp"
#include "platform/scene.hpp"

namespace th {

class TouchRule {
public:
    // Reads the section (absent: no layers, only activity and the button's state count); fails
    // with a message naming the member and the node.
    bool load(const Content& content, const Scene& scene, std::string& error);

    // Empty when a player could press `node` now; otherwise why not ("its window
    // LvlUpMenuAnimator is closed", "under the open window MoneyPrizeMenuAnimator", ...).
    // `button`: the node must be a button (a tap); otherwise any pointer target (a hold).
    std::string whyNot(const Scene& scene, NodeId node, bool button = true) const;
    bool canPress(const Scene& scene, NodeId node, bool button = true) const {
        return whyNot(scene, node, button).empty();
    }

    // The open modal layer on top, which takes every touch outside it; invalid when none is open.
    NodeId topLayer(const Scene& scene) const;

private:
    struct Modal {
        NodeId node;
        int z = 0;
        size_t order = 0;  // document order: a later layer of the same z paints above
    };
    bool flagsOn(const Scene& scene, NodeId n) const;
    bool shown(const Scene& scene, NodeId node) const;
    bool isModal(NodeId n) const;
    bool open(const Scene& scene, const Modal& m) const;
    static bool above(const Modal& a, const Modal& b) { return a.z != b.z ? a.z > b.z : a.order > b.order; }
    bool inside(const Scene& scene, NodeId node, NodeId layer) const;

    std::unordered_map<uint32_t, std::vector<std::string>> shownWhile_;  // by node index
    std::vector<Modal> modal_;
};

}  // namespace th
