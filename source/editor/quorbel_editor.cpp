/*
 * Joins the VST 3 view to a toolkit frame that the subclass opens and closes. A successful attach
 * checks the platform type, refuses a second frame, asks the subclass to open one, makes the
 * frame's size the view's rectangle, asks the host to resize to it and then starts the idle timer;
 * removal stops the timer before the frame closes. Host key and wheel calls become toolkit events
 * sent to the frame, answered kResultTrue only when a view consumed them. Edit gestures reach the
 * controller's component handler through an interface queried and released around each call.
 */
#include "editor/quorbel_editor.h"

#include "controller/plugin_controller.h"
#include "editor/host_key_event.h"
#include "toolkit/cframe.h"
#include "toolkit/cvstguitimer.h"
#include "toolkit/events.h"
#include "toolkit/knobmode.h"

#include <cstring>

namespace tovrin {

using namespace Steinberg;

namespace {
// The idle period until setIdleRate changes it: ten ticks a second.
constexpr uint32_t defaultIdleRateMs = 100;
} // namespace

// The timer notifies this object and is created stopped (last argument), so it ticks only between
// a successful attached and removed.
QuorbelEditor::QuorbelEditor(PluginController* controller, const ViewRect* size)
    : CPluginView(size), controller(controller),
      timer(new VSTGUI::CVSTGUITimer(static_cast<VSTGUI::CBaseObject*>(this), defaultIdleRateMs,
                                     false)) {
    // Balanced by the release in the destructor.
    if (controller)
        controller->addRef();
}

QuorbelEditor::~QuorbelEditor() {
    // Drops the editor's hold on the timer through the toolkit's reference count.
    timer->forget();
    if (plugFrame)
        plugFrame->release();
    if (controller)
        controller->release();
}

void QuorbelEditor::setIdleRate(int32 milliseconds) {
    // Zero and negative periods are ignored, leaving the current period in place.
    if (milliseconds > 0)
        timer->setFireTime(static_cast<uint32_t>(milliseconds));
}

bool QuorbelEditor::isIdleTimerRunning() const {
    return timer->isRunning();
}

int32_t QuorbelEditor::getNbReference() const {
    // The single VST 3 counter, the same one remember and forget change; the const_cast is needed
    // because getRefCount is not const.
    return static_cast<int32_t>(const_cast<QuorbelEditor*>(this)->getRefCount());
}

tresult PLUGIN_API QuorbelEditor::isPlatformTypeSupported(FIDString type) {
    // A null type is refused before strcmp can read it.
    if (type && std::strcmp(type, kPlatformTypeHWND) == 0)
        return kResultTrue;
    return kInvalidArgument;
}

tresult PLUGIN_API QuorbelEditor::attached(void* parent, FIDString type) {
    // Goes through the virtual answer, so a subclass that accepts more types is honoured here.
    if (isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    // A second attach without a removal in between keeps the open frame.
    if (frame)
        return kResultFalse;
    if (!open(parent, VSTGUI::PlatformType::kDefaultNative))
        return kResultFalse;
    // The subclass chose the frame's size in open; its width and height, truncated to whole
    // pixels, become the view's rectangle at origin 0,0.
    const VSTGUI::CRect size = frame->getViewSize();
    rect =
        ViewRect(0, 0, static_cast<int32>(size.getWidth()), static_cast<int32>(size.getHeight()));
    if (plugFrame)
        plugFrame->resizeView(this, &rect);
    // Started only after the frame opened, so ticks arrive with a frame to idle.
    timer->start();
    // The base class is told only when attaching succeeded.
    return CPluginView::attached(parent, type);
}

tresult PLUGIN_API QuorbelEditor::removed() {
    // Stopped before close so no idle tick runs while the frame is being torn down.
    timer->stop();
    close();
    return CPluginView::removed();
}

tresult PLUGIN_API QuorbelEditor::onWheel(float distance) {
    if (!frame)
        return kResultFalse;
    // The wheel acts at the pointer's current place in the frame, vertically only, with the
    // modifiers the frame reports.
    VSTGUI::CPoint where(0, 0);
    frame->getCurrentMouseLocation(where);
    VSTGUI::MouseWheelEvent event;
    event.mousePosition = where;
    event.deltaX = 0;
    event.deltaY = static_cast<double>(distance);
    event.modifiers = frame->getCurrentModifiers();
    frame->dispatchEvent(event);
    // An unconsumed wheel reports kResultFalse, leaving the event to the host.
    return event.consumed ? kResultTrue : kResultFalse;
}

tresult QuorbelEditor::dispatchKey(bool down, char16 key, int16 keyCode, int16 modifiers) {
    // Keys arriving with no frame open are refused so the host handles them.
    if (!frame)
        return kResultFalse;
    VSTGUI::KeyboardEvent event(down ? VSTGUI::EventType::KeyDown : VSTGUI::EventType::KeyUp);
    // Translates the VST 3 character, virtual key code and modifier bits into the toolkit event.
    fillKeyboardEvent(event, key, keyCode, modifiers);
    frame->dispatchEvent(event);
    return event.consumed ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API QuorbelEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers) {
    return dispatchKey(true, key, keyCode, modifiers);
}

tresult PLUGIN_API QuorbelEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers) {
    return dispatchKey(false, key, keyCode, modifiers);
}

tresult PLUGIN_API QuorbelEditor::onSize(ViewRect* newSize) {
    if (!newSize)
        return kInvalidArgument;
    if (frame)
        frame->setSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
    return CPluginView::onSize(newSize);
}

tresult PLUGIN_API QuorbelEditor::setFrame(IPlugFrame* newFrame) {
    // Returning early keeps a frame whose only reference is ours from being released to zero
    // before it is added again.
    if (newFrame == plugFrame)
        return kResultOk;
    if (plugFrame)
        plugFrame->release();
    plugFrame = newFrame;
    if (plugFrame)
        plugFrame->addRef();
    return kResultOk;
}

int32_t QuorbelEditor::getKnobMode() const {
    return VSTGUI::kLinearMode;
}

void QuorbelEditor::forwardGesture(int32_t index, bool begin) {
    if (!controller)
        return;
    // This pointer is not owned here; the queried one below carries its own reference.
    Vst::IComponentHandler* held = controller->getComponentHandler();
    if (!held)
        return;
    Vst::IComponentHandler* handler = nullptr;
    if (held->queryInterface(Vst::IComponentHandler::iid, reinterpret_cast<void**>(&handler)) !=
            kResultOk ||
        !handler)
        return;
    // The control's index is passed on as the parameter ID unchanged.
    if (begin)
        handler->beginEdit(static_cast<Vst::ParamID>(index));
    else
        handler->endEdit(static_cast<Vst::ParamID>(index));
    // Releases the reference queryInterface added.
    handler->release();
}

void QuorbelEditor::beginEdit(int32_t index) {
    forwardGesture(index, true);
}

void QuorbelEditor::endEdit(int32_t index) {
    forwardGesture(index, false);
}

VSTGUI::CMessageResult QuorbelEditor::notify(VSTGUI::CBaseObject* /*sender*/,
                                             VSTGUI::IdStringPtr message) {
    // Any message other than a timer tick is left unanswered.
    if (message != VSTGUI::CVSTGUITimer::kMsgTimer)
        return VSTGUI::kMessageUnknown;
    if (frame)
        frame->idle();
    return VSTGUI::kMessageNotified;
}

} // namespace tovrin
