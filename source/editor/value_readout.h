// The editor's value readout: a label near a control showing its value while the user drags
// it, turns it with the wheel or clicks it, and once the pointer has rested over it for
// restMs; it stays while the gesture lasts and the pointer stays over the control, and fades
// out in the second after that. The host's own changes (automation, another editor) never
// bring it up; they only update a label already shown. Time comes from the platform's clock
// and timers, so tests drive it with the headless platform's clock.
// Main (user-interface) thread only.
#pragma once

#include "toolkit/ccontrol.h"
#include "toolkit/imouseobserver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {
class CVSTGUITimer;
}

namespace tovrin {

class ReadoutLabel;

class ValueReadout : public VSTGUI::IControlListener, public VSTGUI::IMouseObserver {
public:
    // How long the pointer rests over a control before its label shows.
    static constexpr uint64_t restMs = 400;
    // After the interaction: full opacity for holdMs, then a fade over fadeMs.
    static constexpr uint64_t holdMs = 700;
    static constexpr uint64_t fadeMs = 300;
    // The period of the timer that runs while a label shows or the pointer rests.
    static constexpr uint32_t tickMs = 30;
    // The label's font size at the editor's default panel width and content scale 1.
    static constexpr double baseFontSize = 13;
    static constexpr double basePanelWidth = 164;
    // The font size (window pixels) for a panel `panelWidth` wide at `contentScale`: in
    // proportion to the content scale, and to the square root of the panel's width in
    // unscaled pixels, so that a label on a 4K window stays a label.
    static double fontSizeFor(double panelWidth, double contentScale);

    // The lines shown for a control, by its tag.
    using TextSource = std::function<std::vector<std::string>(int32_t tag)>;

    // `enabled` false: a readout that never shows anything (pictures of the resting editor).
    // `contentScale` gives the editor's content scale factor (none: 1).
    ValueReadout(TextSource text, bool enabled, std::function<double()> contentScale = {});
    ~ValueReadout() override;
    ValueReadout(const ValueReadout&) = delete;
    ValueReadout& operator=(const ValueReadout&) = delete;

    // Shows labels in `label`, a child of `frame` spanning it above every other view, and
    // follows the pointer in `frame`. Until detach().
    void attach(VSTGUI::CFrame* frame, ReadoutLabel* label);
    // Stops the timer and lets go of the frame and the label (before they are closed).
    void detach();
    // Shows readouts for `control` (a control of the attached frame's tree).
    void follow(VSTGUI::CControl* control);

    // IControlListener: the user's gestures.
    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

    // IMouseObserver: the pointer resting over a control.
    void onMouseEntered(VSTGUI::CView* view, VSTGUI::CFrame* frame) override;
    void onMouseExited(VSTGUI::CView* view, VSTGUI::CFrame* frame) override;
    void onMouseEvent(VSTGUI::MouseEvent& event, VSTGUI::CFrame* frame) override;

    // The control the label is about now (null when none shows).
    VSTGUI::CControl* shownFor() const { return target; }

private:
    bool follows(VSTGUI::CView* view) const;
    // Whether the label is to stay at full opacity now.
    bool held() const;
    // Shows (or refreshes) the label for `control`.
    void showFor(VSTGUI::CControl* control);
    void tick();
    void startTimer();
    void stopTimer();
    uint64_t now() const;

    TextSource text;
    bool enabled;
    std::function<double()> contentScale;
    VSTGUI::CFrame* frame = nullptr;
    ReadoutLabel* label = nullptr;
    std::vector<VSTGUI::CControl*> controls;
    VSTGUI::CVSTGUITimer* timer = nullptr;

    VSTGUI::CControl* target = nullptr;
    // When the interaction with the target ended (0: it has not).
    uint64_t endedAt = 0;
    VSTGUI::CControl* hovered = nullptr;
    VSTGUI::CPoint hoverPoint;
    uint64_t hoverSince = 0;
    bool hoverShown = false;
};

} // namespace tovrin
