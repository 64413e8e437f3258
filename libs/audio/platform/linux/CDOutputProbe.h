#pragma once

// Finds out, before OpenAL Soft is first asked for a device, whether the
// machine has anywhere to play sound: a sound server's socket (PulseAudio,
// PipeWire) or an ALSA/OSS playback device node. Without one, OpenAL Soft is
// pointed at its null output, so the game runs silent without the drivers'
// error lines, and the audio layer says so once.

#include <string>

namespace audio {

/// Where to look; tests point these at folders of their own.
struct CDOutputPlaces {
    std::string runtimeDir;  ///< the user's runtime folder ($XDG_RUNTIME_DIR); may be empty
    std::string devDir = "/dev";
    std::string pulseServer;  ///< $PULSE_SERVER; a named server counts as an output
};

/// The places of this process's environment.
CDOutputPlaces currentOutputPlaces();

/// True when any of the places holds a sound server socket or a playback device.
bool hasAudioOutput(const CDOutputPlaces& places);

/// Run once before the first device is opened: unless OpenAL Soft's drivers
/// are already chosen (ALSOFT_DRIVERS or a config file in ALSOFT_CONF), and
/// `places` show no output, selects the null driver and logs
/// "audio: no output device; sound is off". Returns true when it did.
bool chooseNullOutputWithoutDevice(const CDOutputPlaces& places);

}  // namespace audio
