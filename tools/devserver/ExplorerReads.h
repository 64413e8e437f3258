#pragma once

// The explorer's read of a role (scripts/explore.sh, the client's
// --explore): "GET /explorer/role?role=ID" answers the dev server's record
// of the role of account ID as text, one "field value" a line: level, exp,
// vip, every currency, energy, the bag's item counts by type, worn ones not
// counted ("item.TYPE COUNT": the client knows the worn ones of the line-up only) and each general's type, level and rank
// ("general.UID.type", ".level", ".rank"), in the order of the field names. The explorer compares it with the client's after each reply.
//
// Served only when the dev server was started for the explorer: then a
// random key, new for each run, goes into the settings file it writes, and a
// read must carry it in its "X-Explorer-Key" header; without the key, or
// with another, the path is not known (404). The dev server listens on
// 127.0.0.1 only, so no one off the machine reads a role.

#include "WorldState.h"
#include "net/HttpServer.h"

#include <string>

namespace devserver {

class ExplorerReads {
public:
    static constexpr const char* kPath = "/explorer/role";
    static constexpr const char* kKeyHeader = "X-Explorer-Key";

    /// `key` empty: no read is served.
    ExplorerReads(WorldState& state, std::string key) : m_state(state), m_key(std::move(key)) {}

    static bool handles(const std::string& path) { return path == kPath; }
    peernet::HttpReply handle(const peernet::HttpRequest& request);

private:
    WorldState& m_state;
    std::string m_key;
};

/// The record's text for `role` (as answered).
std::string explorerRoleText(const Role& role);

}  // namespace devserver
