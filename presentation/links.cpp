// The outside links the game hands to the system's link handler.
#include "core/app.hpp"
#include "core/main_script.hpp"

namespace th {

void MainScript::OpenPrivacyPolicyVoid() {
    // A build whose content names no address has nothing to open.
    if (!PrivacyPolicyURL.empty()) app().platform().links->open(PrivacyPolicyURL);
}

}  // namespace th
