// A host's component handler that records what the controller tells it, as text lines. It
// offers IComponentHandler2 only when asked to. A stack object: reference counts are
// tracked for inspection but never delete it.
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>
#include <vector>

namespace tovrin::testing {

// Each host callback appends one text line to calls and returns kResultOk; requestOpenEditor is
// neither recorded nor supported.
class RecordingHandler : public Steinberg::Vst::IComponentHandler,
                         public Steinberg::Vst::IComponentHandler2 {
public:
    // With false, queryInterface refuses IComponentHandler2, which is how a test stops the
    // controller from marking its state dirty.
    explicit RecordingHandler(bool offersSecond = true) : offersSecond(offersSecond) {}

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override {
        return record("begin " + std::to_string(id));
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override {
        // std::to_string prints a double with six decimals, so 0.25 is recorded as "perform 1
        // 0.250000".
        return record("perform " + std::to_string(id) + " " + std::to_string(value));
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override {
        return record("end " + std::to_string(id));
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override {
        return record("restart " + std::to_string(flags));
    }
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override {
        // TBool prints as a number, so setDirty(true) is recorded as "dirty 1".
        return record("dirty " + std::to_string(state));
    }
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return record("group start"); }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return record("group end"); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
        using Steinberg::FUnknownPrivate::iidEqual;
        // FUnknown and IComponentHandler share the first base. The second interface is handed out
        // only when offered, and every success adds a reference.
        if (iidEqual(iid, Steinberg::FUnknown::iid) ||
            iidEqual(iid, Steinberg::Vst::IComponentHandler::iid)) {
            *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
        } else if (offersSecond && iidEqual(iid, Steinberg::Vst::IComponentHandler2::iid)) {
            *obj = static_cast<Steinberg::Vst::IComponentHandler2*>(this);
        } else {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        addRef();
        return Steinberg::kResultOk;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    // These only count, so the controller's acquire and release can be checked on a stack object.
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    std::vector<std::string> calls;
    // Starts at 1 for the owner; a test expects it back at 1 after the controller lets go.
    Steinberg::uint32 references = 1;

private:
    Steinberg::tresult record(std::string call) {
        calls.push_back(std::move(call));
        return Steinberg::kResultOk;
    }

    bool offersSecond;
};

} // namespace tovrin::testing
