// Counts every call of the global allocation and deallocation functions in a test executable
// that links the `tovrin_allocation_counter` object library (which replaces them).
#pragma once

namespace tovrin::testing {

long allocation_count();
long free_count();

} // namespace tovrin::testing
