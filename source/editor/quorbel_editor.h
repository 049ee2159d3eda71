// The plug-in's VST 3 view joined to a toolkit frame. It answers the host's platform question,
// opens the frame when the host attaches the view and closes it when the host removes it,
// reports the frame's size to the host, turns the host's key and wheel calls into toolkit
// events, forwards the start and end of every control gesture to the host's component handler,
// and drives the frame's idle routine from a timer while attached.
//
// Creating, filling and closing the frame are left to the subclass (open, close).
//
// Reference counting: one counter, the VST 3 object's; the toolkit's remember/forget map to
// addRef/release, so a toolkit object holding the editor keeps the view alive.
// Main (user-interface) thread only.
#pragma once

#include "public.sdk/source/common/pluginview.h"
#include "toolkit/cbaseobject.h"
#include "toolkit/platform/platformtype.h"
#include "toolkit/vstguieditorinterface.h"

#include <cstdint>

namespace VSTGUI {
class CVSTGUITimer;
}

namespace tovrin {

class PluginController;

class QuorbelEditor : public Steinberg::CPluginView,
                      public VSTGUI::VSTGUIEditorInterface,
                      public VSTGUI::CBaseObject {
public:
    // `controller` may be null (then no gesture reaches a host); the editor keeps a reference
    // to it while it exists. `size` (window pixels) may be null: an empty rectangle.
    QuorbelEditor(PluginController* controller, const Steinberg::ViewRect* size);

    // The idle timer's period in milliseconds; a running timer goes on at the new period.
    void setIdleRate(std::int32_t milliseconds);

    // IPlugView
    // kResultTrue for "HWND", kInvalidArgument for every other type.
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    // Opens the frame in `parent` when the (virtual) platform answer accepts `type`, reports
    // its size to the host and starts the idle timer. kResultFalse when the type is refused
    // or the frame could not be opened (nothing is then held).
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    // Stops the idle timer and closes the frame. Harmless when nothing is attached.
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    // Resizes an open frame and stores the rectangle. kInvalidArgument for a null rectangle.
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    // Holds `frame` (may be null) with a reference, releasing the one held before.
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;

    // VSTGUIEditorInterface
    // Always the linear knob mode, whatever the host set on the controller.
    int32_t getKnobMode() const override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;

    // CBaseObject: idle timer ticks call the frame's idle routine.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender,
                                  VSTGUI::IdStringPtr message) override;
    void remember() override { addRef(); }
    void forget() override { release(); }
    int32_t getNbReference() const override;

    Steinberg::IPlugFrame* getPlugFrame() const { return plugFrame; }
    PluginController* getController() const { return controller; }
    bool isIdleTimerRunning() const;

    OBJ_METHODS(QuorbelEditor, CPluginView)

protected:
    ~QuorbelEditor() override;

    // Creates a frame, builds its content and opens it inside the host window `parent`.
    // True on success; on failure no frame is left open.
    virtual bool open(void* parent, const VSTGUI::PlatformType& platformType) = 0;
    // Closes the frame and drops it.
    virtual void close() = 0;

private:
    void forwardGesture(int32_t index, bool begin);
    Steinberg::tresult dispatchKey(bool down, Steinberg::char16 key, Steinberg::int16 keyCode,
                                   Steinberg::int16 modifiers);

    PluginController* controller;
    VSTGUI::CVSTGUITimer* timer;
};

} // namespace tovrin
