/*
 * Implements the edit controller. The constructor fills the parameter list and the text converters
 * by running describe, then sizes the values to match them. Values change along three paths: the
 * component state, the host's setParamNormalized, and the user's edits from an editor or the menu.
 * Each path stores the clamped value in paramValues and pushes it to every open editor through the
 * head updater. The controller's own state holds only the editor size, which getState writes and
 * setState reads. Copied settings live in one vector that every controller in the process shares.
 */
#include "controller/plugin_controller.h"

#include "base/source/fstreamer.h"
#include "controller/maker.h"
#include "editor/plugin_editor.h"
#include "fx/describe.h"
#include "fx/fxops.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "processor/message_protocol.h"
#include "processor/parameter_state.h"
#include "text/utf16_text.h"
#include "tovrin_version.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tovrin {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// This is the only version setState takes a size from. A state with any other version byte is read
// through, but its size is ignored.
constexpr uint8 controller_state_version = 1;

// Settings copied in any editor of this process, for pasting in any other: normalized values
// in ID order; empty until something is copied.
std::vector<double>& copiedSettings() {
    // A function-local static: one vector for the whole process, made on first use, so every
    // instance's copy and paste meets the same settings.
    static std::vector<double> settings;
    return settings;
}

} // namespace

PluginController::PluginController(WebPageOpener openPage) : openPage(openPage) {
    // These describe runs only fill paramList and textConverter; the target does nothing with what
    // it is given.
    fxops::nothing target;
    describe(paramList, target);
    describe(textConverter, target);
    // This must come after both describe runs, because it sizes the values and the gesture counts
    // from paramList.
    sizeToParameterList();
}

tresult PLUGIN_API PluginController::initialize(FUnknown* context) {
    return ComponentBase::initialize(context);
}

tresult PLUGIN_API PluginController::terminate() {
    return ComponentBase::terminate();
}

tresult PLUGIN_API PluginController::setComponentState(IBStream* state) {
    // If the state cannot be read, the stored values are left untouched and the host gets
    // kResultFalse.
    if (!read_parameter_state(state, paramValues)) {
        return kResultFalse;
    }
    // Every parameter is pushed to every open editor, since a loaded state may change all of them.
    for (std::size_t id = 0; id < paramValues.size(); ++id) {
        headUpdater.refreshAll(id);
    }
    return kResultOk;
}

tresult PLUGIN_API PluginController::setState(IBStream* state) {
    if (!state) {
        return kResultFalse;
    }
    // The empty state is what getState writes when no size was saved: nothing to restore.
    uint8 version = 0;
    int32 bytesRead = 0;
    // A raw one-byte read, so that a stream that is empty from the start can be told apart from
    // one cut short: 0 bytes read is the empty state and returns kResultOk.
    state->read(&version, 1, &bytesRead);
    if (bytesRead == 0) {
        return kResultOk;
    }
    if (bytesRead != 1) {
        return kResultFalse;
    }
    IBStreamer in(state, kLittleEndian);
    int32 width = 0;
    int32 height = 0;
    if (!in.readInt32(width) || !in.readInt32(height)) {
        return kResultFalse;
    }
    // Width and height are read whatever the version, so a state of another version is consumed
    // whole but leaves the saved size as it was. For example, the bytes 01, then 800 and 500
    // little-endian, give savedWidth 800 and savedHeight 500.
    if (version == controller_state_version) {
        savedWidth = width;
        savedHeight = height;
    }
    return kResultOk;
}

tresult PLUGIN_API PluginController::getState(IBStream* state) {
    if (!state) {
        return kResultFalse;
    }
    // Nothing is written until a positive size is stored; the result is the empty state that
    // setState accepts.
    if (savedWidth > 0 && savedHeight > 0) {
        IBStreamer out(state, kLittleEndian);
        out.writeInt8u(controller_state_version);
        out.writeInt32(savedWidth);
        out.writeInt32(savedHeight);
    }
    return kResultOk;
}

// IDs run from 0 to count − 1, so the host's parameter index is also the parameter ID.
int32 PLUGIN_API PluginController::getParameterCount() {
    return static_cast<int32>(paramValues.size());
}

tresult PLUGIN_API PluginController::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
    // parameterIndex also turns away negative indices: −1 gives nothing, and the call returns
    // kResultFalse.
    const auto id = parameterIndex(paramIndex, paramList.size());
    if (!id) {
        return kResultFalse;
    }
    const fxparams::ParamEntry& entry = paramList[*id];
    info.id = static_cast<ParamID>(*id);
    // Each conversion is caught so that no exception reaches the host through the interface. A
    // text too long for 128 units makes the call fail.
    try {
        if (!toUtf16(entry.name, info.title, 128) ||
            !toUtf16(entry.short_name, info.shortTitle, 128) ||
            !toUtf16(entry.units, info.units, 128)) {
            return kResultFalse;
        }
    } catch (const std::exception&) {
        return kResultFalse;
    }
    // Every parameter other than bypass is continuous, with stepCount 0.
    info.stepCount = 0;
    info.defaultNormalizedValue = entry.default_normalized;
    info.unitId = kRootUnitId;
    info.flags = ParameterInfo::kCanAutomate;
    // ID 0 is the bypass parameter: a switch, flagged for the host.
    if (*id == 0) {
        info.stepCount = 1;
        info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    }
    return kResultOk;
}

tresult PLUGIN_API PluginController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                           String128 string) {
    // ParamID is unsigned, so this one bound check covers every bad ID. A null buffer is refused.
    if (id >= textConverter.to_text.size() || !string) {
        return kResultFalse;
    }
    try {
        return toUtf16(textConverter.to_text[id](valueNormalized), string, 128) ? kResultOk
                                                                                : kResultFalse;
    } catch (const std::exception&) {
        return kResultFalse;
    }
}

tresult PLUGIN_API PluginController::getParamValueByString(ParamID id, TChar* string,
                                                           ParamValue& valueNormalized) {
    if (id >= textConverter.from_text.size()) {
        return kResultFalse;
    }
    try {
        // Hosts pass their 128-unit strings; nothing beyond that is read.
        const auto text = fromUtf16(string, 128);
        if (!text) {
            return kResultFalse;
        }
        // from_text gives nothing when it cannot read the text, and valueNormalized is then left
        // untouched.
        const auto value = textConverter.from_text[id](*text);
        if (!value) {
            return kResultFalse;
        }
        valueNormalized = *value;
        return kResultOk;
    } catch (const std::exception&) {
        return kResultFalse;
    }
}

// Plain and normalized values are the same number here, only clamped to 0 … 1. The ID plays no
// part.
ParamValue PLUGIN_API PluginController::normalizedParamToPlain(ParamID /*id*/,
                                                               ParamValue valueNormalized) {
    return fxparams::clamp(valueNormalized, 0.0, 1.0);
}

ParamValue PLUGIN_API PluginController::plainParamToNormalized(ParamID /*id*/,
                                                               ParamValue plainValue) {
    return fxparams::clamp(plainValue, 0.0, 1.0);
}

// An ID out of range reads as 0 rather than failing.
ParamValue PLUGIN_API PluginController::getParamNormalized(ParamID id) {
    return id < paramValues.size() ? paramValues[id] : 0.0;
}

tresult PLUGIN_API PluginController::setParamNormalized(ParamID id, ParamValue value) {
    // Not-a-number is refused: it has no place in 0 … 1.
    if (id >= paramValues.size() || value != value) {
        return kResultFalse;
    }
    // The value is stored clamped, so 1.2 becomes 1.0. That clamped value is what the editors and
    // the processor's message carry.
    paramValues[id] = fxparams::clamp(value, 0.0, 1.0);
    headUpdater.refreshAll(id);
    // Nothing is sent when the host cannot create a message or nothing is connected.
    if (IPtr<IMessage> message = owned(allocateMessage())) {
        if (messages::write_host_value(message, {id, paramValues[id]})) {
            sendMessage(message);
        }
    }
    return kResultOk;
}

tresult PLUGIN_API PluginController::notify(IMessage* message) {
    // read_sample_rate gives nothing for any other message, which then goes to the base class.
    if (const std::optional<double> rate = messages::read_sample_rate(message)) {
        processorSampleRate = *rate;
        return kResultOk;
    }
    return ComponentBase::notify(message);
}

tresult PLUGIN_API PluginController::setComponentHandler(IComponentHandler* newHandler) {
    // Setting the same handler again changes nothing, and componentHandler2 is not queried again.
    if (newHandler == componentHandler) {
        return kResultOk;
    }
    componentHandler = newHandler;
    // handler is EditHelper's copy, which the editors' gestures go through. It is kept equal to
    // componentHandler.
    if (handler != newHandler) {
        handler = newHandler;
    }
    // Cleared first, so that a null handler, or one without IComponentHandler2, leaves no earlier
    // one behind. Group edits and setDirty are then skipped.
    componentHandler2 = nullptr;
    if (newHandler) {
        IComponentHandler2* second = nullptr;
        if (newHandler->queryInterface(IComponentHandler2::iid,
                                       reinterpret_cast<void**>(&second)) == kResultOk &&
            second) {
            // queryInterface has added the reference that the pointer keeps.
            componentHandler2 = IPtr<IComponentHandler2>(second, false);
        }
    }
    return kResultOk;
}

IPlugView* PLUGIN_API PluginController::createView(FIDString name) {
    if (!name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    // The editor links its updater in right after the head and opens at the saved size or at the
    // default.
    return new PluginEditor(this, getHeadUpdater(), editorSize());
}

// A size with either side 0 or negative counts as no size saved.
VSTGUI::CPoint PluginController::editorSize() const {
    if (savedWidth > 0 && savedHeight > 0)
        return VSTGUI::CPoint(savedWidth, savedHeight);
    return VSTGUI::CPoint(PluginEditor::defaultWidth, PluginEditor::defaultHeight);
}

// Paste is enabled only when the copied vector holds one value per parameter. With a nonzero
// parameter count, this rules out the empty vector before the first copy.
std::vector<MenuEntry> PluginController::menuEntries() const {
    return {
        {MenuAction::resetToDefaults, "Reset to defaults"},
        {MenuAction::copySettings, "Copy settings"},
        {MenuAction::pasteSettings, "Paste settings",
         copiedSettings().size() == paramValues.size()},
        {MenuAction::about, std::string("About Tovrin ") + product_version},
    };
}

void PluginController::runMenuAction(MenuAction action) {
    std::vector<std::pair<ParamID, double>> values;
    switch (action) {
    // Every parameter is listed here, but editValues leaves out those already at their default, so
    // resetting an untouched plug-in sends the host nothing.
    case MenuAction::resetToDefaults:
        for (std::size_t id = 0; id < paramList.size(); ++id)
            values.emplace_back(static_cast<ParamID>(id), paramList[id].default_normalized);
        editValues(values);
        break;
    case MenuAction::copySettings:
        // Takes the controller's current values, which follow the processor through
        // setParamNormalized and the component state.
        copiedSettings() = paramValues;
        break;
    case MenuAction::pasteSettings:
        // Checked again here because runMenuAction does not look at the entry's enabled flag.
        if (copiedSettings().size() != paramValues.size())
            break;
        for (std::size_t id = 0; id < paramValues.size(); ++id)
            values.emplace_back(static_cast<ParamID>(id), copiedSettings()[id]);
        editValues(values);
        break;
    // Opens the maker's page, as Help and the host's About box do.
    case MenuAction::about:
        showMakerPage(false);
        break;
    }
}

void PluginController::editValues(const std::vector<std::pair<ParamID, double>>& values) {
    std::vector<std::pair<ParamID, double>> changes;
    for (const auto& [id, value] : values) {
        // value != value holds only for NaN, which is left out.
        if (id >= paramValues.size() || value != value)
            continue;
        const double clamped = fxparams::clamp(value, 0.0, 1.0);
        // Only values that really change reach the host: pasting settings equal to the current
        // ones sends no edit at all.
        if (clamped != paramValues[id])
            changes.emplace_back(id, clamped);
    }
    // A single change needs no group. A reset that moves two parameters sends startGroupEdit, then
    // two beginEdit/performEdit/endEdit triples, then finishGroupEdit.
    const bool grouped = changes.size() > 1 && componentHandler2;
    if (grouped)
        componentHandler2->startGroupEdit();
    for (const auto& [id, value] : changes) {
        if (handler) {
            handler->beginEdit(id);
            handler->performEdit(id, value);
            handler->endEdit(id);
        }
        // The value is stored and pushed to the editors even with no handler, so the editors show
        // the change either way.
        paramValues[id] = value;
        headUpdater.refreshAll(id);
    }
    if (grouped)
        componentHandler2->finishGroupEdit();
}

// Every knob mode is accepted and ignored.
tresult PLUGIN_API PluginController::setKnobMode(KnobMode /*mode*/) {
    return kResultOk;
}

tresult PLUGIN_API PluginController::openHelp(TBool onlyCheck) {
    return showMakerPage(onlyCheck);
}

tresult PLUGIN_API PluginController::openAboutBox(TBool onlyCheck) {
    return showMakerPage(onlyCheck);
}

// With onlyCheck set, the call only reports that the page is offered. If openPage is null, nothing
// opens.
tresult PluginController::showMakerPage(TBool onlyCheck) {
    if (!onlyCheck && openPage) {
        openPage(maker_url);
    }
    return kResultOk;
}

// Unlike saveSize, this never marks the state dirty.
void PluginController::saveOpeningSize(std::int32_t width, std::int32_t height) {
    savedWidth = width;
    savedHeight = height;
}

// Each ratio is a window side over the matching design side, and the smaller one bounds the panel.
// A window twice the design width and three times the design height gives scale 2.
double PluginController::panelScale(const VSTGUI::CPoint& size) {
    return std::min(size.x / PluginEditor::designWidth, size.y / PluginEditor::designHeight);
}

void PluginController::saveSize(std::int32_t width, std::int32_t height) {
    // Computed before the saved size is overwritten, since editorSize reads it. With no size
    // saved, the old scale is that of the default size.
    const bool changed = panelScale(editorSize()) != panelScale(VSTGUI::CPoint(width, height));
    savedWidth = width;
    savedHeight = height;
    // Only a change of scale marks the state dirty; a wider band at the same scale leaves it
    // clean.
    if (changed && componentHandler2) {
        componentHandler2->setDirty(true);
    }
}

} // namespace tovrin
