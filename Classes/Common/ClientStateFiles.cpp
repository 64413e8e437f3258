/*
 * Decides whether a relative path names one of the client's own state files, and builds the one
 * name among them that varies. isOwnName reduces the path to a plain spelling, tries it against
 * the fixed names and finally against the rank cache pattern. The pattern check and
 * eventRankCacheName share one infix constant, so the name written and the name recognised stay in
 * step.
 */
#include "Common/ClientStateFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

const char kEventRankInfix[] = "servereventrank";

/// "x", "./x" and "a//x" spellings reduced to "x" and "a/x".
std::string normalised(const std::string& name)
{
    std::string path;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // The separator is added only once a part has been kept, so the result never starts with a
        // slash: "/a" becomes "a".
        if (!part.empty() && part != ".") path += (path.empty() ? "" : "/") + part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

/// `path` is `own` itself, a sibling beside it ("own.tmp") or below a folder
/// of that name ("own/x").
bool startsWithOwn(const std::string& path, const char* own)
{
    const size_t length = std::strlen(own);
    // The character after the name must end it: "Ver.xml.tmp" matches "Ver.xml", but "Ver.xmlx"
    // does not. The size test comes first, so path[length] is read only when it exists.
    return path.compare(0, length, own) == 0 &&
           (path.size() == length || path[length] == '.' || path[length] == '/');
}

size_t digitsAt(const std::string& text, size_t at)
{
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
}

/// "<digits>servereventrank<digits>" followed by "." or "/" or nothing; a
/// negative server id is written with its sign.
bool isEventRankCache(const std::string& path)
{
    size_t at = path.compare(0, 1, "-") == 0 ? 1 : 0;
    const size_t serverDigits = digitsAt(path, at);
    if (serverDigits == 0) return false;
    at += serverDigits;
    const size_t infix = sizeof kEventRankInfix - 1;
    // `at` never passes path.size(), which compare() needs in order not to throw. For
    // "-12servereventrank7.xb" it goes 1, 3, 18, 19 and stops at the '.', so the name is accepted.
    if (path.compare(at, infix, kEventRankInfix) != 0) return false;
    at += infix;
    if (path.compare(at, 1, "-") == 0) ++at;
    const size_t eventDigits = digitsAt(path, at);
    if (eventDigits == 0) return false;
    at += eventDigits;
    return at == path.size() || path[at] == '.' || path[at] == '/';
}

}  // namespace

std::string ClientStateFiles::eventRankCacheName(long long serverId, int eventId)
{
    // The longest result is 20 characters of server id, 15 of infix, 11 of event id and 4 of
    // extension, 51 bytes with the terminator, so nothing is cut off.
    char name[80];
    std::snprintf(name, sizeof name, "%lld%s%d.xml", serverId, kEventRankInfix, eventId);
    return name;
}

bool ClientStateFiles::isOwnName(const std::string& relative)
{
    static const char* const kOwn[] = {kAccountFile,     kUserDefaults,      kRecentServers,   kAdvertisingIdentifier,
                                       kLocalNotifications, kMiniVersionList, kNewVersionList,  kVersionList,
                                       kOldVersionList,  kBundleVersionList, kShareCard,       kSdkDefaults,
                                       kSdkVendor,       kSdkSecureFolder,   kSdkCrashReport};
    const std::string path = normalised(relative);
    for (const char* own : kOwn)
        if (startsWithOwn(path, own)) return true;
    return isEventRankCache(path);
}
