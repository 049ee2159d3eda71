// The base of the toolkit's objects: single-threaded reference counting plus a simple
// message protocol (notify). Message ids are compared by pointer, never by text.
#pragma once

#include "toolkit/ireference.h"

namespace VSTGUI {

using IdStringPtr = const char*;

enum CMessageResult {
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

class CBaseObject : public NonAtomicReferenceCounted {
public:
    CBaseObject() = default;

    // Receives `message` from `sender`; answers kMessageNotified when it handled it.
    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) {
        return kMessageUnknown;
    }
    // A copy of the object, or null when the class cannot copy itself.
    virtual CBaseObject* newCopy() const { return nullptr; }

protected:
    ~CBaseObject() override = default;
};

} // namespace VSTGUI
