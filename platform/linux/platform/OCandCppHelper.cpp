/*
 * Answers the game's platform questions from ClientSettings, read at call time, and keeps requests
 * such as the update URL, the push token and the screen-lock switch in process-wide variables that
 * can be read back. Text getters return the c_str() of a static string, so a pointer holds only
 * until that string is next changed. getUniString draws on advertisingIdentifier, which reuses the
 * id kept in the writable folder or makes one with newUuid. setWindowed decides whether
 * setLockSceen reaches SDL and whether goUpdate prints, so it has to come before them.
 */
#include "OCandCppHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ClientSettings.h"
#include "Common/ClientStateFiles.h"
#include "Common/SocketClient.h"
#include "LocationHelper.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"
#include "platform/linux/gl/sdl/SdlLibrary.h"

std::string OCandCppHelper::m_strUniString;
std::string OCandCppHelper::m_strProjectID;
std::string OCandCppHelper::m_strDeviceTocken;

namespace {

bool g_lockScreenDisabled = false;
bool g_windowed = false;
std::string g_updateUrl;
std::string g_version;
std::string g_projectName;
LocationHelper* g_locationHelper = nullptr;  // lives for the process

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// 16 random bytes as a version-4 UUID text in upper case; "" on failure.
std::string newUuid() {
    unsigned char bytes[16];
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    const ssize_t got = read(fd, bytes, sizeof bytes);
    close(fd);
    // A short read counts as failure, since the remaining bytes would be uninitialised.
    if (got != static_cast<ssize_t>(sizeof bytes)) return "";
    // The high four bits of byte 6 become the version, 4, and the top two bits of byte 8 the
    // variant, binary 10: 0xAB turns into 0x4B, and 0xFF into 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, hex digits of either case
// elsewhere. The version and variant digits are not looked at.
bool looksLikeUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values, which a damaged
        // file could supply.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

int OCandCppHelper::createFileWithPath(const char* path) {
    if (!path) return 0;
    const std::string text(path);
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) return 0;
    const std::string folder = text.substr(0, slash);
    // The folder is empty for a path such as "/c.txt", whose parent is the root.
    if (folder.empty() || isDirectory(folder)) return 0;
    // mkdir -p: every prefix ending before a "/", then the folder itself.
    for (size_t at = text.find('/', 1); at != std::string::npos && at <= slash;
         at = text.find('/', at + 1)) {
        // For "/a/b/c.txt" the last slash is at 4, so the prefixes are "/a" and then "/a/b"; the
        // file name itself is never made a folder. EEXIST is passed over because upper levels
        // usually exist already.
        const std::string prefix = text.substr(0, at);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) break;
    }
    return 1;
}

bool OCandCppHelper::isconnectWIFI() {
    const client::ClientSettings& settings = client::ClientSettings::shared();
    return settings.reachable && settings.wifi;
}

// Stays true on Wi-Fi as well, so a caller telling the two apart has to ask isconnectWIFI too.
bool OCandCppHelper::isconnect3G() { return client::ClientSettings::shared().reachable; }

void OCandCppHelper::setLockSceen(bool disable) {
    g_lockScreenDisabled = disable;
    // A window has loaded SDL2 already; nothing is loaded for the switch.
    const engine::platform::SdlLibrary* sdl = g_windowed ? engine::platform::SdlLibrary::shared() : nullptr;
    if (sdl) {
        if (disable)
            sdl->DisableScreenSaver();
        else
            sdl->EnableScreenSaver();
    }
}

bool OCandCppHelper::isLockSceenDisabled() { return g_lockScreenDisabled; }

engine::CCNode* OCandCppHelper::convertScollerViewSuitable(engine::CCNode* node) { return node; }

const char* OCandCppHelper::getVervion() {
    g_version = client::ClientSettings::shared().bundleShortVersion;
    return g_version.c_str();
}

const char* OCandCppHelper::getProjectName() {
    g_projectName = client::ClientSettings::shared().bundleIdentifier;
    return g_projectName.c_str();
}

const char* OCandCppHelper::getProjectID() {
    m_strProjectID = "0";
    return m_strProjectID.c_str();
}

const char* OCandCppHelper::getUniString() {
    const client::ClientSettings& settings = client::ClientSettings::shared();
    if (settings.systemMajorVersion >= 7) {
        m_strUniString = settings.advertisingTrackingAllowed ? advertisingIdentifier() : "0";
        // An identifier that could not be made reads the same as tracking refused.
        if (m_strUniString.empty()) m_strUniString = "0";
    } else {
        char* mac = SocketClient::getMacAddress();
        m_strUniString = mac ? mac : "";
        // The address is a malloc-style buffer owned by this function, freed only after its text
        // has been copied; free accepts null.
        std::free(mac);
    }
    return m_strUniString.c_str();
}

void OCandCppHelper::setDeviceTocken(const char* token) { m_strDeviceTocken = token ? token : ""; }

const char* OCandCppHelper::getDeviceTocken() { return m_strDeviceTocken.c_str(); }

void OCandCppHelper::goUpdate(const char* url) {
    g_updateUrl = url ? url : "";
    if (g_windowed) std::printf("client: open %s\n", g_updateUrl.c_str());
}

const std::string& OCandCppHelper::lastUpdateUrl() { return g_updateUrl; }

void OCandCppHelper::RequestCityName() {
    if (!g_locationHelper) g_locationHelper = new LocationHelper();
    g_locationHelper->startLocation();
}

std::string OCandCppHelper::advertisingIdentifier() {
    const std::string path = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + ClientStateFiles::kAdvertisingIdentifier;
    std::string identifier;
    {
        // The inner scope closes the file before it may be rewritten below. A missing file, or a
        // first line that is not shaped like a UUID, leads to a new identifier.
        std::ifstream in(path);
        if (in && std::getline(in, identifier) && looksLikeUuid(identifier)) return identifier;
    }
    identifier = newUuid();
    // Returns before the write, so a failed generation leaves the file as it was.
    if (identifier.empty()) return identifier;
    // Kept as every file of the data folder is written (never through a
    // link, for the user only); an id that cannot be kept is still used.
    (void)engine::platform::writeOwnFile(path, identifier + "\n");
    return identifier;
}

void OCandCppHelper::setWindowed(bool windowed) { g_windowed = windowed; }

bool OCandCppHelper::isWindowed() { return g_windowed; }

// The windowed flag, the location helper and the identifier file on disk are left as they are.
void OCandCppHelper::resetForTests() {
    g_lockScreenDisabled = false;
    g_updateUrl.clear();
    m_strUniString.clear();
    m_strProjectID.clear();
    m_strDeviceTocken.clear();
}
