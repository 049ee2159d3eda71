// Who makes the plug-in: the texts the factory reports to hosts and the page that Help and
// About open. Constants of the product, never outside input.
#pragma once

namespace tovrin {

inline constexpr const char* maker_name = "Quorbel";
inline constexpr const char* maker_url = "https://quorbel.example/";
inline constexpr const char* maker_email = "mailto:support@quorbel.example";

} // namespace tovrin
