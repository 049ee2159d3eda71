// The plug-in's factory: the maker's description and the two classes, the processor
// ("Tovrin") and then its controller ("Tovrin Controller").
#pragma once

#include "entry/plugin_factory.h"

namespace tovrin {

// A new factory with both classes registered, holding one reference; `self` as for
// PluginFactory.
PluginFactory* createPluginFactory(PluginFactory** self);

} // namespace tovrin
