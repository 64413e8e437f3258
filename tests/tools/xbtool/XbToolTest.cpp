/*
 * Runs xbtool as a child process and judges it from outside, by exit status, error text, file
 * bytes, modes and the names left in the folder. runTool starts the program and collects the first
 * two, twinOf builds the encoded bytes to expect, and namesIn lists a folder so that stray files
 * show up. The tests work in temporary folders of their own, and those about failures or special
 * files list the folder before the run and compare afterwards.
 */
#include "Common/QD_Aescypt.h"

#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The default status of -1 also covers a failed fork or wait and an end by signal; real exit
// statuses run from 0 to 255.
struct ToolRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string errors;
};

// Runs xbtool with `args` under the file-creation mask `mask`; its error
// output is kept. `fileSizeLimit` > 0 caps the size of files it writes (the
// limit's signal ignored, so writes fail).
ToolRun runTool(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0, mode_t mask = 022)
{
    const testsupport::TempDir scratch;  // apart from the folders under test
    const std::string errorsPath = scratch.path() + "stderr";
    // Holds pointers into program and copies, so neither may change before execv has used them.
    std::vector<char*> argv;
    std::string program = XBTOOL_PROGRAM;
    argv.push_back(program.data());
    // execv takes pointers to non-const characters, which the const args cannot give.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    // The strings and the argument list are ready before the fork, so the child only has to
    // redirect, set its limits and call execv. If execv fails, _exit ends the child with 127
    // without running the exit handlers or flushing the buffers it inherited from the test
    // process.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            ::dup2(fd, STDERR_FILENO);
        ::umask(mask);
        // An ignored signal and a resource limit both survive execv, so they reach xbtool. With
        // SIGXFSZ at its default the first write past the limit would kill the program, and no
        // error message could be checked. The limit also covers the redirected error output.
        if (fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    // A failed fork returns -1, which waitpid would read as "any child", hence the test for a
    // positive id first.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    // Read only after the wait, when the child has finished writing.
    run.errors = testsupport::readFile(errorsPath);
    return run;
}

// Encodes byte by byte and appends an encoded 0xFF as terminator, so the result is one byte longer
// than the input: "abc" gives 4 bytes. The cast to unsigned char keeps bytes from 0x80 up from
// turning negative where char is signed.
std::string twinOf(const std::string& plain)
{
    std::string twin;
    for (char c : plain)
        twin.push_back(static_cast<char>(QD_Aescypt::encodeByte(static_cast<unsigned char>(c))));
    twin.push_back(static_cast<char>(QD_Aescypt::encodeByte(0xFF)));
    return twin;
}

// Lists direct entries only, so a folder counts as one name whatever it holds. The set makes
// comparisons independent of the order in which the directory is read.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const char kPlain[] = "<root><row id=\"1\" name=\"Alpha\"/></root>\n";

TEST(XbTool, EncodeAndDecodeRoundTrip)
{
    testsupport::TempDir dir;
    const std::string plain = dir.write("table.xml", kPlain);
    const std::string twin = dir.path() + "table.xb";
    const std::string back = dir.path() + "back.xml";

    ToolRun run = runTool({"encode", plain, twin});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(testsupport::readFile(twin), twinOf(kPlain));
    run = runTool({"decode", twin, back});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(testsupport::readFile(back), kPlain);
    // The exact set of names also fails on a temporary file left behind.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"table.xml", "table.xb", "back.xml"}));
    // Under runTool's default mask of 022 a new file gets 0666 less 022, which is 0644.
    EXPECT_EQ(fs::status(twin).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// An output truncated before the input was read would destroy the input here, so this pins the
// order of reading and replacing.
TEST(XbTool, InputAndOutputMayBeTheSameFile)
{
    testsupport::TempDir dir;
    const std::string file = dir.write("same.xml", kPlain);
    ToolRun run = runTool({"encode", file, file});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(testsupport::readFile(file), twinOf(kPlain));
    run = runTool({"decode", file, file});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(testsupport::readFile(file), kPlain);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"same.xml"}));
}

TEST(XbTool, TwinWithoutTerminatorDecodesWholeWithAWarning)
{
    testsupport::TempDir dir;
    std::string twin = twinOf("abc");
    // Removes the encoded 0xFF, so only the end of the file marks the end of the text.
    twin.pop_back();
    const std::string in = dir.write("open.xb", twin);
    const ToolRun run = runTool({"decode", in, dir.path() + "open.xml"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("has no terminator"), std::string::npos) << run.errors;
    EXPECT_EQ(testsupport::readFile(dir.path() + "open.xml"), "abc");
}

// What stands at the input path: DevZero is a link to the device, Missing creates nothing, and
// Good is valid content for the chosen mode.
enum class Input { EmptyFile, Folder, Fifo, DevZero, Missing, OverCap, Good };
// What stands at the output path; MissingFolder names a file whose parent folder does not exist.
enum class Output { OldFile, Folder, MissingFolder };
// One failing run: mode is the xbtool command, a fileSizeLimit of 0 means no cap, and message is a
// part of the error text to look for.
struct Failure {
    const char* name;
    const char* mode;
    Input input;
    Output output;
    rlim_t fileSizeLimit;
    const char* message;
};

// Every refused input or failed write exits non-zero with a message naming
// the cause, and the output already there keeps its bytes; nothing is left
// beside it. Each case starts xbtool, so the cases come in two tests.
void expectFailuresLeaveTheOutput(const std::vector<Failure>& cases)
{
    for (const Failure& c : cases) {
        testsupport::TempDir dir;
        const std::string input = dir.path() + "input";
        switch (c.input) {
        case Input::EmptyFile:
            dir.write("input", "");
            break;
        case Input::Folder:
            fs::create_directory(input);
            break;
        case Input::Fifo:
            // Nobody writes to this FIFO, so a plain blocking open for reading would wait for
            // ever, and runTool has no timeout.
            ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0) << c.name;
            break;
        case Input::DevZero:
            ASSERT_EQ(::symlink("/dev/zero", input.c_str()), 0) << c.name;
            // A read to the end of this input would never finish, so it has to be refused by file
            // type.
            break;
        case Input::Missing:
            break;
        case Input::OverCap: {
            dir.write("input", "x");
            // 67108865 bytes, the smallest size that is larger than 64 MiB.
            fs::resize_file(input, 64u * 1024 * 1024 + 1);  // sparse: nothing is written
            break;
        }
        case Input::Good: {
            // Larger than the file size limit either way round.
            std::string text;
            // kPlain is 40 bytes, so the loop stops at 410 copies, 16400 bytes, well past the 4096
            // byte cap used by the write failure cases.
            while (text.size() < 16 * 1024)
                text += kPlain;
            // Decoding gets a complete twin with its terminator, so the write is the only step
            // left to fail.
            dir.write("input", std::string(c.mode) == "decode" ? twinOf(text) : text);
            break;
        }
        }
        std::string output = dir.path() + "output";
        const std::string previous = "the previous output";
        if (c.output == Output::OldFile)
            dir.write("output", previous);
        else if (c.output == Output::Folder)
            dir.write("output/kept", previous);
        else
            output = dir.path() + "missing/output";
        // Taken once input and output are in place, so a difference after the run comes from
        // xbtool.
        const std::set<std::string> before = namesIn(dir.path());

        const ToolRun run = runTool({c.mode, input, output}, c.fileSizeLimit);
        EXPECT_NE(run.status, 0) << c.name;
        // Rules out -1, which the check for non-zero lets through.
        EXPECT_GT(run.status, 0) << c.name << ": the program did not exit normally";
        // A failed execv exits with 127 and passes both status checks; the message shows that
        // xbtool itself refused.
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
        // With MissingFolder there is no earlier output to compare, only the folder listing below.
        if (c.output == Output::OldFile) {
            EXPECT_EQ(testsupport::readFile(output), previous) << c.name;
        } else if (c.output == Output::Folder) {
            EXPECT_EQ(testsupport::readFile(output + "/kept"), previous) << c.name;
        }
        EXPECT_EQ(namesIn(dir.path()), before) << c.name;
    }
}

TEST(XbTool, RefusedInputsLeaveTheExistingOutputUntouched)
{
    expectFailuresLeaveTheOutput({
        {"decode empty input", "decode", Input::EmptyFile, Output::OldFile, 0, "is empty"},
        {"decode a folder", "decode", Input::Folder, Output::OldFile, 0, "is not a regular file"},
        {"decode a FIFO", "decode", Input::Fifo, Output::OldFile, 0, "is not a regular file"},
        {"decode /dev/zero", "decode", Input::DevZero, Output::OldFile, 0, "is not a regular file"},
        {"decode a missing file", "decode", Input::Missing, Output::OldFile, 0, "cannot open"},
        {"decode over the size cap", "decode", Input::OverCap, Output::OldFile, 0, "is larger than 64 MiB"},
        {"encode empty input", "encode", Input::EmptyFile, Output::OldFile, 0, "is empty"},
        {"encode a folder", "encode", Input::Folder, Output::OldFile, 0, "is not a regular file"},
        {"encode a FIFO", "encode", Input::Fifo, Output::OldFile, 0, "is not a regular file"},
        {"encode /dev/zero", "encode", Input::DevZero, Output::OldFile, 0, "is not a regular file"},
        {"encode over the size cap", "encode", Input::OverCap, Output::OldFile, 0, "is larger than 64 MiB"},
    });
}

// The size cap plays the full disk in the first two cases. The other two run without a cap and
// fail because of the output path.
TEST(XbTool, FailedWritesLeaveTheExistingOutputUntouched)
{
    expectFailuresLeaveTheOutput({
        {"encode cut short by a full disk", "encode", Input::Good, Output::OldFile, 4096, "cannot write"},
        {"decode cut short by a full disk", "decode", Input::Good, Output::OldFile, 4096, "cannot write"},
        {"output is a folder", "encode", Input::Good, Output::Folder, 0, "is a folder, not a regular file"},
        {"output folder missing", "decode", Input::Good, Output::MissingFolder, 0, "cannot create a file next to"},
    });
}

// A rename puts a regular file in place of whatever has the name: a device
// node, a pipe or a link would be replaced, so only a regular file or nothing
// is written over.
TEST(XbTool, OnlyARegularFileOrNothingIsReplaced)
{
    enum class Kind { Fifo, LinkToFile, LinkToNowhere };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"a FIFO", Kind::Fifo},
                 {"a link to a file", Kind::LinkToFile},
                 {"a dangling link", Kind::LinkToNowhere}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const std::string input = dir.write("input.xml", kPlain);
        // Created in all cases, though only LinkToFile points to it, so the content check below
        // needs no branch.
        const std::string target = dir.write("target", "the linked file");
        const std::string output = dir.path() + "output";
        if (c.kind == Kind::Fifo)
            ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0) << c.name;
        else
            ASSERT_EQ(::symlink(c.kind == Kind::LinkToFile ? target.c_str() : "nowhere", output.c_str()), 0) << c.name;
        const std::set<std::string> before = namesIn(dir.path());

        const ToolRun run = runTool({"encode", input, output});
        // Status 1 marks a refused file, apart from the 2 given for a bad command line.
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.errors.find(output + " is not a regular file"), std::string::npos)
            << c.name << ": " << run.errors;
        struct stat info {};
        // lstat examines the name itself; stat would follow the link and fail on the dangling one.
        ASSERT_EQ(::lstat(output.c_str(), &info), 0) << c.name;
        EXPECT_EQ(c.kind == Kind::Fifo, S_ISFIFO(info.st_mode)) << c.name;
        EXPECT_EQ(c.kind != Kind::Fifo, S_ISLNK(info.st_mode)) << c.name;
        // A write that went through the link would show up here.
        EXPECT_EQ(testsupport::readFile(target), "the linked file") << c.name;
        EXPECT_EQ(namesIn(dir.path()), before) << c.name;
    }
}

// For an existing file the old mode wins over the mask: 0640 stays 0640 under 077, where a new
// file would get 0600.
TEST(XbTool, AReplacedOutputKeepsItsModeAndANewOneFollowsTheMask)
{
    const struct {
        const char* name;
        bool exists;
        mode_t mode;  // of the existing file
        mode_t mask;
        mode_t expected;
    } cases[] = {
        {"private file", true, 0600, 022, 0600},
        {"group-readable file", true, 0640, 077, 0640},
        {"new file, mask 022", false, 0, 022, 0644},
        {"new file, mask 077", false, 0, 077, 0600},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const std::string input = dir.write("input.xml", kPlain);
        const std::string output = dir.path() + "output.xb";
        if (c.exists) {
            dir.write("output.xb", "old");
            // chmod sets the mode exactly, while the mode of a newly created file depends on the
            // mask of the test process.
            ASSERT_EQ(::chmod(output.c_str(), c.mode), 0) << c.name;
        }
        const ToolRun run = runTool({"encode", input, output}, 0, c.mask);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
        EXPECT_EQ(testsupport::readFile(output), twinOf(kPlain)) << c.name;
        struct stat info {};
        ASSERT_EQ(::stat(output.c_str(), &info), 0) << c.name;
        // 07777 drops the file type bits but keeps set-id and sticky bits, so an unexpected one
        // fails the test.
        EXPECT_EQ(info.st_mode & 07777, c.expected) << c.name << std::oct << ": mode " << (info.st_mode & 07777);
    }
}

TEST(XbTool, BadCommandLinesPrintTheUsage)
{
    // No arguments, one too few, an unknown command with the right count, and one too many.
    const std::vector<std::vector<std::string>> lines = {{}, {"encode", "a"}, {"scramble", "a", "b"},
                                                         {"decode", "a", "b", "c"}};
    for (const auto& args : lines) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("usage: xbtool"), std::string::npos) << run.errors;
    }
}

}  // namespace
