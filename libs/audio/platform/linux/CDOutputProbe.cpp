/*
 * Looks at environment variables and file nodes to decide whether sound can be played, and
 * otherwise turns OpenAL Soft's output off through the process environment. Nodes are tested by
 * type and name alone; no server is contacted and no device is opened.
 */
#include "platform/linux/CDOutputProbe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"

namespace audio {

namespace {

bool isSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool isCharDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// An unset variable and an empty one both give an empty string, so callers treat them alike.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ALSA playback nodes are named pcmC<card>D<device>p.
bool hasAlsaPlayback(const std::string& sndDir) {
    DIR* dir = opendir(sndDir.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        // The final letter tells playback from capture: pcmC0D0p is accepted and pcmC0D0c is
        // skipped.
        if (std::strncmp(name, "pcmC", 4) == 0 && length > 4 && name[length - 1] == 'p' &&
            isCharDevice(sndDir + "/" + name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

CDOutputPlaces currentOutputPlaces() {
    CDOutputPlaces places;
    places.runtimeDir = env("XDG_RUNTIME_DIR");
    places.pulseServer = env("PULSE_SERVER");
    return places;
}

bool hasAudioOutput(const CDOutputPlaces& places) {
    if (!places.pulseServer.empty()) return true;
    if (!places.runtimeDir.empty() &&
        (isSocket(places.runtimeDir + "/pulse/native") || isSocket(places.runtimeDir + "/pipewire-0"))) {
        return true;
    }
    return hasAlsaPlayback(places.devDir + "/snd") || isCharDevice(places.devDir + "/dsp");
}

bool chooseNullOutputWithoutDevice(const CDOutputPlaces& places) {
    // A driver choice already made by the user wins, even when no output is found.
    if (!env("ALSOFT_DRIVERS").empty() || !env("ALSOFT_CONF").empty()) return false;
    if (hasAudioOutput(places)) return false;
    // This has to happen before OpenAL Soft reads its settings. The last argument allows
    // overwriting, which matters when the variable exists but is empty.
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::CCLog("audio: no output device; sound is off");
    return true;
}

}  // namespace audio
