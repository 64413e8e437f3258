// Command-line encoder and decoder of the ".xb" twins of XML data files, with
// the client's own scrambler, so shipped twins and the client always agree.
//
// The whole input is read first (a regular, non-empty file of at most
// kMaxInputBytes); the output is written to a new file beside it and renamed
// over it, which only a regular file or nothing may be (an existing file
// keeps its mode). Any failure exits non-zero with a message and leaves a file
// already at the output path as it was, also when input and output are the
// same file.

#include "Common/QD_Aescypt.h"
#include "platform/linux/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// Largest input taken, in bytes: far above any data table.
constexpr std::size_t kMaxInputBytes = 64u * 1024 * 1024;

int usage()
{
    std::fputs("usage: xbtool encode <plain.xml> <twin.xb>\n"
               "       xbtool decode <twin.xb> <plain.xml>\n",
               stderr);
    return 2;
}

bool fail(const char* what, const char* path, int error = 0)
{
    if (error != 0)
        std::fprintf(stderr, "xbtool: %s %s: %s\n", what, path, std::strerror(error));
    else
        std::fprintf(stderr, "xbtool: %s %s\n", what, path);
    return false;
}

// Reads the whole file at `path` into `bytes`. Only a regular file with at
// least one byte and at most kMaxInputBytes is taken; a FIFO or device is
// refused without waiting on it (the open does not block).
bool readInput(const char* path, std::vector<unsigned char>& bytes)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail("cannot open", path, errno);
    struct stat info {};
    bool ok = true;
    if (::fstat(fd, &info) != 0)
        ok = fail("cannot read", path, errno);
    else if (!S_ISREG(info.st_mode))
        ok = fail("is not a regular file:", path);
    else if (info.st_size <= 0)
        ok = fail("is empty:", path);
    else if (static_cast<unsigned long long>(info.st_size) > kMaxInputBytes)
        ok = fail("is larger than 64 MiB:", path);
    if (ok) {
        // Read to the end, not to the size seen above: the file may change
        // under us, and a short or overlong read must not pass unnoticed.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            if (got == bytes.size()) {
                ok = fail("grew while it was read:", path);
                break;
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = fail("cannot read", path, errno);
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (ok && got == 0)
            ok = fail("is empty:", path);
    }
    ::close(fd);
    return ok;
}

// Writes `bytes` to a new file beside `path` and renames it over `path`; only
// a regular file or nothing may be there, and an existing file keeps its mode.
bool writeOutput(const char* path, const std::vector<unsigned char>& bytes)
{
    std::string error;
    if (engine::platform::replaceFile(path, bytes.data(), bytes.size(), error))
        return true;
    std::fprintf(stderr, "xbtool: %s %s\n", path, error.c_str());
    return false;
}

int encode(const char* plainPath, const char* twinPath)
{
    std::vector<unsigned char> bytes;
    if (!readInput(plainPath, bytes))
        return 1;
    for (unsigned char& byte : bytes)
        byte = QD_Aescypt::encodeByte(byte);
    bytes.push_back(QD_Aescypt::encodeByte(0xFF));  // the terminator
    return writeOutput(twinPath, bytes) ? 0 : 1;
}

int decode(const char* twinPath, const char* plainPath)
{
    std::vector<unsigned char> bytes;
    if (!readInput(twinPath, bytes))
        return 1;
    const std::size_t decoded = QD_Aescypt::decodeBuffer(bytes.data(), bytes.size(), bytes.data());
    if (decoded == bytes.size())
        std::fprintf(stderr, "xbtool: warning: %s has no terminator\n", twinPath);
    bytes.resize(decoded);
    return writeOutput(plainPath, bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    if (std::strcmp(argv[1], "encode") == 0)
        return encode(argv[2], argv[3]);
    if (std::strcmp(argv[1], "decode") == 0)
        return decode(argv[2], argv[3]);
    return usage();
}
