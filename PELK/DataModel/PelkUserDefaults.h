#pragma once

// The SDK's two stores in the writable folder. The user defaults hold the
// account-name list, the login switches and the device-record markers
// ("pelk_defaults.json"). The secure store stands in for the keychain: one
// file readable only by the user in a folder of its own ("pelk_secure/"),
// holding the device id, the saved passwords and the stand-alone password.
// Both are made on first use from the file utilities' writable folder.

#include "DataModel/PelkJsonFileStore.h"

class PelkUserDefaults {
public:
    static PelkJsonFileStore& standardUserDefaults();
    static PelkJsonFileStore& secureStore();
    /// Forgets both stores, so the next use reads the files again from the
    /// writable folder of that time (tests; a second run of the process).
    static void resetForTests();

    /// Keys.
    static constexpr const char* kUserNameList = "userNameList";
    static constexpr const char* kPasswordList = "passwordList";
    static constexpr const char* kDeviceIdItem = "com.radudir.sdk.deviceId";
    /// Prefix of the per-account device-record marker.
    static constexpr const char* kDeviceRecordPrefix = "pelk_devrec/";
};
