#include "processor/message_protocol.h"

#include <cstring>
#include <limits>

namespace tovrin::messages {

using namespace Steinberg;
using namespace Steinberg::Vst;

bool write_host_value(IMessage* message, const HostValue& value) {
    if (!message) {
        return false;
    }
    IAttributeList* attributes = message->getAttributes();
    if (!attributes) {
        return false;
    }
    message->setMessageID(host_value_message);
    return attributes->setInt(parameter_attribute, static_cast<int64>(value.id)) == kResultOk &&
           attributes->setFloat(value_attribute, value.value) == kResultOk;
}

std::optional<HostValue> read_host_value(IMessage* message) {
    if (!message) {
        return std::nullopt;
    }
    const FIDString id = message->getMessageID();
    if (!id || std::strcmp(id, host_value_message) != 0) {
        return std::nullopt;
    }
    IAttributeList* attributes = message->getAttributes();
    if (!attributes) {
        return std::nullopt;
    }
    int64 parameter = -1;
    double value = 0.0;
    if (attributes->getInt(parameter_attribute, parameter) != kResultOk ||
        attributes->getFloat(value_attribute, value) != kResultOk || parameter < 0 ||
        parameter > static_cast<int64>(std::numeric_limits<ParamID>::max())) {
        return std::nullopt;
    }
    return HostValue{static_cast<ParamID>(parameter), value};
}

} // namespace tovrin::messages
