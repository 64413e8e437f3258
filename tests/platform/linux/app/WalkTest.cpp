// The client program's walk: the walk file's grammar, and whole runs of the
// built client against the built dev server, as scripts/run.sh does: the
// login road of resources/devrun/walk.txt with a PNG per screen and the dev
// server's log in road order, a walk whose window never comes, and a walk
// file that does not parse.

#include "WalkScript.h"

#include "ExplorerServerReads.h"

#include "ScriptedInputSurface.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/image/ImageCodec.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/LoginNoticeFrame.h"
#include "support/MainSceneFrame.h"
#include "support/HangBound.h"
#include "support/TempDirs.h"

namespace {

using client::WalkStep;

/// How long a client may play a walk before the test calls it hung: far above
/// the longest walk on a loaded machine, where the game, one frame interval a
/// frame, runs slower than the wall clock; below CTest's time-out.
constexpr std::chrono::seconds kWalkHangBound{240};

// The grammar --------------------------------------------------------------

TEST(WalkScript, ReadsEveryStepWithItsLine)
{
    const char* text =
        "# the road\n"
        "\n"
        "wait QD_LayerFirstLogin\n"
        "  wait-gone QD_MessageBox3 2.5  \n"
        "tap 320 330.5\n"
        "type 阿澄 and friends\n"
        "shot first-login\n"
        "wait engine::CCScene 600\n"
        " clear \n";
    std::vector<WalkStep> steps;
    std::string error;
    ASSERT_TRUE(client::parseWalkScript(text, "walk.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, WalkStep::Kind::Wait);
    EXPECT_EQ(steps[0].text, "QD_LayerFirstLogin");
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].timeoutSeconds, client::kDefaultWalkTimeoutSeconds);
    EXPECT_EQ(steps[1].kind, WalkStep::Kind::WaitGone);
    EXPECT_EQ(steps[1].timeoutSeconds, 2.5);
    EXPECT_EQ(steps[1].source, "wait-gone QD_MessageBox3 2.5");
    EXPECT_EQ(steps[2].kind, WalkStep::Kind::Tap);
    EXPECT_EQ(steps[2].x, 320.0f);
    EXPECT_EQ(steps[2].y, 330.5f);
    EXPECT_EQ(steps[3].kind, WalkStep::Kind::Type);
    EXPECT_EQ(steps[3].text, "阿澄 and friends");
    EXPECT_EQ(steps[4].kind, WalkStep::Kind::Shot);
    EXPECT_EQ(steps[4].text, "first-login");
    EXPECT_EQ(steps[5].timeoutSeconds, 600.0);
    EXPECT_EQ(steps[5].line, 8);
    EXPECT_EQ(steps[6].kind, WalkStep::Kind::Clear);
    EXPECT_EQ(steps[6].source, "clear");
}

TEST(WalkScript, AFaultyLineIsNamedAndNothingIsKept)
{
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"click 1 2", "unknown step \"click\""},
        {"tap 320", "tap needs X and Y"},
        {"tap 320 abc", "\"abc\" is not a coordinate"},
        {"tap 320 480 7", "tap needs X and Y"},
        {"tap -1 480", "\"-1\" is not a coordinate"},
        {"tap 1e9 480", "\"1e9\" is not a coordinate"},
        {"tap nan 480", "\"nan\" is not a coordinate"},
        {"wait", "wait needs a class name"},
        {"wait QD_SceneMain 0", "\"0\" is not a time-out"},
        {"wait QD_SceneMain 601", "\"601\" is not a time-out"},
        {"wait QD_SceneMain 5s", "\"5s\" is not a time-out"},
        {"wait Bad-Name", "\"Bad-Name\" is not a class name"},
        {"wait-gone A 1 2", "wait-gone needs a class name"},
        {"type", "type needs a text"},
        {"clear all", "clear takes no arguments"},
        {"shot ../escape", "\"../escape\" is not a plain file name"},
        {"shot a b", "shot needs one file name"},
    };
    for (const Case& c : cases) {
        std::vector<WalkStep> steps(1);
        std::string error;
        const std::string text = std::string("wait A\n# fine so far\n") + c.line + "\nwait B\n";
        EXPECT_FALSE(client::parseWalkScript(text, "road.txt", steps, error)) << c.line;
        EXPECT_EQ(error.rfind("road.txt:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
        EXPECT_EQ(steps.size(), 1u) << "the steps are left as they were";
    }
}

TEST(WalkScript, ADragNamesWhereItStartsAndEnds)
{
    std::vector<WalkStep> steps;
    std::string error;
    ASSERT_TRUE(client::parseWalkScript("drag 320 200 320.5 480\n", "walk.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, WalkStep::Kind::Drag);
    EXPECT_EQ(steps[0].x, 320.0f);
    EXPECT_EQ(steps[0].y, 200.0f);
    EXPECT_EQ(steps[0].x2, 320.5f);
    EXPECT_EQ(steps[0].y2, 480.0f);
    for (const char* line : {"drag 1 2 3", "drag 1 2 3 x", "drag 1 2 3 4 5"}) {
        EXPECT_FALSE(client::parseWalkScript(line, "walk.txt", steps, error)) << line;
        EXPECT_EQ(error.rfind("walk.txt:1: ", 0), 0u) << error;
    }
}

TEST(WalkScript, AMissingFileIsNamed)
{
    std::vector<WalkStep> steps;
    std::string error;
    EXPECT_FALSE(client::loadWalkScript("/nonexistent/walk.txt", steps, error));
    EXPECT_EQ(error, "/nonexistent/walk.txt: cannot be read");
}

TEST(WalkScript, TheRoadsWalkFileParses)
{
    std::vector<WalkStep> steps;
    std::string error;
    ASSERT_TRUE(client::loadWalkScript(CLIENT_WALK_FILE, steps, error)) << error;
    EXPECT_GE(steps.size(), 8u);
}

// The input seam -----------------------------------------------------------

/// A surface with its own pending events (a window's), recording switches.
class FakeWindowSurface : public engine::platform::GLSurface {
public:
    FakeWindowSurface()
    {
        width_ = 640;
        height_ = 960;
    }
    engine::platform::GLBackendKind kind() const override { return engine::platform::GLBackendKind::Windowed; }
    unsigned int defaultFramebuffer() const override { return 0; }
    bool makeCurrent() override { return true; }
    void present() override {}
    void pollEvents() override
    {
        if (listener() && pendingClick) listener()->onPointer(engine::platform::PointerPhase::Began, 1, 5, 6);
        pendingClick = false;
    }
    void setTextInputActive(bool active) override { textInput = active; }
    void* getProcAddress(const char*) const override { return nullptr; }
    bool pendingClick = false;
    bool textInput = false;
};

class RecordingListener : public engine::platform::GLSurfaceListener {
public:
    void onPointer(engine::platform::PointerPhase phase, std::intptr_t id, float x, float y) override
    {
        events.push_back("pointer " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) + " " +
                         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }
    void onTextInput(const char* utf8) override { events.push_back(std::string("text ") + utf8); }
    void onDeleteBackward() override { events.push_back("backspace"); }
    std::vector<std::string> events;
};

TEST(ScriptedInput, QueuedTouchesTextAndBackspacesReachTheListenerAfterTheWindowsOwnEventsAtTheNextPoll)
{
    auto window = std::make_unique<FakeWindowSurface>();
    FakeWindowSurface* inner = window.get();
    client::ScriptedInputSurface surface(std::move(window));
    EXPECT_EQ(surface.width(), 640);
    RecordingListener listener;
    surface.setListener(&listener);
    using engine::platform::PointerPhase;
    surface.queuePointer(PointerPhase::Began, 320, 480);
    surface.queuePointer(PointerPhase::Ended, 321, 481);
    surface.queueText("阿澄");
    surface.queueDeleteBackward();
    inner->pendingClick = true;
    EXPECT_TRUE(listener.events.empty()) << "nothing is delivered before the poll";
    EXPECT_TRUE(surface.hasQueuedInput());
    surface.pollEvents();
    EXPECT_FALSE(surface.hasQueuedInput());
    ASSERT_EQ(listener.events.size(), 5u);
    EXPECT_EQ(listener.events[0], "pointer 0 1 5,6") << "the window's own click";
    EXPECT_EQ(listener.events[1].substr(0, 10), "pointer 0 ");
    EXPECT_EQ(listener.events[2].substr(0, 10), "pointer 2 ");
    EXPECT_EQ(listener.events[1].substr(10, listener.events[1].rfind(' ') - 10),
              listener.events[2].substr(10, listener.events[2].rfind(' ') - 10))
        << "down and up are one finger";
    EXPECT_EQ(listener.events[1].substr(listener.events[1].rfind(' ') + 1), "320,480");
    EXPECT_EQ(listener.events[3], "text 阿澄");
    EXPECT_EQ(listener.events[4], "backspace") << "in the order queued";

    surface.setTextInputActive(true);
    EXPECT_TRUE(surface.textInputActive());
    EXPECT_TRUE(inner->textInput) << "the window's text input follows";
    surface.queuePointer(PointerPhase::Began, 1, 1);
    surface.pollEvents();
    EXPECT_NE(listener.events.back().substr(10, listener.events.back().rfind(' ') - 10),
              listener.events[1].substr(10, listener.events[1].rfind(' ') - 10))
        << "a new press is a new finger";
}

// The sample set -----------------------------------------------------------

/// The road's windows and the pop-ups and headers they show, by class; a
/// class whose file does not exist yet is not part of the road yet.
const char* const kRoadClasses[] = {
    "QD_Message", "QD_MessageBox2", "QD_MessageBox3", "QD_MessageBox5", "QD_MessageListWnd", "QD_SceneMain",
    "JN_LayerHome", "QD_LayerWarningHeader", "QD_LayerRoleInfoHeader", "QD_LayerChatMain",
    "JN_LayerSelectMonster", "JN_LayerFlipWindow", "QD_SceneStory",
};

TEST(SampleSet, EveryLayoutAndTableTheRoadsWindowsReadIsCompiled)
{
    namespace fs = std::filesystem;
    const fs::path game = fs::path(CLIENT_SOURCE_DIR) / "Classes" / "Game";
    std::vector<fs::path> sources;
    for (const char* layer : {"model", "features", "shell"})
        for (const fs::directory_entry& entry : fs::directory_iterator(game / layer / "login"))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
        for (const char* name : kRoadClasses)
            if (entry.path().filename() == std::string(name) + ".cpp") sources.push_back(entry.path());
    }
    ASSERT_GE(sources.size(), 10u);

    // Every quoted layout or table path in those files.
    std::set<std::string> paths;
    for (const fs::path& source : sources) {
        const std::string text = testsupport::readFile(source.string());
        for (const char* prefix : {"\"ccbfiles/", "\"xml/"}) {
            for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
                const std::size_t end = text.find('"', at + 1);
                if (end == std::string::npos) break;
                const std::string path = text.substr(at + 1, end - at - 1);
                auto endsWith = [&](const std::string& tail) {
                    return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
                };
                // A path with a conversion ("…%d.ccbi") is a pattern, not a file.
                if ((endsWith(".ccbi") || endsWith(".xml")) && path.find('%') == std::string::npos)
                    paths.insert(path);
            }
        }
    }
    ASSERT_TRUE(paths.count("ccbfiles/gui_login_first.ccbi")) << "the scan finds the road's layouts";
    const fs::path compiled(CLIENT_SAMPLE_RESOURCES);
    for (const std::string& path : paths) {
        // A table may ship only as its scrambled twin.
        const bool present = fs::exists(compiled / path) ||
                             (path.size() > 4 && fs::exists(compiled / (path.substr(0, path.size() - 4) + ".xb")));
        EXPECT_TRUE(present) << path << " is read on the road but not in the compiled resources";
    }
}

TEST(SampleSet, TheBundleCarriesTheSettingsTheMovieAndTheAnnouncedResourceVersion)
{
    namespace fs = std::filesystem;
    const fs::path compiled(CLIENT_SAMPLE_RESOURCES);
    EXPECT_TRUE(fs::exists(compiled / "settings.json"));
    EXPECT_TRUE(fs::exists(compiled / "video" / "video1.mp4"));
    const std::string res = testsupport::readFile((compiled / "Res.xml").string());
    const std::string world = testsupport::readFile(DEVSERVER_WORLD);
    // The number after `key` up to the next quote.
    auto numberAfter = [](const std::string& text, const std::string& key) {
        const std::size_t at = text.find(key);
        if (at == std::string::npos) return std::string();
        const std::size_t start = text.find_first_of("0123456789", at + key.size());
        const std::size_t end = text.find('"', start);
        return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
    };
    const std::string bundled = numberAfter(res, "<Signature Version=");
    const std::string announced = numberAfter(world.substr(world.find("\"resources\"")), "\"version\"");
    ASSERT_FALSE(bundled.empty());
    EXPECT_EQ(bundled, announced) << "the update window finds nothing to download";
}

// The road-order check of the run command -----------------------------------

TEST(RoadOrder, TheDevServersLogIsCheckedForTheRoadsOrder)
{
    const std::string road =
        "game 127.0.0.1:1\n"
        "activation GET /active?mac=0&idfa=X\n"
        "http GET /update_info?name=a\n"
        "http GET /jn/chn/MiniVer.xml\n"
        "http GET /server_list?srctype=0\n"
        "http GET /guest?macaddr=X\n"
        "http GET /baseinfo/?account=guest1&loginkey=***\n"
        "tcp connection 1 opened\n"
        "tcp 10013\n"
        "http GET /select?accid=1&serverID=1\n"
        "tcp 12301\n"
        "tcp 10001\n"
        "http GET /record_dev?accid=1&devid=\n"
        "tcp 10101\n";
    auto without = [&](const std::string& line) {
        std::string text = road;
        text.erase(text.find(line), line.size() + 1);
        return text;
    };
    auto swapped = [&](const std::string& a, const std::string& b) {
        std::string text = road;
        const std::size_t i = text.find(a);
        text.replace(i, a.size(), std::string(b.size(), '#'));
        const std::size_t j = text.find(b);
        text.replace(j, b.size(), a);
        text.replace(text.find(std::string(b.size(), '#')), b.size(), b);
        return text;
    };
    struct Case {
        std::string log;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {road, 0, "road order: ok"},
        {without("http GET /guest?macaddr=X"), 1, "no guest request"},
        {swapped("http GET /guest?macaddr=X", "http GET /baseinfo/?account=guest1&loginkey=***"), 1,
         "baseinfo/ (line 6) before guest"},
        {swapped("tcp 12301", "tcp 10001"), 1, "10001 (line 11) before 12301"},
        {swapped("http GET /select?accid=1&serverID=1", "http GET /record_dev?accid=1&devid="), 1,
         "record_dev (line 10) before select"},
        {swapped("tcp 10001", "tcp 10101"), 1, "game request 10101 (line 12) before the account login"},
        {swapped("http GET /update_info?name=a", "activation GET /active?mac=0&idfa=X"), 1,
         "update_info (line 2) before active"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string log = dir.write("devserver.log", c.log);
        const std::string command =
            std::string("bash ") + CLIENT_ROAD_ORDER_SCRIPT + " " + log + " > " + dir.path() + "out.txt";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.says;
        const std::string out = testsupport::readFile(dir.path() + "out.txt");
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

// The secrets check of the run command ---------------------------------------

TEST(RunSecrets, AnyFileOfTheRunFolderHoldingASecretOfTheSampleWorldFailsTheRun)
{
    testsupport::TempDir sample;
    const std::string world = sample.write(
        "world.json", "{ \"accounts\": [ { \"account\": \"hiker\", \"password\": \"trailpass9\" } ],\n"
                      "  \"sharing\": { \"sina\": { \"app_key\": \"42\", \"app_secret\": \"demo-app-secret\" } } }\n");
    const std::string walk = sample.write("walk-pay.txt",
                                          "tap 1 2\ntype hiker\ntype trailpass9\ntype 24681357924\n"
                                          "type 123456\n");
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        int status;
    };
    const Case cases[] = {
        {"a clean run", "client.out", "walk: line 2: type hiker (0.1 s)\nwalk: line 3: type (10 characters)\n", 0},
        {"a password in a trace", "client.out", "walk: line 3: type trailpass9 (0.1 s)\n", 1},
        {"a typed phone number", "client-share.out", "to 24681357924 sent\n", 1},
        {"an app secret in a data folder", "data-share/weibo.json", "{\"secret\":\"demo-app-secret\"}", 1},
        {"a password inside a longer word", "client.out", "loaded xtrailpass9_find.ccbi\n", 0},
        {"a short typed number", "client.out", "walk: line 5: type 123456\n", 0},
    };
    for (const Case& c : cases) {
        testsupport::TempDir run;
        run.write("devserver.log", "http GET /guest?macaddr=X\n");
        run.write(c.file, c.text);
        const std::string command = std::string("bash ") + CLIENT_SOURCE_DIR + "/scripts/check-secrets.sh " + run.path() +
                                    " " + world + " " + walk + " > " + sample.path() + "out.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.what;
        const std::string out = testsupport::readFile(sample.path() + "out.txt");
        if (c.status == 0) {
            EXPECT_NE(out.find("secrets: none in"), std::string::npos) << c.what << ": " << out;
        } else {
            EXPECT_NE(out.find(c.file), std::string::npos) << c.what << ": the file is named: " << out;
        }
        for (const char* secret : {"trailpass9", "24681357924", "demo-app-secret"})
            EXPECT_EQ(out.find(secret), std::string::npos) << c.what << ": the secret itself is not printed: " << out;
    }
}

// Whole runs ---------------------------------------------------------------

using Clock = std::chrono::steady_clock;

/// A started program: its standard output and error go to files, its
/// standard input is a pipe this side holds (closing it stops the dev server).
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
          bool pipeOutput = false, const std::string& dataDir = "")
    {
        int input[2];
        int output[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0) return;
        if (pipeOutput && ::pipe2(output, O_CLOEXEC) != 0) return;
        std::vector<std::string> copies(args);
        std::vector<char*> argv;
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            const int out = pipeOutput ? output[1] : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) ::dup2(out, STDOUT_FILENO);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            if (!dataDir.empty()) ::setenv("CLIENT_DATA_DIR", dataDir.c_str(), 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        m_input = input[1];
        if (pipeOutput) {
            ::close(output[1]);
            m_output = output[0];
        }
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    }
    ~Child()
    {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            wait(testsupport::kHangBound);
        }
        for (int fd : {m_input, m_output, m_pidfd})
            if (fd >= 0) ::close(fd);
    }

    bool started() const { return m_pid > 0 && m_pidfd >= 0; }
    void closeInput()
    {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    /// Waits for the exit within the time-out; false when it did not end.
    bool wait(std::chrono::milliseconds timeout = testsupport::kHangBound)
    {
        if (m_done) return true;
        pollfd fd{m_pidfd, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
        int status = 0;
        if (::waitpid(m_pid, &status, 0) != m_pid) return false;
        m_done = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    int status() const { return m_status; }
    /// One line of the piped standard output within the time-out; "" when none.
    std::string readLine(std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const std::size_t end = m_text.find('\n');
            if (end != std::string::npos) {
                std::string line = m_text.substr(0, end);
                m_text.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{m_output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return "";
            char buffer[256];
            const ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got <= 0) return "";
            m_text.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_done = false;
    int m_status = -1;
    std::string m_text;
};

/// The dev server on the sample world, and the client walking against it.
class WalkRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<Child>(
            std::vector<std::string>{DEVSERVER_PROGRAM, "--data", DEVSERVER_WORLD, "--defaults",
                                     DEVSERVER_DEFAULTS, "--write-settings", dir.path() + "settings.json",
                                     "--write-sdk-settings", dir.path() + "settings-sdk.json"},
            "", dir.path() + "devserver.log", true);
        ASSERT_TRUE(server->started());
        for (int i = 0; i < 3; ++i)
            ASSERT_FALSE(server->readLine(testsupport::kHangBound).empty()) << "the dev server gives its ports";
    }
    void TearDown() override
    {
        if (!server) return;
        server->closeInput();
        EXPECT_TRUE(server->wait());
        EXPECT_EQ(server->status(), 0);
    }

    /// Runs the client on a fresh writable folder with the walk; its status,
    /// or -1 when it did not end within kWalkHangBound.
    int walk(const std::string& walkFile, const std::string& settings = "settings.json")
    {
        Child client({CLIENT_PROGRAM, "--headless", "--settings", dir.path() + settings, "--walk", walkFile,
                      "--shots", shots()},
                     dir.path() + "client.out", dir.path() + "client.err", false, dir.path() + "data");
        if (!client.started() || !client.wait(kWalkHangBound)) return -1;
        return client.status();
    }
    std::string shots() const { return dir.path() + "shots"; }
    std::string clientOutput() const { return testsupport::readFile(dir.path() + "client.out"); }
    std::string clientErrors() const { return testsupport::readFile(dir.path() + "client.err"); }
    std::vector<std::string> savedPngs() const
    {
        std::vector<std::string> names;
        std::istringstream out(clientOutput());
        std::string line;
        const std::string prefix = "walk: saved " + shots() + "/";
        while (std::getline(out, line))
            if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
        return names;
    }

    /// Stops the dev server, then checks a launch on a prepared account of
    /// the data: it logged in through the account window with its own key,
    /// went straight to the loading barrier (no role creation, no story),
    /// sent `requests` in that order from its login on, had every request
    /// answered, and saved `shotsExpected`.
    void expectPreparedLaunch(const char* account, std::initializer_list<const char*> shotsExpected,
                              std::initializer_list<const char*> requests);
    /// The saved PNG `name` shows the main scene's home.
    void expectMainSceneShot(const std::string& name);
    /// Stops the dev server and reads its request log; "" (and a failure)
    /// when it does not stop.
    std::string stopServerAndReadLog()
    {
        server->closeInput();
        if (!server->wait()) {
            ADD_FAILURE() << "the dev server did not stop";
            return "";
        }
        return testsupport::readFile(dir.path() + "devserver.log");
    }
    /// Each of `lines` is found in `log` (the dev server's) after the one
    /// before it; a failure shows the log and the walk's trace.
    void expectInOrder(const std::string& log, std::initializer_list<const char*> lines)
    {
        std::size_t at = 0;
        for (const char* line : lines) {
            const std::size_t found = log.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << " after the line before it:\n"
                                                << log << "\nThe walk:\n" << clientOutput();
            at = found + 1;
        }
    }

    testsupport::TempDir dir;
    std::unique_ptr<Child> server;
};

/// Reads a saved PNG as a frame; false when it cannot be read.
bool readPng(const std::string& path, testsupport::Frame& frame)
{
    const std::string bytes = testsupport::readFile(path);
    engine::platform::DecodedImage image;
    if (bytes.empty() ||
        !engine::platform::decodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image))
        return false;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.pixels.assign(image.pixels.get(), image.pixels.get() + std::size_t{image.width} * image.height * 4);
    return true;
}

/// Whether a toast rests in `frame` (gui_warning_messagelite: a 500 x 60 box
/// centred at 320, 771 from the top, its 2-point border in the colour below):
/// its top and bottom borders run across most of its width.
bool toastShown(const testsupport::Frame& frame)
{
    const testsupport::Rgba8 border{0x8a, 0x9b, 0xc8, 0xff};
    auto borderRowNear = [&](int middle) {
        for (int y = middle - 4; y <= middle + 4; ++y) {
            int matching = 0, all = 0;
            for (int x = 100; x <= 540; x += 8, ++all)
                if (testsupport::pixelIs(frame, x, y, border, 6)) ++matching;
            if (5 * matching >= 4 * all) return true;
        }
        return false;
    };
    return borderRowNear(741) && borderRowNear(799);
}

/// The PNGs of `saved` after the first one whose name ends in `after`, up to the end.
std::vector<std::string> pngsAfter(const std::vector<std::string>& saved, const std::string& after)
{
    auto from = std::find_if(saved.begin(), saved.end(), [&](const std::string& name) {
        return name.size() >= after.size() && name.compare(name.size() - after.size(), after.size(), after) == 0;
    });
    return from == saved.end() ? std::vector<std::string>() : std::vector<std::string>(from + 1, saved.end());
}

/// The first-login panel over the login background as the layouts place them
/// (gui_login_main, gui_login_first), text regions masked.
void expectFirstLoginPanel(testsupport::Frame& actual)
{
    using namespace testsupport::layoutframe;
    using testsupport::Rgba8;
    const Rgba8 background{0x1c, 0x3a, 0x5e, 0xff};
    const Rgba8 logoFill = overTexture(background, {0xe0, 0xa9, 0x3a, 0xff});
    const Rgba8 lineFill = overTexture(background, {0x10, 0x18, 0x2a, 0xc0});
    const Rgba8 blueFill = overTexture(background, {0x3a, 0x78, 0xd0, 0xff});
    const Rgba8 yellowFill = overTexture(background, {0xe0, 0xa9, 0x3a, 0xff});
    const Box logo{320, 850, 420, 180};
    const Box accountLine{320, 420, 440, 64};
    const Box serverLine{320, 330, 440, 64};
    const Box guest{190, 252, 220, 64};
    const Box login{450, 252, 220, 64};
    const Box version{540, 34, 180, 32};
    const Box accountTitle{175, 420, 74, 40};
    const Box account{335, 420, 174, 40};
    const Box serverId{175, 330, 74, 40};
    const Box serverName{335, 330, 174, 40};
    // Wide enough for the state's two-character texts ("爆满", "维护").
    const Box serverStatus{500, 330, 60, 40};
    const Box guestTitle{190, 252, 150, 44};
    const Box loginTitle{450, 252, 90, 44};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    paint(expected, logo, 0, logoFill);
    paint(expected, accountLine, 0, lineFill);
    paint(expected, serverLine, 0, lineFill);
    paint(expected, guest, 0, blueFill);
    paint(expected, login, 0, yellowFill);
    const Rgba8 mask{255, 0, 255, 255};
    // The logo's title, checked for ink, then masked.
    const Box logoTitle{320, 850, 320, 90};
    EXPECT_TRUE(hasInk(actual, logoTitle, logoFill)) << "the logo's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, logo, 30, mask);
        paint(*frame, logoTitle, 0, mask);
        maskEdges(*frame, accountLine, 14, mask);
        maskEdges(*frame, serverLine, 14, mask);
        maskEdges(*frame, guest, 16, mask);
        maskEdges(*frame, login, 16, mask);
    }
    EXPECT_TRUE(hasInk(actual, account, lineFill)) << "the guest's account label is drawn";
    EXPECT_TRUE(hasInk(actual, serverName, lineFill)) << "the chosen server's name is drawn";
    EXPECT_TRUE(hasInk(actual, loginTitle, yellowFill)) << "the login button's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected})
        for (const Box* label : {&version, &accountTitle, &account, &serverId, &serverName, &serverStatus,
                                 &guestTitle, &loginTitle})
            paint(*frame, *label, 0, mask);
    for (auto* frame : {&actual, &expected})
        for (std::size_t i = 3; i < frame->pixels.size(); i += 4) frame->pixels[i] = 255;
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

/// The login notice as gui_warning_login places it: the box, the title and
/// content frames, the heading and the enter button; texts and arrows masked.
void expectLoginNotice(testsupport::Frame& actual)
{
    using testsupport::layoutframe::hasInk;
    namespace notice = testsupport::loginnotice;
    const testsupport::Rgba8 clear{0, 0, 0, 255};
    const notice::Fills fill = notice::fills(clear);
    testsupport::Frame expected = notice::expectedFrame(clear);
    EXPECT_TRUE(hasInk(actual, notice::kHeading, fill.box)) << "the heading";
    EXPECT_TRUE(hasInk(actual, notice::kTitle, fill.frame)) << "the data's top notice";
    EXPECT_TRUE(hasInk(actual, notice::kContent, fill.frame)) << "the data's content notice";
    EXPECT_TRUE(hasInk(actual, notice::kButton, fill.box)) << "the enter button";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        notice::maskVariableParts(*frame);
        for (std::size_t i = 3; i < frame->pixels.size(); i += 4) frame->pixels[i] = 255;
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

/// The main scene's home as its layouts place it (support/MainSceneFrame.h);
/// the broadcast strip masked, as a broadcast may or may not be crossing it,
/// and the chat strip, which shows the chat's latest lines.
void expectMainScene(testsupport::Frame& actual)
{
    namespace mainscene = testsupport::mainscene;
    using testsupport::layoutframe::hasInk;
    testsupport::Frame expected = mainscene::expectedFrame(false);
    testsupport::layoutframe::paint(expected, mainscene::kChat, 0, mainscene::kMask);
    EXPECT_TRUE(hasInk(actual, mainscene::kPower, mainscene::kHomeFill)) << "the fight power";
    EXPECT_TRUE(hasInk(actual, mainscene::kName, mainscene::kHeaderFill)) << "the role's name";
    mainscene::maskLike(expected, actual);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(WalkRun, TheREADMERunsDevServerOffersNoReadOfARole)
{
    client::ExplorerServerReads reads;
    std::string error;
    EXPECT_FALSE(reads.readSettings(dir.path() + "settings.json", error));
    EXPECT_NE(error.find("no explorer key"), std::string::npos) << error;
}

TEST(ExplorerServerReads, TheDevServerStartedForTheExplorerAnswersARolesRecordByTheKeyOfItsSettings)
{
    testsupport::TempDir dir;
    Child server({DEVSERVER_PROGRAM, "--data", DEVSERVER_WORLD, "--defaults", DEVSERVER_DEFAULTS, "--write-settings",
                  dir.path() + "settings.json", "--explorer-reads"},
                 "", dir.path() + "devserver.log", true);
    ASSERT_TRUE(server.started());
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(server.readLine(testsupport::kHangBound).empty()) << "the dev server gives its ports";
    // The key is this run's: the settings file is its owner's alone.
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() + "settings.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    client::ExplorerServerReads reads;
    std::string error;
    ASSERT_TRUE(reads.readSettings(dir.path() + "settings.json", error)) << error;
    client::RoleRecord veteran;
    ASSERT_TRUE(reads.read(1004, veteran, error)) << error;
    EXPECT_EQ(veteran["level"], 40);
    EXPECT_EQ(veteran["vip"], 6);
    EXPECT_EQ(veteran["gold"] + veteran["goldBonus"], 6300);
    client::RoleRecord none;
    EXPECT_FALSE(reads.read(999999, none, error));
    EXPECT_NE(error.find("404"), std::string::npos) << error;

    server.closeInput();
    EXPECT_TRUE(server.wait());
    // The key is in no line of the dev server's log.
    std::ifstream settings(dir.path() + "settings.json");
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"explorerKey\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t open = text.find('"', text.find(':', at)) + 1;
    const std::string key = text.substr(open, text.find('"', open) - open);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(testsupport::readFile(dir.path() + "devserver.log").find(key), std::string::npos);
}

TEST(ExplorerServerReads, AnAnswerThatIsNoRecordIsRefused)
{
    client::RoleRecord record;
    EXPECT_TRUE(client::ExplorerServerReads::parseRecord("coin 5\nitem.20001 2\n", record));
    EXPECT_EQ(record, (client::RoleRecord{{"coin", 5}, {"item.20001", 2}}));
    for (const char* bad : {"", "coin\n", "coin five\n", " 5\n", "coin 5x\n", "coin 99999999999999999999\n"})
        EXPECT_FALSE(client::ExplorerServerReads::parseRecord(bad, record)) << bad;
}

TEST_F(WalkRun, TheLoginRoadIsWalkedToTheMainSceneWithAPngPerScreenAndTheServerSeesItInOrder)
{
    ASSERT_EQ(walk(CLIENT_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    // One PNG per screen of the road, numbered from 01 in order, and the
    // walk's shots. Screens that may give way before they settle are
    // optional: the movie's (skipped by a tap) and the starter choice's once
    // confirmed (the loading barrier's time).
    std::vector<std::string> screens;
    for (const std::string& name : saved) {
        if (name.size() < 4 || name[2] != '-') continue;
        char number[3] = {name[0], name[1], 0};
        EXPECT_EQ(std::atoi(number), static_cast<int>(screens.size()) + 1) << all;
        screens.push_back(name.substr(3, name.size() - 7));
    }
    if (!screens.empty() && screens.front() == "MoviePlayerStandIn") screens.erase(screens.begin());
    // So are the screens that wait on the web server before the login window
    // (the login background, the version check): they last as long as its
    // answers take, which may be many frames of a walk not drawing them.
    for (const char* waiting : {"QD_SceneLoginBackground", "QD_LayerVersionCheck"})
        if (!screens.empty() && screens.front() == waiting) screens.erase(screens.begin());
    if (screens.size() > 6 && screens[6] == "JN_LayerSelectMonster") screens.erase(screens.begin() + 6);
    const std::vector<std::string> road = {"QD_LayerFirstLogin", "QD_SceneServerList", "QD_LayerFirstLogin",
                                           "QD_SceneRoleCreate", "JN_LayerSelectMonster",
                                           "JN_LayerSelectGerConfirm", "QD_LoginNotice"};
    ASSERT_GT(screens.size(), road.size()) << all;
    for (std::size_t i = 0; i < road.size(); ++i) EXPECT_EQ(screens[i], road[i]) << i << ": " << all;
    // Then the main scene's screens, named by the window shown (the walk's
    // "wait QD_SceneMain" passed, or the status would not be 0): none of the
    // road's.
    for (std::size_t i = road.size(); i < screens.size(); ++i)
        EXPECT_EQ(std::count(road.begin(), road.end(), screens[i]), 0) << i << ": " << all;
    // The tutorial's first part a new player meets: the welcome box and the
    // pointer on the campaign entrance, which opens the chapter pages.
    for (const char* shot : {"login-ready.png", "role-create.png", "login-notice.png", "main-scene.png",
                             "tutorial-welcome.png", "tutorial-campaign.png", "campaign-pages.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    for (const std::string& name : saved) EXPECT_EQ(::access((shots() + "/" + name).c_str(), R_OK), 0) << name;

    // Every layout and table the road read was in the compiled resources.
    const std::string output = clientOutput() + clientErrors();
    EXPECT_EQ(output.find("CCBReader: cannot read"), std::string::npos) << output;
    EXPECT_EQ(output.find("[xml "), std::string::npos) << output;

    // The dev server's log in road order, by the script the run command uses.
    server->closeInput();
    ASSERT_TRUE(server->wait());
    const std::string check =
        std::string("bash ") + CLIENT_ROAD_ORDER_SCRIPT + " " + dir.path() + "devserver.log > " + dir.path() + "road.txt";
    EXPECT_EQ(std::system(check.c_str()), 0) << testsupport::readFile(dir.path() + "road.txt")
                                             << testsupport::readFile(dir.path() + "devserver.log");
    // Role creation in its order (name check, creation, starter), then the
    // loading barrier's first request, the role information, and the
    // tutorial's steps reported and its first part kept.
    expectInOrder(testsupport::readFile(dir.path() + "devserver.log"),
                  {"tcp 10001\n", "tcp 10016\n", "tcp 10003\n", "tcp 10182\n", "tcp 10101\n", "tcp 10302\n",
                   "tcp 10136\n", "tcp 10155\n"});

    testsupport::Frame panel;
    ASSERT_TRUE(readPng(shots() + "/login-ready.png", panel));
    ASSERT_EQ(panel.width, 640);
    ASSERT_EQ(panel.height, 960);
    expectFirstLoginPanel(panel);

    testsupport::Frame notice;
    ASSERT_TRUE(readPng(shots() + "/login-notice.png", notice));
    ASSERT_EQ(notice.width, 640);
    ASSERT_EQ(notice.height, 960);
    expectLoginNotice(notice);
}

TEST_F(WalkRun, ARoleWithoutItsStarterGoesThroughTheOpeningStoryToTheStarterChoice)
{
    ASSERT_EQ(walk(CLIENT_STORY_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    // The screens in the order they came: the account window, then the story
    // before the starter choice, and no role creation on the way.
    std::vector<std::string> screens;
    for (const std::string& name : saved)
        if (name.size() > 7 && name[2] == '-') screens.push_back(name.substr(3, name.size() - 7));
    auto at = [&](const char* screen) {
        return std::find(screens.begin(), screens.end(), screen) - screens.begin();
    };
    const auto count = static_cast<std::ptrdiff_t>(screens.size());
    ASSERT_LT(at("QD_LayerAccountMgr"), count) << all;
    ASSERT_LT(at("QD_SceneStory"), count) << all;
    ASSERT_LT(at("JN_LayerSelectMonster"), count) << all;
    ASSERT_LT(at("QD_SceneMain"), count) << all;
    EXPECT_LT(at("QD_LayerAccountMgr"), at("QD_SceneStory")) << all;
    EXPECT_LT(at("QD_SceneStory"), at("JN_LayerSelectMonster")) << all;
    EXPECT_LT(at("JN_LayerSelectMonster"), at("QD_SceneMain")) << all;
    EXPECT_EQ(at("QD_SceneRoleCreate"), count) << all;
    for (const char* shot : {"account-window.png", "story-part2.png", "story-main-scene.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The story's line is typed out in its box (gui_story_dialog: the box
    // from (20, 180), 600 by 148, the line from (40, 312) down).
    testsupport::Frame story;
    ASSERT_TRUE(readPng(shots() + "/story-part2.png", story));
    ASSERT_EQ(story.width, 640);
    ASSERT_EQ(story.height, 960);
    const testsupport::layoutframe::Box line{320, 292, 560, 40};
    const testsupport::Rgba8 boxFill{story.pixels[((960 - 200) * 640 + 320) * 4],
                                     story.pixels[((960 - 200) * 640 + 320) * 4 + 1],
                                     story.pixels[((960 - 200) * 640 + 320) * 4 + 2], 255};
    EXPECT_TRUE(testsupport::layoutframe::hasInk(story, line, boxFill)) << "the part's line";

    // The account logged in with its own key, its role took a starter (no
    // role was made) and the loading barrier followed.
    const std::string log = stopServerAndReadLog();
    EXPECT_NE(log.find("http GET /baseinfo/?account=storyteller&"), std::string::npos) << log;
    EXPECT_EQ(log.find("tcp 10003\n"), std::string::npos) << log;
    expectInOrder(log, {"tcp 10001\n", "tcp 10182\n", "tcp 10101\n"});
}

void WalkRun::expectPreparedLaunch(const char* account, std::initializer_list<const char*> shotsExpected,
                                   std::initializer_list<const char*> requests)
{
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : shotsExpected) EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    const std::string log = stopServerAndReadLog();
    EXPECT_NE(log.find(std::string("http GET /baseinfo/?account=") + account + "&"), std::string::npos) << log;
    EXPECT_EQ(log.find("tcp 10003\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tcp 10182\n"), std::string::npos) << log;
    const std::size_t login = log.find("tcp 10001\n");
    ASSERT_NE(login, std::string::npos) << log;
    expectInOrder(log.substr(login), requests);
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

void WalkRun::expectMainSceneShot(const std::string& name)
{
    testsupport::Frame home;
    ASSERT_TRUE(readPng(shots() + "/" + name, home)) << name;
    ASSERT_EQ(home.width, 640);
    ASSERT_EQ(home.height, 960);
    expectMainScene(home);
}

TEST_F(WalkRun, TheFirstCampaignBattleIsFoughtFromTheChapterPagesToTheWonChapter)
{
    ASSERT_EQ(walk(CLIENT_CAMPAIGN_WALK_FILE), 0) << clientOutput() << clientErrors();
    // The chapter page, chapter 1 with its first dungeon's plot, the battle
    // and its result, and the chapter after the first win with its plot.
    expectPreparedLaunch("pathfinder", {"campaign-pages.png", "chapter-1.png", "chapter-1-plot.png", "battle.png",
                                        "pve-result.png", "chapter-1-won-plot.png", "chapter-1-won.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10203\n", "tcp 10206\n"});
}

TEST_F(WalkRun, TheTutorialsSecondPartPointsAtTheTasksAndTheHomeComesBack)
{
    ASSERT_EQ(walk(CLIENT_TUTORIAL_WALK_FILE), 0) << clientOutput() << clientErrors();
    // The pointer on the task entrance, the tasks' panel, and the home once
    // the tutorial is over.
    expectMainSceneShot("home-after-campaign.png");
    expectPreparedLaunch("homeward", {"tutorial-tasks.png", "tasks.png", "home-after-campaign.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10136\n", "tcp 10155\n"});
}

TEST_F(WalkRun, TheRolesScreensChangeTheHeadAndPutTheSwordOnTheStarter)
{
    ASSERT_EQ(walk(CLIENT_LINEUP_WALK_FILE), 0) << clientOutput() << clientErrors();
    // The role detail and head portrait choice, the line-up page (the
    // starter standing in the first position), the general list and its
    // handbook, the weapon list, the line-up with the sword worn and its
    // order page.
    expectPreparedLaunch("squire", {"role-detail.png", "head-portrait.png", "lineup.png", "general-list.png",
                                    "handbook.png", "lineup-starter.png", "equip-list.png", "lineup-equipped.png",
                                    "lineup-order.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10157\n", "tcp 10611\n"});
}

TEST_F(WalkRun, TheFirstExploreFindsADungeonEncounterThatIsFought)
{
    ASSERT_EQ(walk(CLIENT_EXPLORATION_WALK_FILE), 0) << clientOutput() << clientErrors();
    // An explore, the dungeon encounter's list and its fight.
    expectPreparedLaunch("scout", {"exploration.png", "encounter-detail.png", "encounter-list.png",
                                   "encounter-result.png", "encounter-list-fought.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10501\n", "tcp 10504\n", "tcp 10507\n"});
}

TEST_F(WalkRun, LaterExploresFindNothingThenALevyThatIsCollected)
{
    ASSERT_EQ(walk(CLIENT_LEVY_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("forager", {"levy-collect.png", "levy-collected.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10501\n", "tcp 10501\n", "tcp 10514\n"});
}

TEST_F(WalkRun, LaterExploresFindTheGeneralShopThenATreasureHunt)
{
    ASSERT_EQ(walk(CLIENT_EXPLORE_SHOP_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("trader",
                         {"explore-shop.png", "treasure-detail.png", "exploration-after.png", "treasure-countdown.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10501\n", "tcp 10501\n"});
}

TEST_F(WalkRun, AVeteranLogsInThroughTheAccountWindowOpensTheWorldWindowAndBuysEnergyFromTheHeader)
{
    ASSERT_EQ(walk(CLIENT_VETERAN_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectMainSceneShot("veteran-main-scene.png");
    // The account bought energy once (10105).
    expectPreparedLaunch("veteran", {"veteran-main-scene.png", "world-window.png", "broadcast-strip.png",
                                     "energy-buy-box.png", "energy-bought.png", "energy-after.png"},
                         {"tcp 10001\n", "tcp 10101\n", "tcp 10105\n"});
    // A picture is the screen as shown: opaque also where a translucent layer
    // (the purchase box's dimming, the broadcast strip) lay over the rest.
    for (const char* name : {"energy-buy-box.png", "broadcast-strip.png"}) {
        testsupport::Frame frame;
        ASSERT_TRUE(readPng(shots() + "/" + name, frame)) << name;
        std::size_t seeThrough = 0;
        for (std::size_t alpha = 3; alpha < frame.pixels.size(); alpha += 4) seeThrough += frame.pixels[alpha] != 255;
        EXPECT_EQ(seeThrough, 0u) << name;
    }
}

TEST_F(WalkRun, AWindowThatNeverComesFailsWithinItsTimeOutNamingTheStepAndKeepsTheLastFrame)
{
    const std::string walkFile = dir.write("broken.txt",
                                           "# a window that is\n"
                                           "# never built\n"
                                           "wait QD_NoSuchWindow 2\n"
                                           "shot never\n");
    const auto start = Clock::now();
    const int status = walk(walkFile);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the client ended by itself";
    EXPECT_NE(clientErrors().find("walk: line 3: \"wait QD_NoSuchWindow 2\" failed: timed out after 2 s"),
              std::string::npos)
        << clientErrors();
    EXPECT_LT(took, 30.0) << "the run ends soon after the step's time-out";
    testsupport::Frame last;
    EXPECT_TRUE(readPng(shots() + "/last-frame.png", last));
    EXPECT_EQ(last.width, 640);
    EXPECT_EQ(::access((shots() + "/never.png").c_str(), F_OK), -1) << "no step after the failed one ran";
}

TEST_F(WalkRun, AFaultyWalkFileIsRefusedBeforeTheClientStarts)
{
    const std::string walkFile = dir.write("faulty.txt", "wait MoviePlayerStandIn\ntap 320 four-eighty\n");
    EXPECT_EQ(walk(walkFile), 2);
    EXPECT_NE(clientErrors().find(walkFile + ":2: \"four-eighty\" is not a coordinate"), std::string::npos)
        << clientErrors();
    EXPECT_EQ(clientOutput().find("frames drawn"), std::string::npos) << "no frame was drawn";
    EXPECT_EQ(::access(shots().c_str(), F_OK), -1) << "nothing was made";
    EXPECT_EQ(testsupport::readFile(dir.path() + "devserver.log").find("/active"), std::string::npos)
        << "no install ping: the client never launched";
}

TEST_F(WalkRun, TheVeteranHandsInATaskAndSeesTheAchievementToasts)
{
    ASSERT_EQ(walk(CLIENT_TASKS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"tasks-daily.png", "tasks-handed-in.png", "achievement-toast.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The tasks were asked for at loading, then one was handed in; each
    // request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 20103\n", "tcp 20105\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranOpensTheDoneAchievementsAndCollectsTheDailyReward)
{
    ASSERT_EQ(walk(CLIENT_DAILY_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"achievements-done.png", "daily-reward.png", "daily-collected.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The tasks were asked for at loading, then the daily reward was
    // collected; each request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 20103\n", "tcp 11005\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranWalksTheTowerRaidThroughAFightToTheReviveCountdown)
{
    ASSERT_EQ(walk(CLIENT_BOSS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"boss-world-window.png", "boss-tower-raid.png", "boss-tower-battle.png",
                             "boss-tower-result.png", "boss-tower-revive.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The window asked for the raid's state, then fought.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11201\n", "tcp 11231\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranReadsTheTowerRaidsLastReportAndRankingAndOpensTheLabRaid)
{
    ASSERT_EQ(walk(CLIENT_BOSS_REPORTS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"boss-last-report.png", "boss-ranking.png", "boss-lab-raid.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The window asked for the raid's state, then for the last report and
    // the ranking; the lab raid was asked for after the tower was left.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11201\n", "tcp 11211\n", "tcp 11216\n", "tcp 11204\n", "tcp 12401\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranTakesARewardRepliesToALetterAndRefusesAFriendRequestInTheMailbox)
{
    ASSERT_EQ(walk(CLIENT_MAIL_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"mail-home.png", "mail-system.png", "mail-take.png", "mail-personal.png",
                             "mail-write.png", "mail-refused.png", "mail-personal-after.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    const std::string log = stopServerAndReadLog();
    // The unread counts at loading, the system list, the take, the personal
    // list, the letter sent and the friend request refused.
    expectInOrder(log, {"tcp 11420\n", "tcp 11401\n", "tcp 11406\n", "tcp 11401\n", "tcp 11410\n", "tcp 11408\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranOpensTheHomeLandBaseWithItsRulesAndLogAndGoesHome)
{
    ASSERT_EQ(walk(CLIENT_HOMELAND_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"homeland.png", "homeland-rules.png", "homeland-log.png", "homeland-home-again.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The stead and the log came with the loading barrier (20205, 20226), and every request was answered.
    const std::string log = stopServerAndReadLog();
    for (const char* request : {"tcp 20205\n", "tcp 20226\n"})
        EXPECT_NE(log.find(request), std::string::npos) << request << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranWalksToTheArenaFightsAndClimbs)
{
    ASSERT_EQ(walk(CLIENT_ARENA_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"arena-world-window.png", "arena-front-page.png", "arena-battle.png", "arena-result.png",
                             "arena-world-again.png", "arena-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The ladder list, then the challenge.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10801\n", "tcp 10804\n"});
    EXPECT_EQ(log.find("tcp 10804 refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranOpensTheArenaReportsAndTopEightAndReplaysATopEightFight)
{
    ASSERT_EQ(walk(CLIENT_ARENA_REPLAY_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"arena-reports.png", "arena-top-eight.png", "arena-replay.png", "arena-replay-result.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The ladder list, the top eight and the replay, in order.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10801\n", "tcp 10806\n", "tcp 10809\n"});
    EXPECT_EQ(log.find("tcp 10809 refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranOpensTheShopFromTheHomeBuysOnThePointsPageAndSeesThePackAndTopUpPages)
{
    ASSERT_EQ(walk(CLIENT_SHOPS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"shop-mystery.png", "shop-points.png", "shop-points-bought.png", "shop-ingots.png",
                             "shop-pay.png", "shops-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The shop's stock was asked for at loading, then one purchase (10704)
    // went out from the points page, and every request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10001\n", "tcp 10710\n", "tcp 10704\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranRunsTheEndlessDungeonToItsFirstResultAndDrawsThePassReward)
{
    ASSERT_EQ(walk(CLIENT_DUNGEON_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"dungeon-lobby.png", "dungeon-rank.png", "dungeon-node.png", "dungeon-battle.png",
                             "dungeon-result.png", "dungeon-pass-reward.png", "dungeon-cards.png",
                             "dungeon-node-after.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The banner asked for the state, the lobby for the rank list and the
    // run, the node fought, and the cards asked for the draw.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11301\n", "tcp 11313\n", "tcp 11304\n", "tcp 11331\n", "tcp 11370\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranSignsUpForTheWorldKingFromTheWorldWindow)
{
    ASSERT_EQ(walk(CLIENT_WORLDKING_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"worldking-world-row.png", "worldking-join.png", "worldking-join-confirm.png",
                             "worldking-signed.png", "worldking-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The open flag at loading, the entrance's request, then the sign-up.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 13642\n", "tcp 13601\n", "tcp 13621\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranAttacksOnTheWorldKingBattlefieldAndLooksAtTheRankings)
{
    ASSERT_EQ(walk(CLIENT_WORLDKING_FIELD_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"worldking-ladder.png", "worldking-battle.png", "worldking-result.png",
                             "worldking-ranks.png", "worldking-guess.png", "worldking-records.png",
                             "worldking-replay.png", "worldking-field-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The sign-up's toast has faded before the sign-up window closes: no
    // later screen is saved under it.
    const std::vector<std::string> later = pngsAfter(saved, "-JN_LayerWorldKingJoin.png");
    ASSERT_FALSE(later.empty()) << all;
    for (const std::string& name : later) {
        testsupport::Frame frame;
        ASSERT_TRUE(readPng(shots() + "/" + name, frame)) << name;
        EXPECT_FALSE(toastShown(frame)) << name;
    }

    // The battlefield's page, the attack, then the rankings; leaving told.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 13621\n", "tcp 13601\n", "tcp 13619\n", "tcp 13610\n", "tcp 13607\n", "tcp 13613\n",
                        "tcp 13623\n", "tcp 13630\n", "tcp 13635\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheSdkBuildLogsAGuestInThroughThePublishersLoginScreenToTheMainSceneAndLogsOutFromTheSettings)
{
    ASSERT_EQ(walk(CLIENT_SDK_LOGIN_WALK_FILE, "settings-sdk.json"), 0)
        << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"sdk-countdown.png", "sdk-login.png", "sdk-register.png", "sdk-agreement.png",
                             "sdk-main-scene.png", "sdk-settings.png", "sdk-logged-out.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The guest was made and logged in by the SDK, then the game logged in
    // with its name and the key of the SDK login's session token, and the
    // socket login followed.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"sdk POST alg.lg", "sdk POST lgn.lg", "/login_wrmp_ios?sessionID=g", "&loginkey=***&curtime=",
                        "tcp 10001\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranReinforcesRanksUpAndRefinesItsStartersEquipment)
{
    ASSERT_EQ(walk(CLIENT_EQUIP_GROWTH_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"growth-change-list.png", "growth-reinforce.png", "growth-reinforced-once.png", "growth-reinforced.png",
                             "growth-rankup.png", "growth-food-list.png", "growth-ranked-up.png", "growth-treasure.png",
                             "growth-treasure-choice.png", "growth-treasure-chosen.png", "growth-treasure-refined.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // Reinforce once and automatically, a rank-up and a refinement, in that
    // order, every one answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10620\n", "tcp 10622\n", "tcp 10625\n", "tcp 10633\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranBuysCoinsAndClaimsTheNoonEnergyInTheActivityHub)
{
    ASSERT_EQ(walk(CLIENT_ACTIVITIES_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"activities-home.png", "activities-hub-coins.png", "activities-coins-bought.png",
                             "activities-energy.png", "activities-energy-claimed.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The toast naming the coins, then the energy, still shows once the
    // reward's sparkles have died out.
    for (const char* shot : {"activities-coins-bought.png", "activities-energy-claimed.png"}) {
        testsupport::Frame frame;
        ASSERT_TRUE(readPng(shots() + "/" + shot, frame)) << shot;
        EXPECT_TRUE(toastShown(frame)) << shot;
    }

    // The list at loading, then a coin purchase and an energy claim, in
    // order, every one answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11901\n", "tcp 10105\n", "tcp 10126\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranSeesTheRechargePageAndExchangesOnTheExchangePage)
{
    ASSERT_EQ(walk(CLIENT_ACTIVITIES_PAGE_WALK_FILE), 0) << clientOutput()
                                                                                    << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot :
         {"activities-recharge-page.png", "activities-exchange-page.png", "activities-exchange-claimed.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The list, both details and the exchange's claim, in order, every one answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11901\n", "tcp 11910\n", "tcp 11910\n", "tcp 11920\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranChatsFromTheFloatingButtonOpensASpeakersBoardAndSendsFeedback)
{
    ASSERT_EQ(walk(CLIENT_CHAT_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"chat-home.png", "chat-window.png", "chat-board.png", "chat-sent.png",
                             "chat-feedback.png", "chat-home-after.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The recent lines were asked at loading, then a line (12601) and a
    // feedback (10134) went out, and every request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 12608\n", "tcp 12601\n", "tcp 10134\n"});
    EXPECT_NE(log.find("feedback \"建议\""), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranFeedsAGeneralOpensItsRankUpAndSellsGenerals)
{
    ASSERT_EQ(walk(CLIENT_GENERAL_GROWTH_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("veteran",
                         {"growth-levelup-food.png", "growth-food-list.png", "growth-levelup.png", "growth-rankup.png",
                          "growth-sale-chosen.png", "growth-sale.png"},
                         {"tcp 10001\n", "tcp 10422\n", "tcp 10414\n"});
}

TEST_F(WalkRun, AVeteransRankNineGeneralTakesTheGodStepAndGivesARankBack)
{
    ASSERT_EQ(walk(CLIENT_GENERAL_GROWTH_GOD_WALK_FILE), 0) << clientOutput()
                                                                                      << clientErrors();
    expectPreparedLaunch("veteran",
                         {"growth-god.png", "growth-god-done.png", "growth-restore.png", "growth-restore-done.png"},
                         {"tcp 10001\n", "tcp 10424\n", "tcp 10475\n"});
}

TEST_F(WalkRun, AVeteranOpensTheSummonShopFromTheHomeDrawsTenAndSeesTheEquipmentAndTopUpPages)
{
    ASSERT_EQ(walk(CLIENT_SUMMON_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot :
         {"summon-general.png", "summon-ten.png", "summon-equipment.png", "summon-pay.png", "summon-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The summon boxes were asked for at loading, then one draw (12003) went
    // out, and every request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10001\n", "tcp 12007\n", "tcp 12003\n"});
    EXPECT_EQ(log.find("tcp 12003 refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVipPackAndTopUpEntrancesAndTheHeaderTopUpButtonOpenTheShopWindowOnTheirPages)
{
    ASSERT_EQ(walk(CLIENT_SHOP_ENTRANCES_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"vip-pack-entrance.png", "charge-entrance.png", "header-charge.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    EXPECT_EQ(stopServerAndReadLog().find("not answered"), std::string::npos);
}

}  // namespace

TEST_F(WalkRun, AVeteranSowsASeedAndOpensTheMachineInformationAndTheUnlockConfirmation)
{
    ASSERT_EQ(walk(CLIENT_HOMELAND_PLAY_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"homeland-seeds.png", "homeland-machine.png", "homeland-unlock.png", "homeland-pets.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The free seed was sown through the seed window, and every request was answered.
    const std::string log = stopServerAndReadLog();
    EXPECT_NE(log.find("tcp 20215\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tcp 20209\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranPagesThroughTheEventsScreenSignsInScrollsTheLevelRaceAndCollectsARebate)
{
    ASSERT_EQ(walk(CLIENT_EVENTS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"events-worship.png", "events-worship-signed.png", "events-energy.png",
                             "events-activity.png", "events-race.png", "events-race-scrolled.png", "events-gift.png",
                             "events-gift-collected.png", "events-gift-claimed.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The loading's list and sign-in state; the first opening's list, the
    // sign-in and an activity's entries; the second opening's race panel
    // asking its refresh as it is built, then the screen's list; the collect
    // and the rebate asked again after it. Every request was answered.
    const std::string log = stopServerAndReadLog();
    std::size_t at = 0;
    for (const char* step : {"tcp 11901\n", "tcp 11945\n", "tcp 11901\n", "tcp 11949\n", "signed day 3", "tcp 11910\n",
                             "tcp 11962\n", "tcp 11901\n", "tcp 11955\n", "collected activity 1", "tcp 11951\n"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << " in order:\n" << log;
        ++at;
    }
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranChatsMutesAndOpensTheMailSettingsGiftCodeAndInvitations)
{
    ASSERT_EQ(walk(CLIENT_SOCIAL_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"social-chat.png", "social-chat-sent.png", "social-board.png", "social-mute-list.png",
                             "social-mail.png", "social-settings.png", "social-gift.png", "social-invite.png",
                             "social-invited.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The line, the mute, the gift code, the invitation state and the invited
    // list went out in that order, and every request was answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 12601\n", "tcp 12604\n", "tcp 12201\n", "tcp 11801\n", "tcp 11830\n"});
}

TEST_F(WalkRun, AVeteranWalksTheFriendTabsInvitesAPlayerTakesEveryGiftAndPicksAFriendForALetter)
{
    ASSERT_EQ(walk(CLIENT_FRIENDS_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"friends-list.png", "friends-add.png", "friends-invited.png", "friends-gifts.png",
                             "friends-taken.png", "friends-delete.png", "friends-list-after.png",
                             "friends-mail-list.png", "friends-mail-letter.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The list was asked at loading, then a batch to add, the take-all and
    // an invitation, which the player accepted at once; every request was
    // answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 11701\n", "tcp 11706\n", "tcp 11747\n", "tcp 11708\n", "friend invite 31001, accepted\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranOpensTheBagSellsEquipmentAndUnitesPieces)
{
    ASSERT_EQ(walk(CLIENT_BAG_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"bag-window.png", "bag-equipment.png", "bag-sale-list.png", "bag-sold.png",
                             "bag-pieces.png", "bag-union.png", "bag-items.png", "bag-box-opened.png",
                             "bag-formulas.png", "bag-formula-sale.png", "bag-formula-sold.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // A sale, a union, a box opened and a formula sold, in that order, all answered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10607\n", "tcp 10631\n", "tcp 12001\n", "tcp 10607\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheSdkBuildsTopUpOpensTheRechargeCentresChannelChooser)
{
    ASSERT_EQ(walk(CLIENT_RECHARGE_WALK_FILE, "settings-sdk.json"), 0)
        << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"sdk-recharge-main-scene.png", "sdk-topup.png", "sdk-recharge-chooser.png",
                             "sdk-recharge-form.png", "sdk-recharge-done.png", "sdk-recharge-credited.png",
                             "sdk-recharge-closed.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The SDK login, the channel list for the game server of the role, the
    // Alipay order and its payment page, which the game server credits; the
    // return address is never loaded.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"sdk POST lgn.lg", "/login_wrmp_ios?sessionID=g", "sdk POST gpl.do serverId=1",
                        "sdk POST pali.lg", "sdk GET /pay/ali/", "payment: 30 yuan credited"});
    EXPECT_EQ(log.find("palicb.lg"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, ARankNineteenGeneralTakesTheSaintStepFromItsRankUpWindow)
{
    ASSERT_EQ(walk(CLIENT_GENERAL_GROWTH_SAINT_WALK_FILE), 0) << clientOutput()
                                                                                        << clientErrors();
    expectPreparedLaunch("summit", {"growth-saint-rankup.png", "growth-saint.png", "growth-saint-done.png"},
                         {"tcp 10001\n", "tcp 10424\n"});
}

TEST_F(WalkRun, AVeteranOpensThePveMenuAndThePvpPageFromTheHomeAndTheWorldWindow)
{
    ASSERT_EQ(walk(CLIENT_PVE_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("veteran", {"pve-menu.png", "pvp-menu.png", "pve-world.png"}, {"tcp 10001\n"});
}

TEST_F(WalkRun, AVeteranReachesEachModeOfThePvpHubFromThePvpPage)
{
    ASSERT_EQ(walk(CLIENT_PVP_WALK_FILE), 0) << clientOutput() << clientErrors();
    // Each mode's page asks for its state or leaves through the dev server:
    // the king's and the emperor's leaves are answered like any request.
    expectPreparedLaunch("veteran",
                         {"pvp-page.png", "pvp-treasure-rob.png", "pvp-king.png", "pvp-emperor.png",
                          "pvp-championship.png", "pvp-home.png"},
                         {"tcp 10001\n", "tcp 12106\n", "tcp 12809\n"});
}

TEST_F(WalkRun, AVeteranComposesByAutoPickAndByAFormulaAndReadsTheRules)
{
    ASSERT_EQ(walk(CLIENT_COMPOSE_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"compose-window.png", "compose-choose-general.png", "compose-choose-equipment.png",
                             "compose-cards.png", "compose-equipment.png", "compose-rules.png",
                             "compose-formula.png", "compose-formula-cards.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // Two composes were sent and every request was answered.
    const std::string log = stopServerAndReadLog();
    const std::size_t first = log.find("tcp 13201\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("tcp 13201\n", first + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranSharesTheInviteCardToTheMessagingAppsTimeline)
{
    ASSERT_EQ(walk(CLIENT_SHARE_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("veteran", {"share-invite.png", "share-invite-shared.png"},
                         {"tcp 10001\n", "tcp 11801\n", "tcp 10130\n"});
    // The invitation's text message went through the dev server's gateway.
    for (const char* shot : {"invite-sms.png", "invite-sms-sent.png"})
        EXPECT_TRUE(contains(savedPngs(), shot)) << shot;
    const std::string log = testsupport::readFile(dir.path() + "devserver.log");
    EXPECT_NE(log.find("sms send to 1 recipient(s): sent"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranPlaysA3v3MatchReadsTheLadderAndTheRules)
{
    ASSERT_EQ(walk(CLIENT_TEAM3_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"3v3-teams.png", "3v3-battle.png", "3v3-result.png", "3v3-ladder.png", "3v3-rules.png",
                             "3v3-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The teams, then the fight; every request was answered.
    const std::string log = stopServerAndReadLog();
    const std::size_t teams = log.find("tcp 13501\n");
    ASSERT_NE(teams, std::string::npos) << log;
    EXPECT_NE(log.find("tcp 13507\n", teams), std::string::npos) << log;
    EXPECT_EQ(log.find("tcp 13507 refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, APlayerVisitsAFriendsHomeLandFromTheFriendWindowAndChargesAMachine)
{
    ASSERT_EQ(walk(CLIENT_HOMELAND_FRIEND_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"homeland-friend.png", "homeland-charged.png", "homeland-own-again.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The visit was asked before the charge, and the charge was answered.
    const std::string log = stopServerAndReadLog();
    const std::size_t visit = log.find("tcp 20207\n");
    ASSERT_NE(visit, std::string::npos) << log;
    EXPECT_NE(log.find("tcp 20223\n", visit), std::string::npos) << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranSignsUpForThePerfectRaceAndWatchesItsGroupsLiveFeed)
{
    ASSERT_EQ(walk(CLIENT_RACE_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"race-world-row.png", "race-apply.png", "race-signed.png", "race-rule.png",
                             "race-main-group.png", "race-players.png", "race-history.png", "race-main-live.png",
                             "race-group-live.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;

    // The info, the sign-up, the group's players and history, entering the
    // live room and leaving it, in this order.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 13412\n", "tcp 13410\n", "tcp 13408\n", "tcp 13404\n", "tcp 13414\n", "tcp 13415\n"});
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheSdkBuildPaysByBankCardAndByAChinaMobilePrepaidCard)
{
    ASSERT_EQ(walk(CLIENT_RECHARGE_CARDS_WALK_FILE, "settings-sdk.json"), 0)
        << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"sdk-cards-main-scene.png", "sdk-unionpay-form.png", "sdk-unionpay-done.png",
                             "sdk-unionpay-credited.png", "sdk-card-form.png", "sdk-card-done.png",
                             "sdk-card-credited.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The bank-card order and its plug-in's question to the bank-card peer,
    // then the card order of type 4, each credited; nothing was left unanswered.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"sdk POST gpl.do serverId=1", "sdk POST pupmp.lg", "sdk POST /unionpay/pay",
                        "payment: 30 yuan credited", "sdk POST gpl.do serverId=1", "sdk POST pyee.lg",
                        "payment: 30 yuan credited"});
    EXPECT_NE(log.find("type=4"), std::string::npos) << log;
    EXPECT_EQ(log.find("13572468013572468"), std::string::npos) << "card numbers are masked in the log";
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheKeeperDrinksARefillUnitesAGeneralAndReadsASuitPartsDetail)
{
    ASSERT_EQ(walk(CLIENT_BAG2_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"bag-refill-offer.png", "bag-refill-used.png", "bag-general-union.png",
                             "bag-general-united.png", "bag-suit-detail.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // A potion used from the refill list, then a general united, both
    // answered; the energy was never bought with diamonds.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 10617\n", "tcp 10631\n"});
    EXPECT_EQ(log.find("tcp 10105\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, AVeteranBindsSinaThroughTheAuthorisationPageAndSharesAReward)
{
    ASSERT_EQ(walk(CLIENT_WEIBO_WALK_FILE), 0) << clientOutput() << clientErrors();
    expectPreparedLaunch("veteran", {"weibo-reward.png", "weibo-share.png", "weibo-bind.png", "weibo-authorise.png",
                                     "weibo-shared.png"},
                         {"tcp 10001\n", "tcp 10631\n", "tcp 11810\n", "tcp 11812\n"});
    const std::string log = testsupport::readFile(dir.path() + "devserver.log");
    const std::size_t authorised = log.find("sina: authorised");
    ASSERT_NE(authorised, std::string::npos) << log;
    EXPECT_NE(log.find("sina: followed the official account", authorised), std::string::npos) << log;
    EXPECT_NE(log.find("sina: post 1", authorised), std::string::npos) << log;
}

TEST_F(WalkRun, AContenderSignedUpByTheDataWatchesThePerfectRacesFinalsAndGuesses)
{
    ASSERT_EQ(walk(CLIENT_RACE2_WALK_FILE), 0) << clientOutput() << clientErrors();
    const std::vector<std::string> saved = savedPngs();
    std::string all;
    for (const std::string& name : saved) all += name + " ";
    for (const char* shot : {"race-main-final.png", "race-final-live.png", "race-main.png", "race-final-history.png",
                             "race-own-record.png", "race-guess.png", "race-guessed.png", "race-home.png"})
        EXPECT_TRUE(contains(saved, shot)) << shot << ": " << all;
    // The guess's toast shows while the guess window does, and has faded
    // before the window closes: no later screen is saved under it.
    testsupport::Frame guessed;
    ASSERT_TRUE(readPng(shots() + "/race-guessed.png", guessed));
    EXPECT_TRUE(toastShown(guessed));
    const std::vector<std::string> later = pngsAfter(saved, "race-guessed.png");
    ASSERT_FALSE(later.empty()) << all;
    for (const std::string& name : later) {
        testsupport::Frame frame;
        ASSERT_TRUE(readPng(shots() + "/" + name, frame)) << name;
        EXPECT_FALSE(toastShown(frame)) << name;
    }

    // The info at the quarter-final's live step, the live room, a replay,
    // leaving the room, a decided match, the own record, the guess info and
    // the guess, in this order; no sign-up.
    const std::string log = stopServerAndReadLog();
    expectInOrder(log, {"tcp 13412\n", "tcp 13414\n", "tcp 13406\n", "tcp 13415\n", "tcp 13417\n", "tcp 13427\n",
                        "tcp 13429\n", "tcp 13431\n"});
    EXPECT_EQ(log.find("tcp 13410\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("not answered"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranExploresTheTreasureHouseFromTheEventsScreen)
{
    ASSERT_EQ(walk(CLIENT_TREASURE_WALK_FILE), 0) << clientOutput() << clientErrors();
    // The events' list, the treasure house's state, milestone boxes, one and
    // ten explorations, then the ranks with the mark they gave, in this
    // order, each answered.
    expectPreparedLaunch("veteran",
                         {"treasure-house.png", "treasure-box-info.png", "treasure-explored.png",
                          "treasure-explored-ten.png", "treasure-rank.png"},
                         {"tcp 11901\n", "tcp 13001\n", "tcp 13020\n", "tcp 13006\n", "tcp 13009\n", "tcp 13016\n"});
    const std::string log = testsupport::readFile(dir.path() + "devserver.log");
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

TEST_F(WalkRun, TheVeteranBlessesWithTheFirecrackerFromTheEventsScreen)
{
    ASSERT_EQ(walk(CLIENT_FIRECRACKER_WALK_FILE), 0) << clientOutput() << clientErrors();
    // The events' list, the firecracker's state, a blessing and its ranks,
    // in this order, each answered.
    expectPreparedLaunch("veteran",
                         {"firecracker.png", "firecracker-blessed.png", "firecracker-rank.png", "firecracker-rules.png"},
                         {"tcp 11901\n", "tcp 13101\n", "tcp 13106\n", "tcp 13108\n"});
    const std::string log = testsupport::readFile(dir.path() + "devserver.log");
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}
