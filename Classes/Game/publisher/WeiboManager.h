#pragma once

/// The microblog glue. No microblog service is bound on this platform, so
/// only the last account that logged in is remembered.
class WeiboManager {
public:
    static WeiboManager* getInstance();
    /// Stores account under the user default "LastLogin".
    void lastUserCheck(const char* account);
};
