// devserver: a game server, account server and resource server for running
// the client on one machine, on 127.0.0.1 only.
//
//   devserver --data FILE --write-settings PATH [--write-sdk-settings PATH]
//             [--defaults FILE] [--bind 127.0.0.1] [--explorer-reads] [--clock-by-beats]
//
// --explorer-reads opens the explorer's read of a role (ExplorerReads.h): a
// random key, new for this run, is written into the settings files (readable
// by their owner only) and a read must carry it. The README run has none.
// --clock-by-beats holds the world clock but for the client's heartbeats,
// each of which moves it on by its interval with the pushes of those seconds
// (DevServer::setClockByBeats): the explorer's runs meet the same server
// however fast the machine runs the client.
// --write-sdk-settings also writes a second settings file that differs only
// in the channel type, 43: a build whose login goes through the publisher SDK.
//
// Reads and checks the world file, binds three free ports, writes the client
// settings file, prints one line per port ("game|http|activation
// 127.0.0.1:PORT") on standard output and logs one line per request on
// standard error. Stops on SIGINT or SIGTERM, or when a pipe or terminal on
// standard input is closed.

#include "SettingsHandOff.h"
#include "DevServer.h"
#include "Log.h"
#include "SystemClock.h"
#include "WorldData.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

namespace {

int usage(const char* message) {
    std::fprintf(stderr, "devserver: %s\nusage: devserver --data FILE --write-settings PATH [--defaults FILE]\n",
                 message);
    return 2;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

/// Whether standard input is something a parent can close on us (a pipe, a
/// socket or a terminal); /dev/null or a file would end the run at once.
bool watchStandardInput() {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0) return false;
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || ::isatty(STDIN_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataPath;
    std::string settingsPath;
    std::string defaultsPath;
    std::string sdkSettingsPath;
    bool explorerReads = false;
    bool clockByBeats = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--explorer-reads") {
            explorerReads = true;
            continue;
        }
        if (option == "--clock-by-beats") {
            clockByBeats = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("missing value after " + option).c_str());
        const std::string value = argv[++i];
        if (option == "--data") {
            dataPath = value;
        } else if (option == "--write-settings") {
            settingsPath = value;
        } else if (option == "--write-sdk-settings") {
            sdkSettingsPath = value;
        } else if (option == "--defaults") {
            defaultsPath = value;
        } else if (option == "--bind") {
            if (value != "127.0.0.1") {
                std::fprintf(stderr, "devserver: refusing to bind %s: only 127.0.0.1 is served\n", value.c_str());
                return 2;
            }
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }
    if (dataPath.empty()) return usage("--data is required");
    if (settingsPath.empty()) return usage("--write-settings is required");
    // The client's default settings are the bundle's, beside the data folder in the resources.
    if (defaultsPath.empty()) defaultsPath = directoryOf(dataPath) + "/../bundle/settings.json";

    devserver::World world;
    std::vector<std::string> errors;
    if (!devserver::readWorld(dataPath, world, errors)) {
        for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The world's day: its clock starts at the hour the data is written for.
    if (world.clockStart >= 0) devserver::startWorldClock(static_cast<uint32_t>(world.clockStart));
    devserver::Salts salts;
    std::string error;
    if (!devserver::readSalts(defaultsPath, salts, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The signals are taken through a descriptor, so every thread started
    // below inherits the block and none is interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    sigdelset(&stopSignals, SIGPIPE);
    const int signals = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signals < 0) {
        std::fprintf(stderr, "devserver: signalfd: %s\n", std::strerror(errno));
        return 1;
    }

    std::mutex logMutex;
    auto log = [&logMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        const std::string printable = devserver::printableLine(line);
        std::fwrite(printable.data(), 1, printable.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    };
    int status = 0;
    {
        devserver::DevServer server(std::move(world), salts, log);
        const std::string explorerKey = explorerReads ? devserver::randomHex(32) : "";
        server.setExplorerKey(explorerKey);
        server.setClockByBeats(clockByBeats);
        if (!server.start(error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        if (!devserver::writeClientSettings(settingsPath, server.httpPort(), server.activationPort(), salts, error, 0,
                                            explorerKey)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        constexpr int kSdkChannel = 43;
        if (!sdkSettingsPath.empty() && !devserver::writeClientSettings(sdkSettingsPath, server.httpPort(),
                                                                         server.activationPort(), salts, error,
                                                                         kSdkChannel, explorerKey)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        std::printf("game 127.0.0.1:%d\nhttp 127.0.0.1:%d\nactivation 127.0.0.1:%d\n", server.gamePort(),
                    server.httpPort(), server.activationPort());
        std::fflush(stdout);

        const bool watchInput = watchStandardInput();
        for (;;) {
            pollfd fds[2] = {{signals, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            if (::poll(fds, watchInput ? 2 : 1, -1) < 0) {
                if (errno == EINTR) continue;
                status = 1;
                break;
            }
            if (fds[0].revents & POLLIN) {
                signalfd_siginfo info{};
                (void)!::read(signals, &info, sizeof(info));
                log("stopping on signal " + std::to_string(info.ssi_signo));
                break;
            }
            if (watchInput && fds[1].revents) {
                char buffer[256];
                if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
                    log("stopping: standard input closed");
                    break;
                }
            }
        }
    }
    ::close(signals);
    return status;
}
