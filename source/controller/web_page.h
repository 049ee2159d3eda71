// Shows a web page in the user's browser without waiting for it. The address is a constant
// of the product: it never reaches a shell. Main (user-interface) thread.
#pragma once

namespace tovrin {

// Starts the platform's opener for `url`; failures are silent.
void openWebPage(const char* url);

// What the controller calls to open a page; tests pass one that only records.
using WebPageOpener = void (*)(const char* url);

} // namespace tovrin
