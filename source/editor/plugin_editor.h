// The plug-in's editor: a black background and, in a container that keeps the panel's
// proportions (height 1.68 × width) centred in the window, the panel artwork with the Offset
// knob, the Fine Offset and Gain dials and the Bypass lamp. Every view places itself as a fixed
// proportion of its parent, so the editor scales to any window. Controls carry their parameter
// ID as tag and report to the controller; a left double-click returns a control to its default.
// While the user works a control, a label above everything shows its value (ValueReadout);
// with the environment variable TOVRIN_EDITOR_OVERLAYS set to "off" it never does, so that
// pictures of the editor show it at rest whatever the pointer does.
// Main (user-interface) thread only.
#pragma once

#include "controller/editor_updater.h"
#include "editor/programmatic_editor.h"
#include "editor/value_readout.h"

namespace tovrin {

class PluginEditor : public ProgrammaticEditor, public EditorUpdater {
public:
    // The size in which the tree is laid out, in unscaled pixels.
    static constexpr double designWidth = 82;
    static constexpr double designHeight = 143;
    // The size a new editor gets when the controller remembers none.
    static constexpr int32_t defaultWidth = 164;
    static constexpr int32_t defaultHeight = 286;

    // `head` is the controller's list of open editors; `size` in unscaled pixels.
    PluginEditor(PluginController* controller, EditorUpdater& head, const VSTGUI::CPoint& size);

    // The window types of this platform.
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;

    // The value readout (tests drive it).
    ValueReadout& getReadout() { return readout; }

protected:
    ~PluginEditor() override = default;
    void createGui() override;
    void close() override;

private:
    ValueReadout readout;
};

} // namespace tovrin
