#pragma once

// The device facts the SDK sends to its server, collected once: model name,
// system version, network type, SDK version and a device id that stays the
// same across runs (kept in the secure store). On this platform the
// identifier-for-vendor is a random UUID made once and kept in the writable
// folder, the hardware identifier is uname's machine field, and IMSI and IMEI
// are "". Main thread only.

#include <string>

class PelkDevice {
public:
    static PelkDevice* sharedInstance();
    /// Collects the facts anew on the next sharedInstance (tests; a second run).
    static void resetForTests();

    const std::string& deviceType() const { return m_deviceType; }
    const std::string& systemVersion() const { return m_systemVersion; }
    const std::string& networkInfo() const { return m_networkInfo; }
    const std::string& sdkVersion() const { return m_sdkVersion; }
    const std::string& deviceID() const { return m_deviceID; }
    const std::string& imsi() const { return m_imsi; }
    const std::string& imei() const { return m_imei; }
    const std::string& macAddress() const { return m_macAddress; }
    /// The identifier-for-vendor, read (and made, the first time) when needed.
    std::string IDFV();

    /// Compares two dotted version texts number by number ("5.1" < "6.0" <
    /// "6.0.1" < "10.0"; a missing part counts as 0): -1, 0 or 1.
    static int compareVersions(const std::string& a, const std::string& b);
    /// The system version (a setting) compared with `version`: -1, 0 or 1.
    static int compareSystemVersion(const std::string& version);
    static bool isSystemVersionBefore(const std::string& version) { return compareSystemVersion(version) < 0; }

    /// The model name for a hardware identifier; "" for one not in the table.
    static std::string deviceTypeForMachine(const std::string& machine);
    /// The first non-loopback link's address as 12 upper-case hexadecimal
    /// digits; "" (with one log line) when there is none.
    static std::string readMacAddress();

private:
    PelkDevice();
    void updateDeviceType();
    void updateDeviceID();

    std::string m_deviceType;
    std::string m_systemVersion;
    std::string m_networkInfo;
    std::string m_sdkVersion;
    std::string m_deviceID;
    std::string m_imsi;
    std::string m_imei;
    std::string m_macAddress;
};
