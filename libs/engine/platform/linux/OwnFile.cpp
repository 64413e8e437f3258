/*
 * Writes a file by filling an exclusively created neighbour and moving it into place, and reads
 * one back under a size bound. The path form of writeOwnFile splits off the folder, opens it and
 * hands the descriptor to writeOwnFileAt, so creation, placement and cleanup of one write act on
 * the same folder even if its path is renamed meanwhile. removeLeftWrites recognises leftovers by
 * the suffix shape that randomSuffix produces, so those two must change together.
 */
#include "platform/linux/OwnFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/linux/detail/FileWriting.h"

namespace engine::platform {

namespace {

using detail::describeFailure;

constexpr std::size_t kSuffixLength = 6;

/// Six random letters and digits.
std::string randomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted, hence the loop. Bytes it
    // could not supply stay zero and become 'a'; uniqueness does not rest on them, since
    // createTemporary opens exclusively and retries on a clash.
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    static_assert(sizeof random == kSuffixLength, "the suffix the left writes are found by");
    std::string suffix(sizeof random, 'a');
    // The divisor is 62, the array size without its terminating null, so the index stays within 0
    // to 61; a byte of 200 gives 200 % 62 = 14, the letter 'o'.
    for (std::size_t i = 0; i < sizeof random; ++i) suffix[i] = kChars[random[i] % (sizeof kChars - 1)];
    return suffix;
}

/// Whether `entry` is named as a new file of `name` is: "<name>." and six
/// letters or digits.
bool namedAsNewFileOf(const std::string& entry, const std::string& name)
{
    // The length is tested first, which keeps the index and the iterator below in range. For the
    // name "save" an entry must have 4 + 1 + 6 = 11 characters, such as "save.aB3xY9".
    if (entry.size() != name.size() + 1 + kSuffixLength || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.')
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(name.size() + 1), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

/// A new file "<name>.XXXXXX" in `folder`, made by this call alone; -1 with
/// errno when none can be made.
int createTemporary(int folder, const std::string& name, mode_t mode, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = name + "." + randomSuffix();
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name clash is worth another suffix; any other error, such as a missing
        // permission, would repeat and is returned at once with its errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Puts `temporary` at `name` without replacing anything there: 0, or errno.
int placeWithoutReplacing(int folder, const std::string& temporary, const std::string& name)
{
    // RENAME_NOREPLACE makes the existence test and the move one step, so of two writers racing
    // for the name one gets EEXIST. A separate check before a plain rename would leave a gap
    // between them.
    if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is not supported here; other errors, EEXIST
    // among them, are the real answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the exclusive rename: a hard link is exclusive too.
    const int linked = ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0 ? 0 : errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    // The link's errno was saved before unlinkat could overwrite it. On success the file lives on
    // under its final name, as only the temporary name was removed.
    return linked;
}

}  // namespace

OwnFileWrite writeOwnFileAt(int folder, const std::string& name, const void* data, std::size_t size, mode_t mode,
                            OwnFilePlacement placement, std::string& error)
{
    // A slash or a dot name would let the openat and rename calls reach outside the given folder
    // or hit a folder itself. A path ending in '/' arrives here with an empty name and is refused
    // too.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        error = "is not a file name";
        errno = EINVAL;
        return OwnFileWrite::Failed;
    }
    std::string temporary;
    const int fd = createTemporary(folder, name, mode, temporary);
    if (fd < 0) {
        // Building the message can change errno, so it is saved first and restored for the caller;
        // the later failure branches do the same.
        const int failure = errno;
        error = describeFailure("cannot create a file next to it", failure);
        errno = failure;
        return OwnFileWrite::Failed;
    }
    // The umask may have taken bits away; the mode is exactly the one asked.
    int failure = 0;
    // fillAndClose closes the descriptor on success and failure alike, so only the temporary name
    // is left to clean up. Its flush comes before the rename, so the final name is not given to
    // bytes still unwritten.
    const bool ok = detail::fillAndClose(fd, mode, data, size, failure);
    if (!ok) {
        ::unlinkat(folder, temporary.c_str(), 0);
        error = describeFailure("cannot write it", failure);
        errno = failure;
        return OwnFileWrite::Failed;
    }
    if (placement == OwnFilePlacement::KeepExisting) {
        const int placed = placeWithoutReplacing(folder, temporary, name);
        ::unlinkat(folder, temporary.c_str(), 0);
        // After a successful move the temporary name is already gone and the unlinkat above simply
        // finds nothing; after a clash it is what discards the new bytes.
        if (placed == 0) return OwnFileWrite::Written;
        if (placed == EEXIST) return OwnFileWrite::KeptExisting;
        error = describeFailure("cannot put it in place", placed);
        errno = placed;
        return OwnFileWrite::Failed;
    }
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        failure = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        error = describeFailure("cannot replace it", failure);
        errno = failure;
        return OwnFileWrite::Failed;
    }
    return OwnFileWrite::Written;
}

OwnFileWrite writeOwnFile(const std::string& path, const void* data, std::size_t size, mode_t mode,
                          OwnFilePlacement placement, std::string& error)
{
    // "a/b/c" splits into "a/b" and "c", "/c" into "/" and "c", and a bare "c" into "." and "c".
    // The root needs its own case because the part before its slash is empty.
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = describeFailure("cannot open its folder", errno);
        return OwnFileWrite::Failed;
    }
    const OwnFileWrite result = writeOwnFileAt(folder, name, data, size, mode, placement, error);
    ::close(folder);
    return result;
}

bool writeOwnFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    std::string error;
    if (writeOwnFile(path, bytes.data(), bytes.size(), mode, OwnFilePlacement::Replace, error) ==
        OwnFileWrite::Written)
        return true;
    CCLog("%s %s", path.c_str(), error.c_str());
    return false;
}

std::size_t removeLeftWrites(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    // On success the stream owns the descriptor, which stays usable for the calls below until
    // closedir; only on failure must it be closed by hand.
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!namedAsNewFileOf(entry->d_name, name)) continue;
        struct stat info {};
        // The name alone is not proof: the entry must also be a regular file of the effective
        // user. AT_SYMLINK_NOFOLLOW examines a link itself, so a link fails the S_ISREG test.
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        if (::unlinkat(folder, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);  // closes `folder` too
    return removed;
}

OwnFileRead readOwnFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    // O_NONBLOCK keeps the open from waiting for a writer when a pipe is at the path; the type
    // check below then refuses it. It does not alter reads of a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int failure = errno;
        // A missing file is an ordinary outcome, so `error` is left untouched.
        if (failure == ENOENT) return OwnFileRead::Missing;
        if (failure == ELOOP) {
            error = "is a link; it is not followed";
            return OwnFileRead::Refused;
        }
        error = describeFailure("cannot be opened", failure);
        return OwnFileRead::Failed;
    }
    struct stat info {};
    OwnFileRead result = OwnFileRead::Read;
    // Examining the open descriptor rather than the path ties the checks to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = describeFailure("cannot be examined", errno);
        result = OwnFileRead::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        result = OwnFileRead::Refused;
    } else if (static_cast<unsigned long long>(info.st_size) > limit) {
        error = "is larger than " + std::to_string(limit) + " bytes";
        result = OwnFileRead::Refused;
    } else {
        // The size may change under us: read one byte past the limit to see.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            // A full buffer means there may be more. With a limit of 15 and a reported size of 10
            // the buffer starts at 11; if the file grows it becomes min(22, 16) = 16, and filling
            // that proves the file is over the limit.
            if (got == bytes.size()) {
                if (bytes.size() > limit) break;
                bytes.resize(std::min(bytes.size() * 2, limit + 1));
            }
            const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = describeFailure("cannot be read", errno);
                result = OwnFileRead::Failed;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (result == OwnFileRead::Read && got > limit) {
            error = "is larger than " + std::to_string(limit) + " bytes";
            result = OwnFileRead::Refused;
        }
    }
    ::close(fd);
    // A refused or failed read may have left partial content, which the caller must not see.
    if (result != OwnFileRead::Read) bytes.clear();
    return result;
}

}  // namespace engine::platform
