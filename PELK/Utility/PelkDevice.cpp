/*
 * Collects what the SDK tells about the device: its type, the system version and a device id. The
 * constructor fills these in order, and updateDeviceID reads the stored system version, so that
 * must be set before it runs. Depending on the version, the id is one kept in the secure store, a
 * generated one from the vendor file, or a network link address. compareSystemVersion reads the
 * client settings afresh and not the copy made at construction.
 */
#include "Utility/PelkDevice.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "ClientSettings.h"
#include "Common/ClientStateFiles.h"
#include "DataModel/PelkUserDefaults.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace {

std::unique_ptr<PelkDevice>& slot()
{
    // Held by pointer so that resetForTests can drop the object and the next sharedInstance call
    // builds a new one; pointers handed out before a reset are then no longer valid.
    static std::unique_ptr<PelkDevice> device;
    return device;
}

/// The identifier-for-vendor stand-in's own small file.
PelkJsonFileStore vendorStore()
{
    return PelkJsonFileStore(engine::CCFileUtils::sharedFileUtils()->getWritablePath(), ClientStateFiles::kSdkVendor, false);
}

std::string randomUuid()
{
    std::random_device source;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(source() & 0xFF);
    // The 13th hex digit becomes 4 and the 17th one of 8, 9, A or B: 0xAB turns into 0x4B here,
    // and 0xFF into 0xBF on the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 1
    // 36 characters and the terminator; IDFV takes a kept id only at this length.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

PelkDevice* PelkDevice::sharedInstance()
{
    auto& device = slot();
    if (!device) device.reset(new PelkDevice());
    return device.get();
}

void PelkDevice::resetForTests() { slot().reset(); }

PelkDevice::PelkDevice()
{
    updateDeviceType();
    m_systemVersion = client::ClientSettings::shared().sdkSystemVersion;
    m_networkInfo = "3";
    m_sdkVersion = "V1.0.0";
    updateDeviceID();
}

int PelkDevice::compareVersions(const std::string& a, const std::string& b)
{
    // Parts are compared as numbers, so "5.10" is above "5.9". A text that has run out gives 0 for
    // each further part, which makes "6" equal to "6.0".
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // One part of each: its leading digits (none: 0), up to the next dot.
        auto part = [](const std::string& text, size_t& at) {
            unsigned long long value = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                // Further digits are skipped once the value reaches this bound, so it stops at ten
                // digits and cannot overflow, however long the text is.
                if (value < 1000000000ULL) value = value * 10 + static_cast<unsigned>(text[at] - '0');
                ++at;
            }
            while (at < text.size() && text[at] != '.') ++at;
            if (at < text.size()) ++at;
            return value;
        };
        const unsigned long long x = part(a, i), y = part(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int PelkDevice::compareSystemVersion(const std::string& version)
{
    return compareVersions(client::ClientSettings::shared().sdkSystemVersion, version);
}

std::string PelkDevice::deviceTypeForMachine(const std::string& machine)
{
    static const std::map<std::string, std::string> kTable = {
        {"iPhone1,1", "iPhone 1G"},     {"iPhone1,2", "iPhone 3G"},     {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},      {"iPhone3,2", "iPhone 4"},      {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5"},      {"iPhone5,2", "iPhone 5"},      {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},   {"iPod3,1", "iPod Touch 3G"},   {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},            {"iPad2,1", "iPad 2"},          {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2"},          {"iPad2,5", "iPad 2"},          {"iPad3,1", "iPad 3"},
        {"i386", "Simulator"},          {"x86_64", "Simulator"},
    };
    const auto found = kTable.find(machine);
    // A machine name outside the table, such as "aarch64", gives an empty type.
    return found != kTable.end() ? found->second : std::string();
}

void PelkDevice::updateDeviceType()
{
    struct utsname names {};
    if (::uname(&names) == 0) m_deviceType = deviceTypeForMachine(names.machine);
}

std::string PelkDevice::readMacAddress()
{
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        std::printf("sdk device: the interface list cannot be read\n");
        return "";
    }
    std::string text;
    // Stops at the first entry that yields a text, so the order of the system's list decides which
    // interface is used.
    for (struct ifaddrs* entry = list; entry != nullptr && text.empty(); entry = entry->ifa_next) {
        // An entry may carry no address at all, so the pointer is tested before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        if ((entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto* link = reinterpret_cast<const struct sockaddr_ll*>(entry->ifa_addr);
        // The text has room for exactly six bytes, two digits each and the terminator.
        if (link->sll_halen != 6) continue;
        char hex[13];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X%02X%02X", link->sll_addr[0], link->sll_addr[1],
                      link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        text = hex;
    }
    ::freeifaddrs(list);
    if (text.empty()) std::printf("sdk device: no link address found\n");
    return text;
}

std::string PelkDevice::IDFV()
{
    PelkJsonFileStore store = vendorStore();
    const Json::Value kept = store.objectForKey("identifierForVendor");
    // Anything but a string of 36 characters counts as missing and is replaced by a new id below.
    if (kept.isString() && kept.asString().size() == 36) return kept.asString();
    const std::string made = randomUuid();
    store.setObject("identifierForVendor", made);
    store.synchronize();
    return made;
}

void PelkDevice::updateDeviceID()
{
    // strtod stops at the second dot, so "5.1.1" is read as 5.1; a version without leading digits
    // is 0 and takes the link address path below.
    if (std::strtod(m_systemVersion.c_str(), nullptr) >= 5.0) {
        PelkJsonFileStore& keychain = PelkUserDefaults::secureStore();
        const Json::Value item = keychain.objectForKey(PelkUserDefaults::kDeviceIdItem);
        // A kept id wins, so on this path the vendor file is consulted only when the item is
        // missing, empty or not a string.
        if (item.isString() && !item.asString().empty()) {
            m_deviceID = item.asString();
            return;
        }
        m_deviceID = IDFV();
        keychain.setObject(PelkUserDefaults::kDeviceIdItem, m_deviceID);
        keychain.synchronize();
        return;
    }
    m_macAddress = readMacAddress();
    // The id is 12 hex digits from the link address, or the 36-character vendor id when no address
    // was found. Neither is put in the secure store here, so this path works the id out again for
    // each new object.
    m_deviceID = m_macAddress.empty() ? IDFV() : m_macAddress;
}
