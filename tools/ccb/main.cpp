// ccbtool: compiles the readable JSON form of a UI document into a ".ccbi"
// file and dumps a ".ccbi" file back to that form.
//   ccbtool compile <layout.json> <layout.ccbi> [<layout.json> <layout.ccbi> ...]
//   ccbtool dump <layout.ccbi> [layout.json]     (standard output without a second name)
// Exit status 0 on success, 1 on any error (one line on standard error naming
// the file and the cause), 2 on a usage error. Compiling several pairs in one
// run (the build compiles a few hundred layouts) compiles every pair, reports
// each failed one and exits 1 if any failed. A file output is written to a
// temporary file beside it and renamed over it, so a failed run leaves an
// existing output untouched.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "CCBDocument.h"
#include "CCBJson.h"

namespace {

/// Inputs larger than this are refused (documents are kilobytes; this bounds
/// what reading a device or a huge file can cost).
constexpr std::size_t kMaxInputBytes = 16u << 20;

int usage() {
    std::fputs("usage: ccbtool compile <layout.json> <layout.ccbi> [<layout.json> <layout.ccbi> ...]\n"
               "       ccbtool dump <layout.ccbi> [layout.json]\n",
               stderr);
    return 2;
}

int failure(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "ccbtool: %s: %s\n", path.c_str(), what.c_str());
    return 1;
}

/// Reads at most kMaxInputBytes of a file that is not a folder.
bool readInput(const char* path, std::string& out, std::string& error) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "is a folder, not a file";
        return false;
    }
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > kMaxInputBytes) {
            error = "larger than " + std::to_string(kMaxInputBytes) + " bytes; not a UI document";
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size, std::string& error) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write: ") + std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/// Straight into an existing file that is not a regular one (a device, a
/// pipe): there is nothing to replace.
bool writeSpecial(const char* path, const void* data, std::size_t size, std::string& error) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open for writing: ") + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data, size, error);
    if (::close(fd) != 0 && ok) {
        error = std::string("cannot write: ") + std::strerror(errno);
        ok = false;
    }
    return ok;
}

/// Writes the bytes to a temporary file in the output's folder and renames it
/// over the output; on any failure the temporary file is removed and an
/// existing output is left as it was.
bool writeOutput(const char* path, const void* data, std::size_t size, std::string& error) {
    struct stat info {};
    const bool exists = ::stat(path, &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) return writeSpecial(path, data, size, error);

    const std::string target(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
        return false;
    }
    temp = name.data();
    // mkstemp makes the file private; give it the mode a new or the old output would have.
    mode_t mode = 0;
    if (exists) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = true;
    if (::fchmod(fd, mode) != 0) {
        error = std::string("cannot set the mode: ") + std::strerror(errno);
        ok = false;
    }
    ok = ok && writeAll(fd, data, size, error);
    if (ok && ::fsync(fd) != 0) {
        error = std::string("cannot write: ") + std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::string("cannot write: ") + std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path) != 0) {
        error = std::string("cannot replace it: ") + std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

int compile(const char* jsonPath, const char* ccbiPath) {
    std::string text, error;
    if (!readInput(jsonPath, text, error)) return failure(jsonPath, error);
    ccb::Document document;
    if (!ccb::compileJson(text, document, &error)) return failure(jsonPath, error);
    const std::vector<uint8_t> bytes = ccb::encode(document);
    if (!writeOutput(ccbiPath, bytes.data(), bytes.size(), error)) return failure(ccbiPath, error);
    return 0;
}

int dump(const char* ccbiPath, const char* jsonPath) {
    std::string bytes, error;
    if (!readInput(ccbiPath, bytes, error)) return failure(ccbiPath, error);
    ccb::Document document;
    if (!ccb::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), document, &error))
        return failure(ccbiPath, error);
    const std::string text = ccb::documentToJson(document);
    if (jsonPath == nullptr) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            return failure("standard output", std::string("cannot write: ") + std::strerror(errno));
        return 0;
    }
    if (!writeOutput(jsonPath, text.data(), text.size(), error)) return failure(jsonPath, error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 4 && argc % 2 == 0 && std::strcmp(argv[1], "compile") == 0) {
            int status = 0;
            for (int i = 2; i < argc; i += 2) {
                if (compile(argv[i], argv[i + 1]) != 0) status = 1;
            }
            return status;
        }
        if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "dump") == 0)
            return dump(argv[2], argc == 4 ? argv[3] : nullptr);
        return usage();
    } catch (const std::exception& e) {
        // Only allocation failures are expected here; nothing escapes as an abort.
        std::fprintf(stderr, "ccbtool: %s\n", e.what());
        return 1;
    }
}
