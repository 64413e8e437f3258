#pragma once

// An exclusive lock every client of one data folder takes on one lock file
// (a flock on "<path>", made 0600 when missing): held from take() until the
// object goes, so a read-modify-write of several stores under it is one step
// for every other process on the folder. Blocks while another holds it.

#include <functional>
#include <string>

class PelkFolderLock {
public:
    PelkFolderLock() = default;
    ~PelkFolderLock();
    PelkFolderLock(const PelkFolderLock&) = delete;
    PelkFolderLock& operator=(const PelkFolderLock&) = delete;

    /// Takes the lock on `path`, waiting while another holds it; false when
    /// the lock file cannot be opened or locked.
    bool take(const std::string& path);

    /// Called (on the waiting thread) each time a take() finds the lock held
    /// by another and starts to wait (tests).
    static void setWaitHookForTests(std::function<void()> hook);

private:
    int m_fd = -1;
};
