/*
 * Shows a floating label with a control's readout while the control is edited or once the pointer
 * rests on it, then holds and fades it. attach registers the readout as the frame's mouse observer
 * and follow as each control's listener; control and mouse events set the shown control, the
 * hovered one and time stamps, and a repeating timer's tick decides whether to show, hold or fade,
 * stopping itself once nothing is left to show. endedAt of 0 means no countdown; stamps are raised
 * to at least 1 to keep that meaning. Events are ignored until attach has given a label.
 */
#include "editor/value_readout.h"

#include "toolkit/cframe.h"
#include "toolkit/cvstguitimer.h"
#include "toolkit/events.h"
#include "toolkit/platform/platformfactory.h"
#include "views/readout_label.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

using namespace VSTGUI;

ValueReadout::ValueReadout(TextSource text, bool enabled, std::function<double()> contentScale)
    : text(std::move(text)), enabled(enabled), contentScale(std::move(contentScale)) {}

double ValueReadout::fontSizeFor(double panelWidth, double contentScale) {
    // A non-positive scale counts as 1, and the unscaled width is at least 1, so the root never
    // sees zero or a negative.
    const double scale = contentScale > 0 ? contentScale : 1.0;
    const double unscaledWidth = std::max(panelWidth / scale, 1.0);
    // Grows with the square root of the unscaled width: a panel four times basePanelWidth gets
    // twice baseFontSize, times the scale factor.
    return baseFontSize * scale * std::sqrt(unscaledWidth / basePanelWidth);
}

ValueReadout::~ValueReadout() {
    detach();
}

void ValueReadout::attach(CFrame* newFrame, ReadoutLabel* newLabel) {
    // Detaching first leaves at most one frame observed; a disabled readout or a null argument
    // stays detached.
    detach();
    if (!enabled || !newFrame || !newLabel)
        return;
    frame = newFrame;
    label = newLabel;
    frame->registerMouseObserver(this);
}

void ValueReadout::detach() {
    // The timer and every event-driven field are reset, so a later attach starts from nothing.
    stopTimer();
    if (frame)
        frame->unregisterMouseObserver(this);
    frame = nullptr;
    label = nullptr;
    controls.clear();
    target = nullptr;
    hovered = nullptr;
    hoverShown = false;
    endedAt = 0;
}

void ValueReadout::follow(CControl* control) {
    // A disabled readout follows no control.
    if (!enabled || !control)
        return;
    controls.push_back(control);
    control->registerControlListener(this);
}

bool ValueReadout::follows(CView* view) const {
    // Without a label no followed view counts, which is how events before attach are ignored.
    return label && std::find(controls.begin(), controls.end(), view) != controls.end();
}

uint64_t ValueReadout::now() const {
    const IPlatformFactory* factory = getPlatformFactory();
    // Milliseconds from the platform factory, or 0 without one.
    return factory ? factory->getTicks() : 0;
}

bool ValueReadout::held() const {
    // The readout stays up while the control is edited or while the pointer still rests on the
    // control it was shown for.
    return target && (target->isEditing() || (hovered == target && hoverShown));
}

void ValueReadout::showFor(CControl* control) {
    if (!label)
        return;
    target = control;
    CRect anchor = control->getViewSize();
    CPoint topLeft = anchor.getTopLeft();
    CPoint bottomRight = anchor.getBottomRight();
    // The anchor is converted to frame coordinates because the label is placed in the frame.
    control->localToFrame(topLeft);
    control->localToFrame(bottomRight);
    const CView* container = control->getParentView();
    // The font follows the width of the control's parent, or the control's own width when it has
    // none.
    const CCoord width = container ? container->getViewSize().getWidth() : anchor.getWidth();
    label->show(text(control->getTag()), CRect(topLeft, bottomRight - topLeft),
                fontSizeFor(width, contentScale ? contentScale() : 1.0));
    // Each show makes sure the ticking runs; a running timer is kept.
    startTimer();
}

void ValueReadout::valueChanged(CControl* control) {
    // Only edits of the shown control refresh the text.
    if (control == target && control->isEditing())
        showFor(control);
}

void ValueReadout::controlBeginEdit(CControl* control) {
    if (!follows(control))
        return;
    // A new edit cancels any fade countdown.
    endedAt = 0;
    showFor(control);
}

void ValueReadout::controlEndEdit(CControl* control) {
    if (control == target && !held())
        endedAt = std::max<uint64_t>(now(), 1);
}

void ValueReadout::onMouseEntered(CView* view, CFrame*) {
    if (!follows(view))
        return;
    // follows matches only pointers given to follow, which are controls.
    hovered = static_cast<CControl*>(view);
    hoverSince = now();
    hoverShown = false;
    if (CFrame* f = frame)
        f->getCurrentMouseLocation(hoverPoint);
    startTimer();
}

void ValueReadout::onMouseExited(CView* view, CFrame*) {
    if (view != hovered)
        return;
    hovered = nullptr;
    hoverShown = false;
    // A countdown already running is not restarted.
    if (target && !held() && endedAt == 0)
        endedAt = std::max<uint64_t>(now(), 1);
}

void ValueReadout::onMouseEvent(MouseEvent& event, CFrame*) {
    // The pointer rests when it stops moving; a move restarts the wait until the label shows.
    if (event.type != EventType::MouseMove || !hovered || hoverShown)
        return;
    if (event.mousePosition != hoverPoint) {
        hoverPoint = event.mousePosition;
        hoverSince = now();
    }
}

void ValueReadout::tick() {
    if (!label)
        return;
    const uint64_t time = now();
    // After restMs without movement the hovered control's readout is shown.
    if (hovered && !hoverShown && time - hoverSince >= restMs) {
        hoverShown = true;
        endedAt = 0;
        showFor(hovered);
    }
    if (target && held()) {
        endedAt = 0;
        showFor(target); // the host may have changed the value meanwhile
    } else if (target) {
        if (endedAt == 0)
            endedAt = std::max<uint64_t>(time, 1);
        const uint64_t after = time - endedAt;
        // For holdMs after the end the text stays and keeps refreshing.
        if (after < holdMs) {
            showFor(target);
        } else {
            // Fades linearly over fadeMs: halfway through, the opacity is 0.5; at zero the shown
            // control is dropped.
            const float opacity = 1.f - float(after - holdMs) / float(fadeMs);
            label->setOpacity(std::max(opacity, 0.f));
            if (opacity <= 0) {
                target = nullptr;
                endedAt = 0;
            }
        }
    }
    // Keeps ticking while something is shown or a hover is still waiting to show.
    if (!target && (!hovered || hoverShown))
        stopTimer();
}

void ValueReadout::startTimer() {
    if (timer)
        return;
    // Repeats every tickMs from now on, calling tick.
    timer = new CVSTGUITimer([this](CVSTGUITimer*) { tick(); }, tickMs, true);
}

void ValueReadout::stopTimer() {
    if (!timer)
        return;
    // Releases the timer through the toolkit's reference count.
    timer->forget();
    timer = nullptr;
}

} // namespace tovrin
