// A general VST 3 class factory: the vendor's description plus a list of classes, each with
// its description and a function that creates an instance. Reference counted; the last
// release destroys it and clears the slot that named it, so that the module builds a new one
// on the next request. Host main thread.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace tovrin {

class PluginFactory : public Steinberg::IPluginFactory3 {
public:
    // Creates an object and returns one of its interfaces with the one reference that the
    // construction gives; null when it cannot. `context` is the host's, unused so far.
    using CreateFunction = Steinberg::FUnknown* (*)(void* context);

    // Starts with one reference. `self` (may be null) is set to null on destruction.
    PluginFactory(const Steinberg::PFactoryInfo& info, PluginFactory** self);

    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    // Appends a class; classes are reported in registration order.
    void registerClass(const Steinberg::PClassInfo2& info, CreateFunction create);

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginFactory
    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index,
                                               Steinberg::PClassInfo* info) override;
    // Creates the class `cid` and answers its interface `iid` in `obj`: kNoInterface (obj
    // null) when the object lacks it, kResultFalse for an unknown class or a failed creation.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid,
                                                 void** obj) override;

    // IPluginFactory2
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index,
                                                Steinberg::PClassInfo2* info) override;

    // IPluginFactory3
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index,
                                                      Steinberg::PClassInfoW* info) override;
    // The factory needs nothing from the host.
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
    struct ClassEntry {
        Steinberg::PClassInfo2 info;
        CreateFunction create;
    };

    virtual ~PluginFactory();
    const ClassEntry* entryAt(Steinberg::int32 index) const;

    std::atomic<Steinberg::uint32> references{1};
    Steinberg::PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
    PluginFactory** self;
};

} // namespace tovrin
