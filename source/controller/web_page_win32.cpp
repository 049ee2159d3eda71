#include "controller/web_page.h"

#include <windows.h>

#include <shellapi.h>

namespace tovrin {

void openWebPage(const char* url) {
    if (!url) {
        return;
    }
    // The shell's own "open" verb: no command processor, no quoting.
    ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace tovrin
