// Runs the built devserver program as a developer does: its port lines, the
// settings file it writes, how it stops, and how it refuses bad input.

#include "DevServerTestKit.h"

#include "support/HangBound.h"
#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <ostream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace devserverprogramtest {

/// The program running with pipes on its standard input and output.
class Program {
public:
    /// `descriptors` above 0 caps the program's open descriptors.
    explicit Program(const std::vector<std::string>& args, const std::string& errorsPath, rlim_t descriptors = 0) {
        int input[2];
        int output[2];
        // Close-on-exec keeps the test's pipe ends out of the started program. Without it the
        // program would hold a write end of its own standard input, and closeInput() would not
        // reach it as end of file. The dup2 copies below do not carry the flag, so they survive
        // the exec.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
        // execv wants writable char pointers, so the arguments are copied first. The copies are
        // complete before a pointer into them is taken, and all of it is built before the fork,
        // which leaves the child only system calls to make until the exec.
        std::vector<std::string> copies(args);
        std::vector<char*> argv;
        std::string program = DEVSERVER_PROGRAM;
        argv.push_back(program.data());
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Set in the child alone, so the test keeps its own limit. Soft and hard limit are
            // equal, so an unprivileged program cannot raise its cap again.
            if (descriptors > 0) {
                rlimit limit{descriptors, descriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errors >= 0) ::dup2(errors, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        // The child's two ends were closed just above: with no write end left in the test, the
        // program's exit shows on m_output as end of file, and readLines() returns at once instead
        // of running into its time-out.
        m_input = input[1];
        m_output = output[0];
    }
    // An ASSERT that fails leaves the test body early with the program still running, so it is
    // killed here. A child that wait() has already collected is left alone, since its process id
    // may belong to another process by then.
    ~Program() {
        if (m_pid > 0 && m_status == kRunning) {
            ::kill(m_pid, SIGKILL);
            wait(testsupport::kHangBound);
        }
        if (m_input >= 0) ::close(m_input);
        if (m_output >= 0) ::close(m_output);
    }

    /// Standard output up to `lines` lines, within the time-out.
    std::vector<std::string> readLines(size_t lines, std::chrono::milliseconds timeout = testsupport::kHangBound) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::count(m_text.begin(), m_text.end(), '\n') < static_cast<long>(lines)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd fd{m_output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[512];
            const ssize_t got = ::read(m_output, buffer, sizeof(buffer));
            if (got <= 0) break;
            m_text.append(buffer, static_cast<size_t>(got));
        }
        // Splits the whole kept text, so a later call returns the earlier lines again. The result
        // is shorter than asked after a time-out or end of file, can be longer when one read
        // brought more, and may end in an unfinished line.
        std::vector<std::string> out;
        std::istringstream in(m_text);
        std::string line;
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }
    void signal(int number) { ::kill(m_pid, number); }
    void closeInput() {
        ::close(m_input);
        // Marks the descriptor as closed, so the destructor does not close the same number again
        // after the system has given it to something else.
        m_input = -1;
    }
    /// The exit status, -1 for a signal death, -2 when it did not end in time.
    int wait(std::chrono::milliseconds timeout = testsupport::kHangBound) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (m_status == kRunning) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            // m_status stays kRunning here, so the destructor still kills the program and a later
            // call can wait again.
            if (std::chrono::steady_clock::now() > deadline) return -2;
            // Polls the child's state; no result depends on this pause's length.
            ::usleep(10000);
        }
        return m_status;
    }

private:
    // Lies outside the exit codes 0 to 255 and differs from the -1 and -2 that wait() returns, so
    // it cannot be taken for a result. Once m_status holds something else the child is collected,
    // and wait() answers from it without another waitpid.
    static constexpr int kRunning = -100;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_status = kRunning;
    std::string m_text;
};

int portOf(const std::string& line) { return std::atoi(line.substr(line.rfind(':') + 1).c_str()); }

/// Whether a server could bind the port now. A restarted server sets
/// SO_REUSEADDR, so connections left in TIME_WAIT do not count as held.
bool canBind(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// Gives each test a temporary directory of its own holding the default settings, and names the
// paths there for the settings the program writes and for its error output. Tests start a Program
// with args() and errors, then read both files back.
class DevServerProgram : public ::testing::Test {
protected:
    // The order matters: DevServerProgramRefuses replaces element 1, the world's path, and appends
    // further options at the end.
    std::vector<std::string> args() {
        return {"--data", DEVSERVER_WORLD, "--write-settings", settings, "--defaults", defaults};
    }
    // Declared first because the initialisers below use it, and members are initialised in
    // declaration order.
    testsupport::TempDir dir;
    std::string defaults = dir.write("settings.json", devtest::defaultsText());
    std::string settings = dir.path() + "client_settings.json";
    std::string errors = dir.path() + "stderr";
};

TEST_F(DevServerProgram, WritesTheSettingsPrintsThePortsAndReleasesThemOnSigterm) {
    Program program(args(), errors);
    const auto lines = program.readLines(3);
    ASSERT_EQ(3u, lines.size()) << testsupport::readFile(errors);
    EXPECT_EQ(0u, lines[0].find("game 127.0.0.1:"));
    EXPECT_EQ(0u, lines[1].find("http 127.0.0.1:"));
    EXPECT_EQ(0u, lines[2].find("activation 127.0.0.1:"));
    const int game = portOf(lines[0]);
    const int http = portOf(lines[1]);
    const int activation = portOf(lines[2]);

    Json::Value written;
    std::istringstream text(testsupport::readFile(settings));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &written, nullptr));
    const std::string base = "http://127.0.0.1:" + std::to_string(http) + "/";
    for (const char* key : {"versionServer", "accountServer", "pushServer"}) {
        EXPECT_EQ(base, written[key].asString()) << key;
    }
    EXPECT_EQ("http://127.0.0.1:" + std::to_string(http), written["resourceServer"].asString());
    EXPECT_EQ("http://127.0.0.1", written["activationServer"].asString());
    EXPECT_EQ(activation, written["activationPort"].asInt());
    EXPECT_EQ(0, written["channelType"].asInt());
    EXPECT_EQ("0123456789abcde", written["passwordSalt"].asString());
    EXPECT_EQ("fedcba987654", written["loginSalt"].asString());
    EXPECT_EQ(base + "sms/", written["textMessageServer"].asString()) << "the text-message gateway";

    // The server answers on what it printed.
    EXPECT_EQ(200, devtest::get(http, "/update_info?name=x&projectID=0").status);
    devtest::GameClient client(game);
    client.call(10013, 10014);
    // The counterpart of the checks after the stop: while the server runs its port must be taken,
    // or canBind() returning true later would prove nothing.
    EXPECT_FALSE(canBind(game));

    program.signal(SIGTERM);
    // Waiting comes before the port checks and the reading of the log, as both are settled only
    // once the process has ended.
    EXPECT_EQ(0, program.wait());
    EXPECT_TRUE(canBind(game));
    EXPECT_TRUE(canBind(http));
    EXPECT_TRUE(canBind(activation));
    const std::string log = testsupport::readFile(errors);
    EXPECT_NE(std::string::npos, log.find("http GET /update_info?name=x&projectID=0"));
    EXPECT_NE(std::string::npos, log.find("tcp 10013"));
}

TEST_F(DevServerProgram, StopsWhenItsParentClosesStandardInput) {
    Program program(args(), errors);
    ASSERT_EQ(3u, program.readLines(3).size()) << testsupport::readFile(errors);
    program.closeInput();
    EXPECT_EQ(0, program.wait());
}

TEST_F(DevServerProgram, TakesTheSaltsFromTheBundlesDefaultSettings) {
    // Laid out as the resources are: devserver/world.json beside bundle/settings.json.
    const std::string world = dir.write("res/devserver/world.json", testsupport::readFile(DEVSERVER_WORLD));
    dir.write("res/bundle/settings.json", devtest::defaultsText());
    // The fights the world names, beside it as in the resources.
    const std::string records = std::string(DEVSERVER_WORLD).substr(0, std::string(DEVSERVER_WORLD).rfind('/')) + "/../records/";
    for (const char* fight :
         {"campaign_win3_10207.hex", "campaign_win2_10207.hex", "campaign_loss_10207.hex", "demo_10185.hex",
          "raid_tower_11232.hex", "replay_13000.hex", "arena_win_10805.hex", "arena_replay_10810.hex"})
        dir.write(std::string("res/records/") + fight, testsupport::readFile(records + fight));
    // The client's Home Land, endless dungeon, reinforce, rank-up, general, level, top-up, task and campaign
    // chapter tables the world plays by.
    for (const char* table : {"homeland.xml", "huarong_dungeon.xml", "description/enhance_level_cost.xml",
                              "description/itemtype.xml", "description/enhance_star_ratio.xml", "item/item.xml",
                              "item/item_rank.xml", "general.xml", "general_exp.xml", "ger_rank.xml", "shop/pay.xml",
                              "shop/payApp.xml", "shop/firstpay.xml",
                              "role_vip_config.xml", "task.xml", "chapter/chapter_1.xml", "chapter/chapter_2.xml",
                              "chapter/chapter_3.xml"})
        dir.write(std::string("res/xml/") + table, testsupport::readFile(records + "../xml/" + table));
    // args() is not used because it passes --defaults; without that option the program has to find
    // the settings file from the world's own path.
    Program program({"--data", world, "--write-settings", settings}, errors);
    ASSERT_EQ(3u, program.readLines(3).size()) << testsupport::readFile(errors);
    EXPECT_NE(std::string::npos, testsupport::readFile(settings).find("fedcba987654"));
    program.signal(SIGTERM);
    EXPECT_EQ(0, program.wait());
}

TEST_F(DevServerProgram, StopsOnSigint) {
    Program program(args(), errors);
    ASSERT_EQ(3u, program.readLines(3).size());
    program.signal(SIGINT);
    EXPECT_EQ(0, program.wait());
}

struct RefusedRun {
    const char* name;
    /// The world text; empty uses the sample world.
    std::string world;
    // Appended after args(), so an option may occur twice: MissingDefaults relies on the later
    // --defaults counting.
    std::vector<std::string> extra;
    /// Text the error output holds.
    std::string expected;
};

void PrintTo(const RefusedRun& c, std::ostream* os) { *os << c.name; }

class DevServerProgramRefuses : public DevServerProgram, public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(DevServerProgramRefuses, ExitsNonZeroBeforeListening) {
    const RefusedRun& run = GetParam();
    std::vector<std::string> arguments = args();
    if (!run.world.empty()) arguments[1] = dir.write("world.json", run.world);
    arguments.insert(arguments.end(), run.extra.begin(), run.extra.end());
    Program program(arguments, errors);
    // Returns as soon as the refusing program closes its output by exiting. An empty result shows
    // that not even the first port line was printed.
    EXPECT_TRUE(program.readLines(1).empty());
    EXPECT_NE(0, program.wait());
    const std::string printed = testsupport::readFile(errors);
    std::string expected = run.expected;
    // The temporary directory is known only at run time, so a case writes $DIR/ for it. The 5 is
    // that mark's length with its slash, which path() supplies again; expected texts without the
    // mark are compared as they are.
    const size_t dirMark = expected.find("$DIR/");
    if (dirMark != std::string::npos) expected.replace(dirMark, 5, dir.path());
    EXPECT_NE(std::string::npos, printed.find(expected)) << printed;
    EXPECT_TRUE(testsupport::readFile(settings).empty()) << "no settings are written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevServerProgramRefuses,
    ::testing::Values(RefusedRun{"SyntaxError", "{\n  \"notice\": \"x\"\n  \"servers\": []\n}", {},
                                 "$DIR/world.json:3:3: syntax error"},
                      RefusedRun{"UnknownKey",
                                 "{\"version_gate\": {\"type\": \"0\", \"version\": \"1\", \"url\": \"u\"},\n"
                                 "\"resources\": {\"version\": \"1\"}, \"servers\": [{\"name\": \"a\", \"id\": 1}],\n"
                                 "\"colour\": 1}",
                                 {},
                                 "$DIR/world.json:3:11: unknown key \"colour\" in the world"},
                      RefusedRun{"OtherAddress", "", {"--bind", "0.0.0.0"}, "only 127.0.0.1 is served"},
                      RefusedRun{"MissingDefaults", "", {"--defaults", "/nonexistent/settings.json"},
                                 "/nonexistent/settings.json: cannot open"}),
    [](const ::testing::TestParamInfo<RefusedRun>& info) { return std::string(info.param.name); });

}  // namespace devserverprogramtest

namespace devserverprogramtest {

using devtest::sendAll;

int connectTo(int port) { return devtest::connectSocket(port); }

/// Waits until the error output holds `text`.
bool waitForText(const std::string& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
    while (testsupport::readFile(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Polls the program's log file; no result depends on this pause's length.
        ::usleep(10000);
    }
    return true;
}

enum class StopBy { Signal, InputClosed };

void PrintTo(StopBy by, std::ostream* os) { *os << (by == StopBy::Signal ? "SIGTERM" : "standard input closed"); }

class DevServerProgramStuckClients : public DevServerProgram, public ::testing::WithParamInterface<StopBy> {};

TEST_P(DevServerProgramStuckClients, StopWithoutWaitingForThem) {
    Program program(args(), errors);
    const auto lines = program.readLines(3);
    ASSERT_EQ(3u, lines.size()) << testsupport::readFile(errors);
    const int game = portOf(lines[0]);
    const int http = portOf(lines[1]);

    // A game client that asks for the demo fight 20,000 times and reads nothing,
    // one that stops inside a frame, an HTTP client inside its head and one
    // that never takes its reply.
    const int flooding = connectTo(game);
    const int halfFrame = connectTo(game);
    const int halfHead = connectTo(http);
    const int unread = connectTo(http);
    ASSERT_TRUE(flooding >= 0 && halfFrame >= 0 && halfHead >= 0 && unread >= 0);
    int small = 4096;
    ::setsockopt(flooding, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    std::string requests;
    // Each request is a whole frame of 5 bytes: the length 5 in two bytes, a zero byte, then 10184
    // as 0x27 0xC8, high byte first. The braces build the string from single characters, so its
    // zero bytes are kept. 20,000 of them make 100,000 bytes.
    for (int i = 0; i < 20000; ++i) requests += std::string{0, 5, 0, static_cast<char>(10184 >> 8), static_cast<char>(10184 & 0xFF)};
    ASSERT_TRUE(sendAll(flooding, requests));
    // Announces 40 bytes and sends 3, so the server is left waiting for the other 37.
    ASSERT_TRUE(sendAll(halfFrame, std::string{0, 40, 0}));
    ASSERT_TRUE(sendAll(halfHead, "GET /notice?type=1 HTTP/1.1\r\n"));
    ASSERT_TRUE(sendAll(unread, "GET /jn/chn/NewVer.xml HTTP/1.1\r\n\r\n"));
    // Makes sure the flooding client has really reached the server's limit before the stop is
    // timed.
    ASSERT_TRUE(waitForText(errors, "dropped: it leaves its replies unread")) << testsupport::readFile(errors);
    // The other ports still answer meanwhile.
    EXPECT_EQ(200, devtest::get(http, "/notice?type=1").status);

    const auto stopping = std::chrono::steady_clock::now();
    if (GetParam() == StopBy::Signal)
        program.signal(SIGTERM);
    else
        program.closeInput();
    EXPECT_EQ(0, program.wait());
    // Waiting for them would take at least the HTTP request time (10 s) the
    // half head holds its connection for; a loaded machine may take a while
    // to end the threads.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
    // Closed only after the wait for the program's end, so that no client helps the stop along by
    // hanging up.
    for (int fd : {flooding, halfFrame, halfHead, unread}) ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevServerProgramStuckClients, ::testing::Values(StopBy::Signal, StopBy::InputClosed),
                         [](const ::testing::TestParamInfo<StopBy>& info) {
                             return std::string(info.param == StopBy::Signal ? "Sigterm" : "InputClosed");
                         });

TEST_F(DevServerProgram, WithFewDescriptorsSlowRequestsGiveWayToTheNext) {
    // 64 descriptors: a few dozen connections would exhaust them.
    Program program(args(), errors, 64);
    const auto lines = program.readLines(3);
    ASSERT_EQ(3u, lines.size()) << testsupport::readFile(errors);
    const int http = portOf(lines[1]);
    std::vector<int> slow;
    // More than three times as many connections as the program has descriptors, each with an
    // unfinished request.
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(http);
        ASSERT_GE(fd, 0) << "connection " << i << ": " << std::strerror(errno) << "\n" << testsupport::readFile(errors);
        sendAll(fd, "GET /notice?type=1 HTTP/1.1\r\n");
        // Kept open on the client's side, so the program must free descriptors itself and gets
        // none back from a client that leaves.
        slow.push_back(fd);
    }
    const auto reply = devtest::get(http, "/notice?type=1");
    EXPECT_EQ(200, reply.status) << testsupport::readFile(errors);
    program.signal(SIGTERM);
    EXPECT_EQ(0, program.wait()) << testsupport::readFile(errors);
    for (int fd : slow) ::close(fd);
}

}  // namespace devserverprogramtest
