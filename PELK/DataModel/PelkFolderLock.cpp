/*
 * Holds an flock through one descriptor, which take() opens and the destructor closes.
 */
#include "DataModel/PelkFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

std::function<void()>& waitHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

PelkFolderLock::~PelkFolderLock()
{
    if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
}

void PelkFolderLock::setWaitHookForTests(std::function<void()> hook) { waitHook() = std::move(hook); }

bool PelkFolderLock::take(const std::string& path)
{
    // An object already holding a lock answers true without looking at the path.
    if (m_fd >= 0) return true;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) return false;
    // Tried without blocking first, so the hook runs only when there is a real wait.
    int locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EWOULDBLOCK) {
        if (waitHook()) waitHook()();
        // A signal can interrupt the blocking call with EINTR, so it is repeated.
        do locked = ::flock(m_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    if (locked == 0) return true;
    ::close(m_fd);
    m_fd = -1;
    return false;
}
