#pragma once
// A full disk, part way through a write: runs a piece of code in a child process
// whose files cannot grow past a given size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace testsupport {

// Runs body in a forked child in which no file grows past limit bytes; a write
// beyond it fails (EFBIG) instead of killing the child. True when body returned
// true there.
inline bool RunWithFileSizeLimit(rlim_t limit, const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
