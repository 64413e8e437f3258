#pragma once

// The publisher project this client belongs to: project, product and server
// ids, and whether it is an online game (false makes the SDK a stand-alone
// account keeper). Usable when both the project and the product id are set.

#include <string>

class PelkProject {
public:
    std::string projectId;
    std::string productId;
    std::string serverId;
    bool isOnlineGame = true;

    bool isUsable() const { return !projectId.empty() && !productId.empty(); }

    /// Reads the project file's text "project:product:server". One trailing
    /// line break ("\n" or "\r\n") is dropped first. Missing fields stay
    /// empty; fields past the third are ignored. `fieldCount` gets the number
    /// of fields the text held (0 for no text).
    static PelkProject fromProjectFileText(const std::string& text, int* fieldCount);
};
