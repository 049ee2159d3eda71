// The width of the vectors the block loops (block_loops.h) run on: four lanes of doubles (AVX)
// where the processor and the operating system support them, otherwise two (SSE2). Results are
// the same at either width; only the speed differs.
//
// Contract: any thread; never allocates, locks or waits. Detected on first use.
#pragma once

namespace fxops {

// 2 or 4.
int block_lane_width();

// For tests: runs the block loops on `width` lanes (2 or 4) from now on. Returns false, and
// changes nothing, when this machine cannot run them.
bool set_block_lane_width(int width);

} // namespace fxops
