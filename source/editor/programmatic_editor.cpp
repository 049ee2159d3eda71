/*
 * Base editor that owns the VSTGUI frame. It bounds and remembers the window size in unscaled
 * pixels, negotiates resizes with the host in both directions, applies the content scale factor,
 * answers the host's parameter-under-pointer query and shows a context menu on a right click.
 * open() builds the frame with the platform's settings, calls the subclass's createGui() and
 * counts the editor in the shared idle-update timer; close() and the destructor undo this through
 * releaseFrame(). A resizeGuard flag together with pendingSize keeps the host's onSize and the
 * toolkit's beforeSizeChange from re-requesting each other's resize.
 */
#include "editor/programmatic_editor.h"

#include "controller/plugin_controller.h"
#include "editor/idle_update_handler.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "text/utf16_text.h"
#include "toolkit/events.h"

#include <cmath>

namespace tovrin {

using namespace Steinberg;

namespace {

// Tooltips appear after one second over a view; 300 ms is the idle rate passed to the base editor.
constexpr uint32_t tooltipDelayMs = 1000;
constexpr int32 idleRateMs = 300;

// `size` brought within the design size and the largest window (unscaled pixels), whole pixels.
VSTGUI::CPoint boundedSize(const VSTGUI::CPoint& size, const VSTGUI::CPoint& designSize) {
    // The value is bounded, then floored, each axis on its own: with a design size of 82 × 143, a
    // request of 200.6 × 100 becomes 200 × 143, as long as 200 is below the maximum width; NaN
    // fails the first test and gives the lowest value.
    auto bound = [](double value, double lowest, double highest) {
        if (!(value >= lowest)) // NaN too
            return std::floor(lowest);
        return std::floor(value > highest ? highest : value);
    };
    return VSTGUI::CPoint(bound(size.x, designSize.x, ProgrammaticEditor::maximumWidth),
                          bound(size.y, designSize.y, ProgrammaticEditor::maximumHeight));
}

} // namespace

ProgrammaticEditor::ProgrammaticEditor(PluginController* controller,
                                       const VSTGUI::CPoint& designSize,
                                       const VSTGUI::CPoint& initialSize)
    : QuorbelEditor(controller, nullptr), designSize(designSize),
      unscaledSize(boundedSize(initialSize, designSize)) {
    // The host's initial rect is the unscaled size; the scale factor is applied only when the
    // frame opens.
    rect = ViewRect(0, 0, static_cast<int32>(unscaledSize.x), static_cast<int32>(unscaledSize.y));
    // A process-wide toolkit setting, set again on every construction.
    VSTGUI::CView::kDirtyCallAlwaysOnMainThread = true;
    setIdleRate(idleRateMs);
}

ProgrammaticEditor::~ProgrammaticEditor() {
    // A host that releases the view without removing it first.
    if (frame)
        releaseFrame();
}

tresult PLUGIN_API ProgrammaticEditor::queryInterface(const TUID iid, void** obj) {
    QUERY_INTERFACE(iid, obj, IPlugViewContentScaleSupport::iid, IPlugViewContentScaleSupport)
    QUERY_INTERFACE(iid, obj, Vst::IParameterFinder::iid, Vst::IParameterFinder)
    QUERY_INTERFACE(iid, obj, IPlugView::iid, IPlugView)
    return FObject::queryInterface(iid, obj);
}

// --- Opening and closing ---

tresult PLUGIN_API ProgrammaticEditor::attached(void* parent, FIDString type) {
    // While the host attaches, size changes are reported through saveOpeningSize instead of
    // saveSize.
    opening = true;
    const tresult result = QuorbelEditor::attached(parent, type);
    opening = false;
    return result;
}

bool ProgrammaticEditor::open(void* parent, const VSTGUI::PlatformType& platformType) {
    // A second open while a frame exists is refused instead of replacing it.
    if (frame)
        return false;
    FrameSettings settings = frameSettingsFor(plugFrame);
    if (!settings.usable)
        return false;
    // Kept as a member because frame->open receives only a pointer to it; releaseFrame resets it
    // after the frame is gone.
    frameConfig = std::move(settings.config);

    // The frame starts at the design size, so createGui's views are placed in design coordinates;
    // it is set to the scaled window size only after it opens.
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, designSize.x, designSize.y), this);
    frame->setZoom(1.0);
    frame->setAutosizingEnabled(false);
    frame->setViewAddedRemovedObserver(this);
    frame->setTransparency(false);
    frame->registerMouseObserver(this);
    frame->enableTooltips(tooltipsEnabled, tooltipDelayMs);
    // createGui runs before the platform window exists; if opening fails, the whole tree is
    // released again.
    createGui();
    if (!frame->open(parent, platformType, frameConfig.get())) {
        releaseFrame();
        return false;
    }
    // For example, 164 × 286 at a scale of 1.5 gives a 246 × 429 frame.
    frame->setSize(unscaledSize.x * contentScaleFactor, unscaledSize.y * contentScaleFactor);
    frame->parentSizeChanged();
    // The editor is counted only after a successful open, and countedInIdleUpdates makes close()
    // call stop() exactly once.
    IdleUpdateHandler::start();
    countedInIdleUpdates = true;
    return true;
}

void ProgrammaticEditor::close() {
    if (countedInIdleUpdates) {
        IdleUpdateHandler::stop();
        countedInIdleUpdates = false;
    }
    if (frame)
        releaseFrame();
}

void ProgrammaticEditor::releaseFrame() {
    VSTGUI::CFrame* closing = frame;
    closing->unregisterMouseObserver(this);
    // The views are removed and forgotten before the frame itself goes.
    closing->removeAll(true);
    // When this editor holds the only reference, the frame is closed; otherwise only this editor's
    // reference is dropped.
    if (closing->getNbReference() == 1)
        closing->close();
    else
        closing->forget();
    frame = nullptr;
    // Reset after the frame has gone, since open() handed the frame a pointer to this config.
    frameConfig.reset();
}

// --- Sizing ---

tresult PLUGIN_API ProgrammaticEditor::canResize() {
    return kResultTrue;
}

// Clamps the proposed rect, keeping its left and top, between the design size and the maximum
// size, both scaled. For example, at scale 2 with a design size of 82 × 143, a proposed 100 × 500
// becomes 164 × 500, as long as 500 is within twice maximumHeight.
tresult PLUGIN_API ProgrammaticEditor::checkSizeConstraint(ViewRect* proposed) {
    if (!proposed)
        return kInvalidArgument;
    const double s = contentScaleFactor;
    const int32 width = proposed->right - proposed->left;
    const double minimumWidth = s * designSize.x;
    if (minimumWidth > width)
        proposed->right = static_cast<int32>(minimumWidth + proposed->left);
    const int32 height = proposed->bottom - proposed->top;
    const double minimumHeight = s * designSize.y;
    if (minimumHeight > height)
        proposed->bottom = static_cast<int32>(minimumHeight + proposed->top);
    const auto maxWidth = static_cast<int32>(s * maximumWidth);
    if (proposed->right - proposed->left > maxWidth)
        proposed->right = proposed->left + maxWidth;
    const auto maxHeight = static_cast<int32>(s * maximumHeight);
    if (proposed->bottom - proposed->top > maxHeight)
        proposed->bottom = proposed->top + maxHeight;
    return kResultTrue;
}

tresult PLUGIN_API ProgrammaticEditor::onSize(ViewRect* newSize) {
    if (!newSize)
        return kInvalidArgument;
    const int32 width = newSize->getWidth();
    const int32 height = newSize->getHeight();
    // A window without area, or beyond the largest the editor offers, is not taken on: the
    // frame and the remembered size stay as they are.
    if (width <= 0 || height <= 0 ||
        width > static_cast<int32>(contentScaleFactor * maximumWidth) ||
        height > static_cast<int32>(contentScaleFactor * maximumHeight))
        return kResultFalse;

    bool setGuardHere = false;
    // Under the guard, the host is answering a resize this editor started, from beforeSizeChange
    // or from an outer onSize; a rect that differs from the floored pendingSize is refused.
    if (resizeGuard) {
        // The host answers the editor's own request: only the size asked for is accepted.
        if (width != static_cast<int32>(std::floor(pendingSize.x)) ||
            height != static_cast<int32>(std::floor(pendingSize.y)))
            return kResultFalse;
    } else {
        // Without a guard, a host rect equal to the frame's current rect is passed on as it is;
        // any other size arms the guard, so that when the frame is resized below, beforeSizeChange
        // lets it through without asking the host again.
        bool unchanged = false;
        if (frame) {
            VSTGUI::CRect window;
            frame->getSize(window);
            unchanged = window.left == newSize->left && window.top == newSize->top &&
                        static_cast<int32>(std::floor(window.getWidth())) == width &&
                        static_cast<int32>(std::floor(window.getHeight())) == height;
        }
        if (!unchanged) {
            resizeGuard = true;
            pendingSize = VSTGUI::CPoint(width, height);
            setGuardHere = true;
        }
    }

    // The base resizes the frame, then the unscaled size is recorded from the accepted window
    // size.
    QuorbelEditor::onSize(newSize);
    saveSize(width, height);

    // Only the call that armed the guard disarms it, so a nested onSize leaves the outer request's
    // guard in place.
    if (setGuardHere) {
        resizeGuard = false;
        pendingSize = VSTGUI::CPoint();
    }
    return kResultTrue;
}

void ProgrammaticEditor::saveSize(int32 width, int32 height) {
    // Converts the window size back to unscaled pixels. A window within a pixel of the remembered
    // size times the scale keeps the remembered value, so rounding at fractional scales does not
    // creep: 164 at scale 1.5 is 246, and a window of 246 keeps 164 instead of a float floor that
    // could give 163.
    const float q = 1.0f / static_cast<float>(contentScaleFactor);
    const auto unscaled = [this, q](int32 window, double remembered) {
        if (std::fabs(window - remembered * contentScaleFactor) < 1.0)
            return static_cast<int32>(remembered);
        return static_cast<int32>(std::floor(static_cast<float>(window) * q));
    };
    const int32 w = unscaled(width, unscaledSize.x);
    const int32 h = unscaled(height, unscaledSize.y);
    // A non-positive result, such as a tiny window at a large scale, is dropped, and the
    // remembered size stays as it was.
    if (w <= 0 || h <= 0)
        return;
    unscaledSize = VSTGUI::CPoint(w, h);
    PluginController* owner = getController();
    if (!owner)
        return;
    // The size is saved through the controller's SizeSaver interface.
    SizeSaver* saver = owner;
    if (opening)
        saver->saveOpeningSize(w, h);
    else
        saver->saveSize(w, h);
}

bool ProgrammaticEditor::beforeSizeChange(const VSTGUI::CRect& newSize,
                                          const VSTGUI::CRect& /*oldSize*/) {
    // A change that onSize is applying, or that is already being requested from the host, is
    // allowed without asking again.
    if (resizeGuard)
        return true;
    resizeGuard = true;
    pendingSize = VSTGUI::CPoint(newSize.getWidth(), newSize.getHeight());
    bool granted = false;
    if (plugFrame) {
        ViewRect request(0, 0, static_cast<int32>(std::floor(newSize.getWidth())),
                         static_cast<int32>(std::floor(newSize.getHeight())));
        // Only kResultTrue grants the change; the host's nested onSize is checked against
        // pendingSize while the guard is held.
        granted = plugFrame->resizeView(this, &request) == kResultTrue;
    }
    resizeGuard = false;
    pendingSize = VSTGUI::CPoint();
    return granted;
}

tresult PLUGIN_API ProgrammaticEditor::setContentScaleFactor(ScaleFactor factor) {
    const double newFactor = factor;
    // NaN, infinities, zero, negative factors and factors above maximumScaleFactor are refused,
    // and the old factor stays.
    if (!std::isfinite(newFactor) || !(newFactor > 0) || newFactor > maximumScaleFactor)
        return kResultFalse;
    const double oldFactor = contentScaleFactor;
    contentScaleFactor = newFactor;
    // Without an open frame or a host frame, the factor is only stored, for use when the frame
    // opens.
    if (!frame || !plugFrame)
        return kResultOk;
    VSTGUI::CRect window;
    frame->getSize(window);
    // The window is scaled by the change in the factor: going from 1 to 2, a 164 × 286 window asks
    // for 328 × 572.
    const double ratio = newFactor * (1.0 / oldFactor);
    ViewRect request(0, 0, static_cast<int32>(std::floor(window.getWidth() * ratio)),
                     static_cast<int32>(std::floor(window.getHeight() * ratio)));
    // The host's answer is ignored; the new factor is already stored either way.
    plugFrame->resizeView(this, &request);
    return kResultOk;
}

// --- Parameters under the pointer ---

tresult PLUGIN_API ProgrammaticEditor::findParameter(int32 xPos, int32 yPos,
                                                     Vst::ParamID& resultTag) {
    if (!frame)
        return kResultFalse;
    VSTGUI::ViewList views;
    // Tag -1 marks a control without a parameter. The first mouse-enabled control with a tag wins,
    // and an opaque control without those ends the search, so controls beneath it are not
    // reported.
    if (!frame->getViewsAt(VSTGUI::CPoint(xPos, yPos), views, VSTGUI::GetViewOptions().deep()))
        return kResultFalse;
    for (const auto& view : views) {
        auto* control = dynamic_cast<VSTGUI::CControl*>(view.get());
        if (!control)
            continue;
        if (control->getMouseEnabled() && control->getTag() != -1) {
            resultTag = static_cast<Vst::ParamID>(control->getTag());
            return kResultTrue;
        }
        if (!control->getTransparency())
            break;
    }
    return kResultFalse;
}

void ProgrammaticEditor::onMouseEntered(VSTGUI::CView*, VSTGUI::CFrame*) {}

void ProgrammaticEditor::onMouseExited(VSTGUI::CView*, VSTGUI::CFrame*) {}

void ProgrammaticEditor::onMouseEvent(VSTGUI::MouseEvent& event, VSTGUI::CFrame*) {
    // Only right-button presses open a menu; every other mouse event passes through unconsumed.
    if (event.type != VSTGUI::EventType::MouseDown || !event.buttonState.isRight())
        return;
    PluginController* owner = getController();
    if (!owner || !frame)
        return;
    Vst::IComponentHandler* held = owner->getComponentHandler();
    Vst::IComponentHandler3* menuHandler = nullptr;
    // A host without IComponentHandler3 gives no context menu, and the editor's own popup is used
    // instead.
    if (held && (held->queryInterface(Vst::IComponentHandler3::iid,
                                      reinterpret_cast<void**>(&menuHandler)) != kResultOk))
        menuHandler = nullptr;

    // The pointer position goes through the frame's transform before both the parameter lookup and
    // the host menu's popup position.
    const VSTGUI::CPoint p = frame->getTransform().transform(event.mousePosition);
    const auto x = static_cast<int32>(p.x);
    const auto y = static_cast<int32>(p.y);
    Vst::ParamID id = 0;
    const bool found = findParameter(x, y, id) == kResultTrue;
    Vst::IContextMenu* menu =
        menuHandler ? menuHandler->createContextMenu(this, found ? &id : nullptr) : nullptr;
    // The queried interface's reference is dropped as soon as the menu has been created.
    if (menuHandler)
        menuHandler->release();
    const std::vector<MenuEntry> entries = owner->menuEntries();
    bool queued = false;
    if (menu) {
        addMenuItems(*menu, *owner, entries);
        // The popup waits until event processing ends; the lambda owns the menu's reference and
        // releases it after the popup, and if queuing fails it is released here instead.
        queued = frame->doAfterEventProcessing([menu, x, y]() {
            menu->popup(x, y);
            menu->release();
        });
        if (!queued)
            menu->release();
    } else {
        // The host has no menu to give: the editor's own, at the pointer.
        VSTGUI::PopupMenuSpec spec;
        std::vector<MenuAction> actions;
        for (const MenuEntry& entry : entries) {
            spec.items.push_back({entry.title, entry.enabled});
            actions.push_back(entry.action);
        }
        spec.where = event.mousePosition;
        spec.fontSize = std::round(popupFontSize * contentScaleFactor);
        // The IPtr keeps the controller alive until the deferred popup's callback has run.
        Steinberg::IPtr<PluginController> controller(owner);
        VSTGUI::CFrame* shown = frame;
        queued = frame->doAfterEventProcessing([shown, spec, actions, controller]() {
            // actions is built in the same order as spec.items, so the item index selects its
            // action; any index outside that range, a negative one included, is ignored.
            shown->showPopupMenu(spec, [actions, controller](int32_t item) {
                if (item >= 0 && static_cast<size_t>(item) < actions.size())
                    controller->runMenuAction(actions[static_cast<size_t>(item)]);
            });
        });
    }
    // The event is consumed only when a popup has actually been queued.
    if (queued)
        event.consumed = true;
}

void ProgrammaticEditor::addMenuItems(Vst::IContextMenu& menu, PluginController& owner,
                                      const std::vector<MenuEntry>& entries) {
    // A separator tagged one below menuTagBase sets the editor's entries apart from the host's
    // items, and entry i gets the tag menuTagBase + i.
    Vst::IContextMenu::Item separator{};
    separator.flags = Vst::IContextMenu::Item::kIsSeparator;
    separator.tag = menuTagBase - 1;
    menu.addItem(separator, nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        Vst::IContextMenu::Item item{};
        // Each title is converted to UTF-16 into the item's name, with 128 passed as the limit.
        toUtf16(entries[i].title, item.name, 128);
        item.tag = menuTagBase + static_cast<int32>(i);
        item.flags = entries[i].enabled ? 0 : Vst::IContextMenu::Item::kIsDisabled;
        // Each target is made with the owner and that entry's action, so choosing item i acts on
        // entries[i].action.
        Vst::IContextMenuTarget* target = createMenuTarget(&owner, entries[i].action);
        menu.addItem(item, target);
        target->release(); // the host holds it from here on, as long as it wants
    }
}

} // namespace tovrin
