#pragma once

#include <string>

/// The remembered account as the reading window holds it.
struct LocalAccountRecord {
    std::string account;
    /// In plain text: as typed, or the guest password the guest call returned.
    std::string password;
    /// 1 only when the stored "IsGuest" reads as the integer 1.
    unsigned char isGuest = 0;
};

// The one remembered account of the device: a small XML document
// (<Signature><AccountInfo Account=".." Password=".." IsGuest="0|1"
// [ServerID="-1"]/></Signature>) kept only enciphered, as the AES Crypt
// version 2 file "info.xa" in the writable folder. The document is built in
// memory, enciphered there and written as every file of the data folder is
// (a new file of this writer's own, 0600, never through a link, renamed over
// "info.xa"); no plain copy is ever written. Main thread only.
class QD_LocalAccountFile {
public:
    /// "info.xa" in the writable folder.
    static std::string filePath();

    /// True when "info.xa" exists (whether or not it deciphers).
    static bool exists();

    /// Replaces the stored record. `withServerId` adds ServerID="-1" (the
    /// registration scene and the older login scene write it; nobody reads
    /// it). False, with the old file left as it was, when the account or the
    /// password is not UTF-8 text (or holds a character XML 1.0 cannot, such
    /// as a control character other than tab and line breaks) or anything fails.
    static bool save(const std::string& account, const std::string& password, bool isGuest,
                     bool withServerId = false);

    /// Fills `out` from the stored record. False, `out` untouched, when there
    /// is no file, it does not decipher or holds no "AccountInfo" element.
    static bool load(LocalAccountRecord& out);

    /// The cipher passphrase: letters and digits, used as UTF-16LE in a
    /// zero-filled 512-byte buffer. Defaults to the built-in value unless the
    /// environment variable CLIENT_ACCOUNT_PASSPHRASE sets it. Never logged.
    static const std::string& passphrase();
    /// Replaces the passphrase for the rest of the process (at most 256
    /// UTF-16 units are usable; a longer one makes every save and load fail).
    static void setPassphrase(const std::string& passphrase);
};
