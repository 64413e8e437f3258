#pragma once

// The explorer's read of the game server's record of a role: the dev server
// started for the explorer (devserver --explorer-reads) answers it on its
// HTTP port, on 127.0.0.1 only, for the key it wrote into the settings file
// it wrote ("explorerKey"). The outcome checks compare it with the client's
// record (GameExplorer.h). A blocking exchange of a few hundred bytes on
// loopback, bounded by a few seconds; main thread.

#include <cstdint>
#include <string>

#include "GameExplorer.h"

namespace client {

class ExplorerServerReads {
public:
    /// From the settings file at `path`: false when it names no key (the
    /// dev server offers no read) or its account server is not on
    /// 127.0.0.1; `error` says which.
    bool readSettings(const std::string& path, std::string& error);
    /// The record of role `roleId`; false, with `error`, when the exchange
    /// failed or its answer is no record.
    bool read(std::uint32_t roleId, RoleRecord& record, std::string& error) const;

    /// The record of a read's answer body: "field value" lines.
    static bool parseRecord(const std::string& body, RoleRecord& record);

private:
    int m_port = 0;
    std::string m_key;
};

}  // namespace client
