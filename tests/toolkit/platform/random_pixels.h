// Random pictures for tests of code that lays pictures over pixels.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace VSTGUI {

// width x height premultiplied 0xAARRGGBB words, packed, in rows of stretches of one kind each,
// short and long: transparent, opaque, translucent, nearly opaque, filigree (lone pixels of
// any kind between transparent ones) and any word at all.
std::vector<uint32_t> randomStretches(int width, int height, std::mt19937& random);

} // namespace VSTGUI
