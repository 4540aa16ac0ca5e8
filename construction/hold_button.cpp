// The hold-to-build button: one build at the press, then repeats that speed up while held.
#include "construction/build_group.hpp"
#include "core/main_script.hpp"

namespace th {

namespace {

// A press can arrive before set-up has taken the image (a host pressing before start).
void showSprite(const ImageRef& image, const std::string& sprite) {
    if (image.bound()) image.setSprite(sprite);
}

}  // namespace

template <int House>
void HoldButton<House>::StartVoid() {
    MainImage = ImageRef(node.scene(), node.id());
}

template <int House>
void HoldButton<House>::OnPointerDown() {
    if (!EndBool) {
        ++Count;
        if (!EnabledBool) return;  // an unaffordable button does nothing while pressed
        showSprite(MainImage, DisabledSprite);
        TH_START(routines_, HoldingButton);
        // The first build may have completed the group; then the press is undone at once.
        if (!EndBool) return;
    }
    releaseHandling();
}

template <int House>
void HoldButton<House>::OnPointerUp() {
    releaseHandling();
}

template <int House>
void HoldButton<House>::releaseHandling() {
    --Count;
    TH_STOP(routines_, HoldingButton);
    if (EnabledBool) showSprite(MainImage, EnabledSprite);
}

template <int House>
void HoldButton<House>::Stop() {
    TH_STOP(routines_, HoldingButton);
}

template <int House>
void HoldButton<House>::EnabledVoid() {
    EnabledBool = true;
    if (Count == 0) showSprite(MainImage, EnabledSprite);  // a held button keeps its pressed look
}

template <int House>
void HoldButton<House>::DisabledVoid() {
    EnabledBool = false;
    showSprite(MainImage, DisabledSprite);
}

// The waits shrink by 0.01 s in float arithmetic: 0.30 ... 0.14 s, then 0.13 s for good. The
// seventeenth subtraction lands exactly on 0.13f, which ends the speed-up.
template <int House>
Routine HoldButton<House>::HoldingButton() {
    float f = 0.3f;
    Building();
    co_await wait(f);
    for (;;) {
        f -= 0.01f;
        Building();
        if (!(f > 0.13f)) break;
        co_await wait(f);
    }
    co_await wait(0.13f);
    for (;;) {
        Building();
        co_await wait(0.13f);
    }
}

template <int House>
void HoldButton<House>::Building() {
    if (!MSSC) return;
    if constexpr (House == 1) {
        switch (BuildMetod) {
            case 0: MSSC->House_1_Build_Standart(Index); break;
            case 1: MSSC->House_1_Build_Sizer(Index); break;
            default: break;
        }
    } else {
        switch (BuildMetod) {
            case 0: MSSC->House_2_Build_Standart(Index); break;
            case 1: MSSC->House_2_Build_Sizer(Index); break;
            case 2: MSSC->House_2_Build_Karniz(Index); break;
            default: break;
        }
    }
}

template class HoldButton<1>;
template class HoldButton<2>;

}  // namespace th
