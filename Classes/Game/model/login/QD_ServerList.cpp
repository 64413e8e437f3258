#include "model/login/QD_ServerList.h"

#include "Common/ClientStateFiles.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

#include <json/value.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

using engine::CCFileUtils;
using engine::CCLog;

namespace {

constexpr const char* kRecentFileName = ClientStateFiles::kRecentServers;

QD_ServerList* s_serverList = nullptr;

/// Skipped lines logged one by one; past this, only their count.
constexpr std::size_t kLoggedSkippedLines = 8;

// atoi's reading (leading blanks, sign, digits up to the first other
// character, 0 without digits), saturated at the int range instead of
// leaving an out-of-range text undefined.
int toInt(const std::string& text, std::size_t from, std::size_t to)
{
    const std::string piece = text.substr(from, to - from);
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Fills `entry` from the line text[begin, end) ("state,name,id,host,port";
// the port is the rest of the line). The reason the line cannot be used, or
// null when it can.
const char* parseLine(const std::string& text, std::size_t begin, std::size_t end, ServerListEntry& entry)
{
    // Commas are looked for within the line only, so a text of lines without
    // commas is read in one pass, not once more per line.
    std::size_t cuts[4];
    std::size_t from = begin;
    for (std::size_t& cut : cuts) {
        const auto comma = std::find(text.begin() + static_cast<std::ptrdiff_t>(from),
                                     text.begin() + static_cast<std::ptrdiff_t>(end), ',');
        cut = static_cast<std::size_t>(comma - text.begin());
        if (cut >= end)
            return "a field is missing";
        from = cut + 1;
    }
    entry.state = toInt(text, begin, cuts[0]);
    entry.name = text.substr(cuts[0] + 1, cuts[1] - cuts[0] - 1);
    entry.id = toInt(text, cuts[1] + 1, cuts[2]);
    entry.host = text.substr(cuts[2] + 1, cuts[3] - cuts[2] - 1);
    entry.port = toInt(text, cuts[3] + 1, end);
    if (entry.host.empty())
        return "the host is empty";
    if (entry.port < 1 || entry.port > 65535)
        return "the port is not in 1-65535";
    return nullptr;
}

// A member's text; "" when the reply is not an object or the member is
// absent or not a plain value (so a malformed reply cannot throw).
std::string memberText(const Json::Value& reply, const char* key)
{
    if (!reply.isObject() || !reply.isMember(key))
        return std::string();
    const Json::Value& value = reply[key];
    if (value.isString() || value.isNumeric() || value.isBool())
        return value.asString();
    return std::string();
}

void appendInt32(std::string& bytes, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(bits >> shift)));
}

bool readServerInt32(FILE* file, int32_t* value)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
                          | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    *value = static_cast<int32_t>(bits);
    return true;
}

}  // namespace

uint16_t QD_ServerList::m_nSelectServerid = 0;

QD_ServerList* QD_ServerList::getInstance()
{
    if (s_serverList == nullptr)
        s_serverList = new QD_ServerList();
    return s_serverList;
}

void QD_ServerList::destroyInstance()
{
    if (s_serverList != nullptr) {
        QD_ServerList* dying = s_serverList;
        s_serverList = nullptr;
        dying->release();
    }
}

std::vector<ServerListEntry> QD_ServerList::parseServerList(const std::string& text)
{
    std::vector<ServerListEntry> entries;
    if (text.size() > kMaxServerListBytes) {
        CCLog("[server list: %zu bytes is more than the %zu a list may have; ignored]", text.size(),
              kMaxServerListBytes);
        return entries;
    }
    std::size_t skipped = 0;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // A line feed after the last entry ends the text; it starts no empty line.
    while (pos < text.size()) {
        ++lineNumber;
        std::size_t lineEnd = text.find('\n', pos);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        ServerListEntry entry;
        const char* fault = parseLine(text, pos, lineEnd, entry);
        pos = lineEnd + 1;
        if (fault != nullptr) {
            if (skipped < kLoggedSkippedLines)
                CCLog("[server list: line %zu skipped: %s]", lineNumber, fault);
            ++skipped;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    if (skipped > kLoggedSkippedLines)
        CCLog("[server list: %zu unusable lines skipped in all]", skipped);
    return entries;
}

bool QD_ServerList::initList(Json::Value& reply)
{
    m_vecServers.clear();
    m_aRecentIds[0] = -1;
    m_aRecentIds[1] = -1;
    m_nRecentCount = 0;
    loadRecentlyServerList();

    const std::string listText = memberText(reply, "server_list");
    m_vecServers = parseServerList(listText);
    if (m_vecServers.empty()) {
        if (!listText.empty())
            CCLog("[server list: no usable server in the list]");
        return false;
    }
    m_sLoginTicket = memberText(reply, "login_ticket");
    setSelectInfo();
    return true;
}

std::string QD_ServerList::recentFilePath() const
{
    return CCFileUtils::sharedFileUtils()->getWritablePath() + kRecentFileName;
}

bool QD_ServerList::loadRecentlyServerList()
{
    m_nRecentCount = 0;
    m_aRecentIds[0] = -1;
    FILE* file = std::fopen(recentFilePath().c_str(), "rb");
    if (file == nullptr)
        return false;
    int32_t count = 0;
    int32_t ids[2] = {-1, -1};
    bool ok = readServerInt32(file, &count) && count >= 0 && count <= 2;
    for (int32_t i = 0; ok && i < count; ++i)
        ok = readServerInt32(file, &ids[i]);
    std::fclose(file);
    if (!ok)
        return false;
    m_nRecentCount = count;
    m_aRecentIds[0] = ids[0];
    m_aRecentIds[1] = ids[1];
    return true;
}

bool QD_ServerList::saveRecentlyServerList()
{
    std::string bytes;
    appendInt32(bytes, m_nRecentCount);
    for (int i = 0; i < m_nRecentCount; ++i)
        appendInt32(bytes, m_aRecentIds[i]);
    // Written as every file of the data folder is; the log line is the one
    // the game always gave when the file could not be written.
    const bool ok = engine::platform::writeOwnFile(recentFilePath(), bytes);
    if (!ok)
        CCLog("read recently server list failed");
    return ok;
}

void QD_ServerList::setSelectInfo()
{
    if (m_vecServers.empty())
        return;
    int candidate = -1;
    if (m_nRecentCount != 0) {
        candidate = m_aRecentIds[0];
    } else {
        for (const ServerListEntry& entry : m_vecServers)
            candidate = std::max(candidate, entry.id);
    }
    const ServerListEntry* chosen = getServerListByID(candidate);
    if (chosen == nullptr) {
        chosen = &m_vecServers.front();
        m_nRecentCount = 0;
    }
    m_nSelectServerId = static_cast<unsigned>(chosen->id);
    m_nSelectServerid = static_cast<uint16_t>(chosen->id);
    m_sSelectHost = chosen->host;
    m_nSelectPort = chosen->port;
    addRecentlyServerId(m_nSelectServerid);
    saveRecentlyServerList();
}

void QD_ServerList::addRecentlyServerId(unsigned id)
{
    const int value = static_cast<int>(id);
    if (m_nRecentCount == 0) {
        m_aRecentIds[0] = value;
        m_nRecentCount = 1;
    } else if (value != m_aRecentIds[0]) {
        m_aRecentIds[1] = m_aRecentIds[0];
        m_aRecentIds[0] = value;
        m_nRecentCount = 2;
    }
}

const ServerListEntry* QD_ServerList::getServerListByID(int id) const
{
    for (const ServerListEntry& entry : m_vecServers) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

const ServerListEntry* QD_ServerList::getServerListByIndex(int i) const
{
    if (i < 0 || i >= getServerCount())
        return nullptr;
    return &m_vecServers[static_cast<std::size_t>(i)];
}

int QD_ServerList::getLatestServerIDByIndex(int i) const
{
    if (i < 0 || i >= m_nRecentCount)
        return -1;
    return m_aRecentIds[i];
}

std::string QD_ServerList::getNowServerName() const
{
    const ServerListEntry* entry = getServerListByID(m_nSelectServerid);
    return entry != nullptr ? entry->name : std::string(" ");
}
