// An editor whose view tree is built in code, in a window the host may resize freely and
// scale for high-resolution displays.
//
// The frame is created at a fixed design size (unscaled pixels), filled by the subclass
// (createGui) and then sized to the window; every view lays itself out from its parent's size.
// The window may take any size from the design size to 7680 x 4320, both times the content
// scale factor, at any aspect ratio. Every accepted size is reported to the controller in
// unscaled pixels (window pixels divided by the scale factor, rounded down), as the opening
// size while the host attaches the view and as a resize after that. The editor also
// tells the host which parameter lies under a point, and keeps the process's deferred-update
// timer running while it is open. A right click opens the host's parameter context menu with
// the editor's own items added (controller/editor_menu.h); where the host gives no menu, the
// editor's own pop-up with those items opens instead.
//
// Main (user-interface) thread only.
#pragma once

#include "controller/editor_menu.h"
#include "editor/editor_platform.h"
#include "editor/quorbel_editor.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "toolkit/cpoint.h"
#include "toolkit/imouseobserver.h"
#include "toolkit/iviewaddedremovedobserver.h"

#include <memory>
#include <vector>

namespace tovrin {

class ProgrammaticEditor : public QuorbelEditor,
                           public Steinberg::Vst::IParameterFinder,
                           public VSTGUI::IMouseObserver,
                           public Steinberg::IPlugViewContentScaleSupport,
                           virtual VSTGUI::IViewAddedRemovedObserver {
public:
    // The largest window, in unscaled pixels.
    static constexpr int32_t maximumWidth = 7680;
    static constexpr int32_t maximumHeight = 4320;
    // Content scale factors outside (0, maximumScaleFactor] are refused.
    static constexpr double maximumScaleFactor = 8;
    // The text size of the editor's own pop-up menu at content scale 1, in pixels.
    static constexpr double popupFontSize = 13;
    // The tags of the editor's items in the host's context menu: this and on, in menu order.
    static constexpr Steinberg::int32 menuTagBase = 0x54760000;

    // `designSize` and `initialSize` in unscaled pixels; see QuorbelEditor for `controller`. The
    // initial size is brought within the design size and the largest window.
    ProgrammaticEditor(PluginController* controller, const VSTGUI::CPoint& designSize,
                       const VSTGUI::CPoint& initialSize);

    // IPlugView
    // Sizes reported while attaching are the opening size, not a change the user made.
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    // Clamps each dimension to the scaled bounds; kResultTrue (kInvalidArgument for null).
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // VSTGUIEditorInterface: asks the host for the new window size unless the change is one
    // the host already agreed to.
    bool beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& oldSize) override;

    // IPlugViewContentScaleSupport: kResultOk; kResultFalse (nothing changed) for a factor that
    // is not a number in (0, maximumScaleFactor].
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // IParameterFinder: the tag of the topmost mouse-enabled control under the point (window
    // pixels), looking through transparent controls without a parameter.
    Steinberg::tresult PLUGIN_API findParameter(Steinberg::int32 xPos, Steinberg::int32 yPos,
                                                Steinberg::Vst::ParamID& resultTag) override;

    // IMouseObserver: a right-button mouse down opens the host's context menu with the
    // editor's items, or the editor's own pop-up where the host gives none.
    void onMouseEntered(VSTGUI::CView* view, VSTGUI::CFrame* frame) override;
    void onMouseExited(VSTGUI::CView* view, VSTGUI::CFrame* frame) override;
    void onMouseEvent(VSTGUI::MouseEvent& event, VSTGUI::CFrame* frame) override;

    double getContentScaleFactor() const { return contentScaleFactor; }
    const VSTGUI::CPoint& getDesignSize() const { return designSize; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(QuorbelEditor)

protected:
    ~ProgrammaticEditor() override;

    bool open(void* parent, const VSTGUI::PlatformType& platformType) override;
    void close() override;
    // Builds the view tree into getFrame(), which has the design size and no window yet.
    virtual void createGui() = 0;

private:
    // Tells the controller the size (window pixels) in unscaled pixels. A dimension within a
    // pixel of the remembered size times the scale factor is that size: a scaled window,
    // rounded to whole pixels, divides back to the size it came from.
    void saveSize(Steinberg::int32 width, Steinberg::int32 height);
    // Drops the frame (and its tree) after a failed open, or on close.
    void releaseFrame();
    // Adds a separator and `entries` to the host's `menu`, each with a target of its own that
    // holds the controller.
    static void addMenuItems(Steinberg::Vst::IContextMenu& menu, PluginController& owner,
                             const std::vector<MenuEntry>& entries);

    bool tooltipsEnabled = true;
    double contentScaleFactor = 1.0;
    VSTGUI::CPoint designSize;
    bool resizeGuard = false;
    VSTGUI::CPoint pendingSize;
    // The window's size in unscaled pixels: the initial size, then the last size reported to
    // the controller. Opening sizes the frame to this times the scale factor.
    VSTGUI::CPoint unscaledSize;
    // The settings the open frame was opened with; they live as long as the frame.
    std::unique_ptr<VSTGUI::IPlatformFrameConfig> frameConfig;
    bool countedInIdleUpdates = false;
    // True while attached() runs.
    bool opening = false;
};

} // namespace tovrin
