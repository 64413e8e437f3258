// The shared libraries the client and the fight player load: SDL2 (and the
// window system under it) only for a window, libcurl only once a request is
// made, OpenAL and libsndfile only once the sound engine starts, libtiff only
// for a TIFF image. Checked on the built programs: their own list of needed libraries
// and what a running headless client has mapped.

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/HangBound.h"
#include "support/TempDirs.h"

namespace {

using Clock = std::chrono::steady_clock;

/// `count` records of type T at `offset` of the file; empty when they cannot be read.
template <typename T>
std::vector<T> readRecords(std::ifstream& file, std::uint64_t offset, std::size_t count) {
    std::vector<T> records(count);
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(sizeof(T) * count)))
        records.clear();
    return records;
}

/// The DT_NEEDED names of a 64-bit ELF program; empty when it cannot be read.
std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> names;
    const std::vector<Elf64_Ehdr> header = readRecords<Elf64_Ehdr>(file, 0, 1);
    if (header.empty() || std::memcmp(header[0].e_ident, ELFMAG, SELFMAG) != 0) return names;
    const std::vector<Elf64_Shdr> sections = readRecords<Elf64_Shdr>(file, header[0].e_shoff, header[0].e_shnum);
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size()) continue;
        const Elf64_Shdr& table = sections[section.sh_link];
        const std::vector<char> strings = readRecords<char>(file, table.sh_offset, table.sh_size);
        for (const Elf64_Dyn& entry :
             readRecords<Elf64_Dyn>(file, section.sh_offset, section.sh_size / sizeof(Elf64_Dyn))) {
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.size())
                names.emplace_back(strings.data() + entry.d_un.d_val);
        }
    }
    return names;
}

/// The client program running headless, its standard output read line by
/// line. With the dynamic loader's trace, each library the loader opens shows
/// as a line ("file=NAME") in the same stream, in the order the program did
/// things: the client flushes every log line, the loader writes unbuffered.
class HeadlessClient {
public:
    explicit HeadlessClient(const std::string& dataDir, bool loaderTrace = false) {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            if (loaderTrace) {
                ::dup2(output[1], STDERR_FILENO);
                ::setenv("LD_DEBUG", "files", 1);
            } else {
                const int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0) ::dup2(null, STDERR_FILENO);
            }
            ::setenv("CLIENT_DATA_DIR", dataDir.c_str(), 1);
            // Frames enough to outlast the test, which stops it.
            ::execl(CLIENT_PROGRAM, CLIENT_PROGRAM, "--headless", "--frames", "10000000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        output_ = output[0];
    }
    ~HeadlessClient() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
    }
    bool started() const { return pid_ > 0 && output_ >= 0; }

    /// Reads lines until one contains `text`; false when the output ends or
    /// the hang bound passes first. The lines read before it are kept in
    /// `before` when given.
    bool waitForLine(const std::string& text, std::vector<std::string>* before = nullptr) {
        const auto deadline = Clock::now() + testsupport::kHangBound;
        for (;;) {
            for (std::size_t end; (end = text_.find('\n')) != std::string::npos;) {
                const std::string line = text_.substr(0, end);
                text_.erase(0, end + 1);
                if (line.find(text) != std::string::npos) return true;
                if (before) before->push_back(line);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[512];
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got <= 0) return false;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    /// True when a mapped file's name contains `name`.
    bool maps(const std::string& name) const {
        return testsupport::readFile("/proc/" + std::to_string(pid_) + "/maps").find(name) != std::string::npos;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
};

}  // namespace

TEST(ProgramLibraries, NeitherProgramNeedsTheLibrariesItOpensWhenFirstUsed) {
    for (const char* program : {CLIENT_PROGRAM, FIGHTPLAY_PROGRAM}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> needed = neededLibraries(program);
        // The list was read: the GL library is one of them.
        EXPECT_NE(std::find(needed.begin(), needed.end(), "libEGL.so.1"), needed.end());
        for (const std::string& name : needed)
            for (const char* opened : {"libSDL2", "libcurl", "libopenal", "libsndfile", "libtiff"})
                EXPECT_NE(0u, name.rfind(opened, 0)) << name;
    }
}

TEST(ProgramLibraries, AHeadlessClientLoadsNoWindowLibraryAndLibcurlOnlyForItsFirstRequest) {
    testsupport::TempDir data;
    HeadlessClient client(data.path(), true);
    ASSERT_TRUE(client.started());
    // What the loader opened up to the GL surface, and then up to the
    // launch's version check, in the order it happened.
    std::vector<std::string> start;
    ASSERT_TRUE(client.waitForLine("GL surface: headless", &start));
    std::vector<std::string> road;
    ASSERT_TRUE(client.waitForLine("sendMainVersionCheck", &road));
    const auto opened = [](const std::vector<std::string>& lines, const char* library) {
        return std::any_of(lines.begin(), lines.end(), [library](const std::string& line) {
            return line.find("file=") != std::string::npos && line.find(library) != std::string::npos;
        });
    };
    EXPECT_TRUE(opened(start, "libEGL")) << "the loader's trace is read";
    // The GL driver brings X11's client library; SDL2 would add the
    // keyboard tables and the window decorations.
    for (const char* library : {"libSDL2", "libxkbcommon", "libdecor"})
        EXPECT_FALSE(opened(start, library) || opened(road, library)) << library;
    // No request before the surface; libcurl comes with the first one, which
    // is the version check or, on a first launch, the publisher SDK's.
    EXPECT_FALSE(opened(start, "libcurl"));
    if (!opened(road, "libcurl")) {
        EXPECT_TRUE(client.waitForLine("file=libcurl"));
    }
    EXPECT_FALSE(client.maps("/libSDL2"));
}
