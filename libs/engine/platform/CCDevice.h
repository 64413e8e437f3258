#pragma once

// Screen density and the kind of device. On Linux both come from the port's
// configuration, the environment variables CLIENT_SCREEN_SCALE (pixels per
// point, default 2) and CLIENT_DEVICE_IDIOM ("phone", the default, "pad", or
// anything else for another kind), since no real phone screen is there to ask.

namespace engine {

/// The device kind the platform reports.
enum class CCDeviceIdiom { Phone, Pad, Other };

class CCDevice {
public:
    /// Dots per inch: (int)(screen scale x base), base 132 on a pad, 163 on a
    /// phone or when the idiom is unknown, 160 otherwise; 326 for a
    /// double-density phone. Asked of the platform once per process, then cached.
    static int getDPI();

    /// The configured device kind (CLIENT_DEVICE_IDIOM); a value that is not
    /// set reads as a phone.
    static CCDeviceIdiom getIdiom();
};

}  // namespace engine
