#include "controller/web_page.h"

#include <cerrno>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin {

void openWebPage(const char* url) {
    if (!url) {
        return;
    }
    // A short-lived child starts xdg-open in a grandchild and exits at once, so that the
    // opener is adopted by init and never lingers as a zombie of the host.
    const pid_t child = fork();
    if (child < 0) {
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url, static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace tovrin
