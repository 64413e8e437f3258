/*
 * Starts an Xvfb child process and points DISPLAY at it for as long as the object lives. start()
 * forks the server with the write end of a pipe, waits for a display number and a newline to come
 * back through it, then saves the old DISPLAY and sets the new one. The destructor goes by what
 * start() left behind: pid_ decides whether a child is stopped and reaped, name_ whether DISPLAY
 * is put back, so a start() that fails after the fork still has its child collected.
 */
#include "support/XvfbDisplay.h"

#include "support/HangBound.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>


namespace testsupport {

bool XvfbDisplay::installed() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool XvfbDisplay::start(int width, int height) {
    // Xvfb picks a free display number itself and writes it to this pipe once
    // it is ready for clients, which avoids both races and fixed numbers.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    // Only the read end closes on exec; the write end must survive execvp, because its number is
    // handed to -displayfd.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);

    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                     "-nolisten", "tcp", "-noreset"};
    // The pointers lead into the strings of args, which must stay unchanged until execvp.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The server must not outlive a test that dies early (an X error ends the
    // process through exit()), nor hold the test's output pipes open.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come, so a changed parent
        // pid ends the child here.
        if (getppid() != parent) {
            _exit(127);
        }
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With this copy closed, the server's side holds the write end alone, and its death shows as
    // end of file at once.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "Xvfb could not be started";
        return false;
    }

    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    const int hangMs = static_cast<int>(std::chrono::milliseconds(kHangBound).count());
    while (number.find('\n') == std::string::npos) {
        if (poll(&waitFor, 1, hangMs) <= 0) {
            break;
        }
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const std::size_t end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        error_ = "Xvfb did not report a display (not started or not executable)";
        return false;
    }
    // The text before the newline is the number: "99\n" gives ":99".
    name_ = ":" + number.substr(0, end);

    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = old;
    }
    setenv("DISPLAY", name_.c_str(), 1);
    return true;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!name_.empty()) {
        if (hadDisplay_) {
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
}

}  // namespace testsupport
