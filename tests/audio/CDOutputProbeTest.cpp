/*
 * Checks how the audio code decides whether the machine has any sound output, and what it does to
 * OpenAL's environment when there is none. The places to look in are passed as a CDOutputPlaces,
 * so each test builds its own runtime and device folders and does not depend on the real machine.
 * The first test covers detection alone through hasAudioOutput. The other two cover
 * chooseNullOutputWithoutDevice, which sets ALSOFT_DRIVERS for the whole process, so they fix the
 * variables with ScopedEnv first.
 */
#include "platform/linux/CDOutputProbe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDirs.h"

using audio::CDOutputPlaces;

namespace {

// A listening Unix socket at `path`, as a sound server leaves one.
void bindSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array, and the strict comparison leaves room for the terminating
    // null that strcpy adds.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    // Closing the descriptor leaves the socket's node in the file system. Nobody answers on it, so
    // a case that uses it passes on the node alone.
    close(fd);
}

// One arrangement of the two folders and the answer it must give. A null path means that nothing
// is created for it, and an empty pulseServer means that no server is named.
struct PlaceCase {
    const char* what;
    const char* socketPath;   // below the runtime folder, or null
    const char* devicePath;   // below the device folder (a link to a character device), or null
    const char* regularFile;  // below the device folder, or null
    const char* pulseServer;
    bool output;
};

TEST(AudioOutputProbe, FindsASoundServerOrAPlaybackDeviceAndNothingElse) {
    const PlaceCase cases[] = {
        {"nothing at all", nullptr, nullptr, nullptr, "", false},
        {"a PulseAudio socket", "pulse/native", nullptr, nullptr, "", true},
        {"a PipeWire socket", "pipewire-0", nullptr, nullptr, "", true},
        {"an ALSA playback node", nullptr, "snd/pcmC0D0p", nullptr, "", true},
        {"an ALSA capture node only", nullptr, "snd/pcmC0D0c", nullptr, "", false},
        {"an ALSA control node only", nullptr, "snd/controlC0", nullptr, "", false},
        {"a plain file named like a playback node", nullptr, nullptr, "snd/pcmC0D0p", "", false},
        {"an OSS device", nullptr, "dsp", nullptr, "", true},
        {"a named PulseAudio server", nullptr, nullptr, nullptr, "tcp:127.0.0.1", true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so that a socket or node from an earlier one cannot be found
        // again.
        testsupport::TempDir runtime;
        testsupport::TempDir dev;
        if (c.socketPath) {
            const std::filesystem::path path = runtime.path() + c.socketPath;
            std::filesystem::create_directories(path.parent_path());
            bindSocket(path.string());
        }
        if (c.devicePath) {
            // Making a device node needs privileges, so a link to /dev/null supplies the character
            // device. The probe has to follow the link to see its type.
            const std::filesystem::path path = dev.path() + c.devicePath;
            std::filesystem::create_directories(path.parent_path());
            std::filesystem::create_symlink("/dev/null", path);
        }
        // This has the name of a playback node but not the type, so a probe that went by name
        // alone would fail the case.
        if (c.regularFile) dev.write(c.regularFile, "");
        CDOutputPlaces places;
        places.runtimeDir = runtime.path();
        places.devDir = dev.path();
        places.pulseServer = c.pulseServer;
        EXPECT_EQ(c.output, audio::hasAudioOutput(places));
    }
}

TEST(AudioOutputProbe, WithoutAnOutputTheNullDriverIsChosenAndSaidOnce) {
    // Both variables must start out unset, since either one being set makes the function leave
    // OpenAL alone, as the next test shows.
    testsupport::ScopedEnv noConf("ALSOFT_CONF", nullptr);
    testsupport::ScopedEnv noDrivers("ALSOFT_DRIVERS", nullptr);
    testsupport::TempDir runtime;
    testsupport::TempDir dev;
    CDOutputPlaces places;
    places.runtimeDir = runtime.path();
    places.devDir = dev.path();
    testsupport::LogCapture log;
    EXPECT_TRUE(audio::chooseNullOutputWithoutDevice(places));
    ASSERT_NE(nullptr, std::getenv("ALSOFT_DRIVERS"));
    EXPECT_STREQ("null", std::getenv("ALSOFT_DRIVERS"));
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("audio: no output device; sound is off"));
}

TEST(AudioOutputProbe, DriversChosenByTheUserOrAnOutputLeaveOpenALAlone) {
    testsupport::TempDir runtime;
    testsupport::TempDir dev;
    CDOutputPlaces silent;
    silent.runtimeDir = runtime.path();
    silent.devDir = dev.path();
    {
        testsupport::ScopedEnv conf("ALSOFT_CONF", nullptr);
        testsupport::ScopedEnv drivers("ALSOFT_DRIVERS", "pulse");
        EXPECT_FALSE(audio::chooseNullOutputWithoutDevice(silent));
        EXPECT_STREQ("pulse", std::getenv("ALSOFT_DRIVERS"));
    }
    {
        // The test creates no such file: the variable being set is enough to count as the user's
        // choice.
        testsupport::ScopedEnv conf("ALSOFT_CONF", "/somewhere/alsoft.conf");
        testsupport::ScopedEnv drivers("ALSOFT_DRIVERS", nullptr);
        EXPECT_FALSE(audio::chooseNullOutputWithoutDevice(silent));
        EXPECT_EQ(nullptr, std::getenv("ALSOFT_DRIVERS"));
    }
    {
        testsupport::ScopedEnv conf("ALSOFT_CONF", nullptr);
        testsupport::ScopedEnv drivers("ALSOFT_DRIVERS", nullptr);
        // The folders stay empty, so the named server is the only thing that makes this an output.
        CDOutputPlaces withServer = silent;
        withServer.pulseServer = "unix:/run/pulse/native";
        testsupport::LogCapture log;
        EXPECT_FALSE(audio::chooseNullOutputWithoutDevice(withServer));
        EXPECT_EQ(nullptr, std::getenv("ALSOFT_DRIVERS"));
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
