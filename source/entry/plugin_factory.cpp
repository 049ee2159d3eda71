/*
 * Implements the factory's interfaces over a vector of class entries. The host queries an
 * interface, lists entries by index through entryAt, and asks createInstance for an object by
 * class ID. The last release deletes the factory, whose destructor clears the caller's slot if it
 * still names this factory. Descriptions are stored as PClassInfo2 and narrowed or converted to
 * UTF-16 on request.
 */
#include "entry/plugin_factory.h"

#include "text/utf16_text.h"

#include <cstring>
#include <exception>
#include <string>

namespace tovrin {

using namespace Steinberg;

namespace {

// A fixed-size text field up to its terminator or its end.
template <std::size_t Size> std::string fieldText(const char8 (&field)[Size]) {
    // Stops at the first zero or at Size, so a field that fills its array without a terminator
    // still yields Size characters.
    std::size_t length = 0;
    while (length < Size && field[length] != 0) {
        ++length;
    }
    return std::string(field, length);
}

} // namespace

PluginFactory::PluginFactory(const PFactoryInfo& info, PluginFactory** self)
    : factoryInfo(info), self(self) {}

PluginFactory::~PluginFactory() {
    // Clears the slot only while it still points here, so a slot that already names a newer
    // factory is left alone.
    if (self && *self == this) {
        *self = nullptr;
    }
}

void PluginFactory::registerClass(const PClassInfo2& info, CreateFunction create) {
    classes.push_back({info, create});
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID iid, void** obj) {
    if (!obj) {
        return kInvalidArgument;
    }
    if (FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        // Every accepted interface ID yields the same IPluginFactory3 pointer, which also serves
        // as each base, and counts a reference for the caller.
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef() {
    return ++references;
}

uint32 PLUGIN_API PluginFactory::release() {
    // Uses the value from the atomic decrement rather than reading references again, since the
    // object may already be deleted.
    const uint32 left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info) {
    if (!info) {
        return kInvalidArgument;
    }
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses() {
    return static_cast<int32>(classes.size());
}

const PluginFactory::ClassEntry* PluginFactory::entryAt(int32 index) const {
    // Negative or past-the-end indices give null, which the callers turn into kInvalidArgument.
    if (index < 0 || static_cast<std::size_t>(index) >= classes.size()) {
        return nullptr;
    }
    return &classes[static_cast<std::size_t>(index)];
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry) {
        return kInvalidArgument;
    }
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category,
                       entry->info.name);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry) {
        return kInvalidArgument;
    }
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry) {
        return kInvalidArgument;
    }
    const PClassInfo2& from = entry->info;
    PClassInfoW wide;
    // Fields without text are copied as they are; the four text fields are converted to UTF-16
    // below.
    std::memcpy(wide.cid, from.cid, sizeof(TUID));
    wide.cardinality = from.cardinality;
    std::memcpy(wide.category, from.category, sizeof(wide.category));
    wide.classFlags = from.classFlags;
    std::memcpy(wide.subCategories, from.subCategories, sizeof(wide.subCategories));
    try {
        // A field that does not convert answers kResultFalse and leaves the caller's info
        // untouched, since it is assigned only after all four succeed.
        if (!toUtf16(fieldText(from.name), wide.name, PClassInfo::kNameSize) ||
            !toUtf16(fieldText(from.vendor), wide.vendor, PClassInfoW::kVendorSize) ||
            !toUtf16(fieldText(from.version), wide.version, PClassInfoW::kVersionSize) ||
            !toUtf16(fieldText(from.sdkVersion), wide.sdkVersion, PClassInfoW::kVersionSize)) {
            return kResultFalse;
        }
    } catch (const std::exception&) {
        return kOutOfMemory;
    }
    *info = wide;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (!obj) {
        return kInvalidArgument;
    }
    *obj = nullptr;
    // obj is already cleared here, so each failure from now on leaves it null.
    if (!cid || !iid) {
        return kInvalidArgument;
    }
    for (const ClassEntry& entry : classes) {
        if (!FUnknownPrivate::iidEqual(entry.info.cid, cid)) {
            continue;
        }
        FUnknown* instance = nullptr;
        try {
            instance = entry.create(nullptr);
        } catch (const std::exception&) {
            return kOutOfMemory;
        }
        if (!instance) {
            return kResultFalse;
        }
        // On success queryInterface takes its own reference for the caller, so releasing the
        // construction's reference leaves the caller's.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    // No registered class has this ID.
    return kResultFalse;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown* /*context*/) {
    return kNotImplemented;
}

} // namespace tovrin
