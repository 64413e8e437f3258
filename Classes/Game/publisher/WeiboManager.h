#pragma once

#include <map>
#include <string>
#include <utility>

// The microblog glue. No microblog service is bound on this platform: the
// manager remembers the last account that logged in, reports the service
// last used (the user default "LastWeiboType", 0 for none) and answers the
// share texts it was given (a stand-in for the share-text table until
// sharing is built). Main thread only.
class WeiboManager {
public:
    static WeiboManager* getInstance();
    /// Stores account under the user default "LastLogin".
    void lastUserCheck(const char* account);

    /// The integer user default "LastWeiboType": the service last used, 0 for none.
    int getWeiboType() const;
    /// The share text `index` for `service` (1 the second service, 0 the
    /// first); a single blank when none was given.
    std::string getRandmessage(int index, int service) const;
    /// Gives the text that getRandmessage(index, service) answers.
    void setRandmessage(int index, int service, const std::string& text);
    /// Forgets every text given.
    void clearRandmessages() { m_texts.clear(); }

private:
    std::map<std::pair<int, int>, std::string> m_texts;
};
