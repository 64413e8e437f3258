#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class JN_WorldKingTitle;

// The World King settings shipped in "xml/worldekill.xml": the rules text
// (rich-text markup with its tags written in braces), the level from which
// the entrance opens the event, a VIP level, and the kill titles in file
// order. One per process, made on first use; a missing file leaves level 0
// (everyone passes), an empty rule and no titles.
class JN_WorldKingConfigure : public engine::CCObject {
public:
    static constexpr const char* kFile = "xml/worldekill.xml";

    /// The settings, read from kFile on the first call.
    static JN_WorldKingConfigure* getInstance();
    /// Drops the settings so the next getInstance reads the file again (tests,
    /// a resource update).
    static void destroyInstance();

    JN_WorldKingConfigure();
    ~JN_WorldKingConfigure() override;
    JN_WorldKingConfigure(const JN_WorldKingConfigure&) = delete;
    JN_WorldKingConfigure& operator=(const JN_WorldKingConfigure&) = delete;

    /// Reads the first "WorldKing" node's "Rule", "level" and "vip" and the
    /// titles "WorldKing|Titles|Title"; false when the file cannot be opened
    /// or has no "WorldKing" node (nothing changes then).
    bool init(const char* path);

    virtual int getLimitLevel() const { return m_nLimitLevel; }
    /// Read and kept; the sign-up follows the server's VIP level instead.
    virtual int getLimitVip() const { return m_nLimitVip; }
    virtual std::string getRule() const { return m_sRule; }

    /// Sets `*out` to the last title in file order whose number is at most
    /// `number`; leaves it as it was when none is. True whenever `out` is not null.
    bool queryTitleByNumber(unsigned short number, JN_WorldKingTitle** out) const;
    /// JN_WorldKingTitle rows in file order.
    engine::CCArray* getTitles() const { return m_pTitles; }

private:
    std::string m_sRule;
    int m_nLimitLevel = 0;
    int m_nLimitVip = 0;
    engine::CCArray* m_pTitles = nullptr;  // owned
};
