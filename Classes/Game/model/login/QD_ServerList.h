#pragma once

#include "cocoa/CCObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Json {
class Value;
}

/// One game server offered by the account server.
struct ServerListEntry {
    /// Shown in the server cell and by getNowServerName().
    std::string name;
    /// Server (zone) id.
    int id = 0;
    /// Game-server host and port for the socket client.
    std::string host;
    int port = 0;
    /// 1 maintenance, 2 new, other values full.
    int state = 0;
};

// The record of one account login: the servers the account server offered,
// the selected one, the two most recently used servers (kept on the device in
// "RecentlyServerList.sl": s32 count, then that many s32 ids, little-endian),
// and the account data the socket login sends. Main thread only.
class QD_ServerList : public engine::CCObject {
public:
    /// The selected server's id (low 16 bits); outlives the record.
    static uint16_t m_nSelectServerid;

    /// The record, made on the first call.
    static QD_ServerList* getInstance();
    /// Releases the record; the next getInstance() makes a new one.
    static void destroyInstance();

    /// Rebuilds the servers from an accepted account reply: reads the recent
    /// servers, parses "server_list" and takes "login_ticket", then selects a
    /// server. False (servers and recent list already cleared) when the list
    /// text is empty, absent, too long or has no usable line.
    bool initList(Json::Value& reply);

    /// Reads the recent-servers file; false (no recent servers) when it is
    /// missing, short or its count is not 0, 1 or 2.
    bool loadRecentlyServerList();
    /// Writes the recent-servers file; false after logging when it cannot be written.
    bool saveRecentlyServerList();

    /// Selects the first recent server when it is still offered, else (no
    /// recent servers) the one with the largest id; a recent server no longer
    /// offered gives the first of the list and restarts the recent list. Puts
    /// the choice in front of the recent list and saves it. Nothing without servers.
    void setSelectInfo();
    /// Puts id in front of the recent list (keeping the previous first as
    /// second); nothing when it already is first. Does not write the file.
    void addRecentlyServerId(unsigned id);

    /// The first entry with that id, owned by the record; null when none.
    const ServerListEntry* getServerListByID(int id) const;
    /// Entry i, owned by the record; null when i is out of range.
    const ServerListEntry* getServerListByIndex(int i) const;
    /// Recent id i, or -1 when i is not below the recent count.
    int getLatestServerIDByIndex(int i) const;
    /// m_nSelectServerid.
    unsigned getNowServerID() const { return m_nSelectServerid; }
    /// The selected entry's name, or " " when it is not in the list.
    std::string getNowServerName() const;

    int getServerCount() const { return static_cast<int>(m_vecServers.size()); }
    int getRecentCount() const { return m_nRecentCount; }
    const std::string& getLoginTicket() const { return m_sLoginTicket; }
    const std::string& getSelectHost() const { return m_sSelectHost; }
    int getSelectPort() const { return m_nSelectPort; }

    const std::string& getAccount() const { return m_sAccount; }
    void setAccount(const std::string& account) { m_sAccount = account; }
    /// As the login panel holds it; never logged.
    const std::string& getPassword() const { return m_sPassword; }
    void setPassword(const std::string& password) { m_sPassword = password; }
    uint32_t getValidTime() const { return m_nValidTime; }
    void setValidTime(uint32_t validTime) { m_nValidTime = validTime; }
    /// Decimal text.
    const std::string& getAccountId() const { return m_sAccountId; }
    void setAccountId(const std::string& accountId) { m_sAccountId = accountId; }
    const std::string& getInviteCode() const { return m_sInviteCode; }
    void setInviteCode(const std::string& code) { m_sInviteCode = code; }

    virtual bool getisCreateRole() const { return m_bCreateRole; }
    virtual void setisCreateRole(bool created) { m_bCreateRole = created; }
    virtual unsigned getSelectServerId() const { return m_nSelectServerId; }
    virtual void setSelectServerId(unsigned id) { m_nSelectServerId = id; }
    virtual bool getIsGuest() const { return m_bIsGuest; }
    virtual void setIsGuest(bool guest) { m_bIsGuest = guest; }
    virtual unsigned char getIsShowCode() const { return m_nIsShowCode; }
    virtual void setIsShowCode(unsigned char show) { m_nIsShowCode = show; }

    /// Longest "server_list" text taken, in bytes; a longer one is refused whole.
    static constexpr std::size_t kMaxServerListBytes = 1024 * 1024;

    /// Parses a "server_list" text, line by line: "state,name,id,host,port",
    /// numbers read as atoi does, the port running to the end of the line.
    /// A line with a missing field, an empty host or a port outside 1-65535
    /// is skipped with a log line. Only usable entries, in order; empty for an
    /// empty text, a text without usable lines or one over kMaxServerListBytes.
    static std::vector<ServerListEntry> parseServerList(const std::string& text);

private:
    QD_ServerList() = default;

    std::string recentFilePath() const;

    std::vector<ServerListEntry> m_vecServers;
    /// Most recent first; only the first m_nRecentCount are meaningful.
    int m_aRecentIds[2] = {-1, -1};
    std::string m_sLoginTicket;
    std::string m_sSelectHost;
    int m_nSelectPort = 0;
    int m_nRecentCount = 0;
    std::string m_sAccount;
    std::string m_sPassword;
    uint32_t m_nValidTime = 0;
    std::string m_sAccountId;
    bool m_bCreateRole = false;
    std::string m_sInviteCode;
    unsigned m_nSelectServerId = 0xFFFFFFFFu;
    bool m_bIsGuest = false;
    unsigned char m_nIsShowCode = 0;
};
