#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCGeometry.h"
#include "model/player/JN_ClientData.h"

namespace engine {
class CCArray;
}

// One chapter as placed on a page of "xml/chapter/chapterpage1.xml", with its
// perfect-clear reward list ("rewards|reward" children).
class JN_ChapterData : public JN_ClientData {
public:
    JN_ChapterData();
    ~JN_ChapterData() override;

    /// Reads the attributes by name, then (when the node has reward rows)
    /// replaces the reward list. False for a null node.
    bool init(QD_XmlNode* node) override;
    /// The chapter id the server uses.
    virtual int getChapterId() const { return m_nChapterId; }
    virtual std::string getName() const { return m_strName; }
    virtual std::string getDescription() const { return m_strDescription; }
    /// Sprite-frame name of the entry when the chapter is open.
    virtual std::string getActovateIcon() const { return m_strActovateIcon; }
    /// Sprite-frame name of the entry when the chapter is closed.
    virtual std::string getDisableIcon() const { return m_strDisableIcon; }
    virtual int getNeedLevel() const { return m_nNeedLevel; }
    virtual int getNeedPass() const { return m_nNeedPass; }
    /// The entry's place in percent of the page's chapter area ("x,y"; a
    /// missing or malformed part gives 0).
    virtual engine::CCPoint getLocation() const { return m_location; }
    /// The reward rows (JN_RewardData) in file order; owned, never null.
    engine::CCArray* getRewardArray() const { return m_pRewards; }

    /// "x,y" as a point: each part by the decimal integer conversion; the
    /// single "x" gives (x, 0).
    static engine::CCPoint parseLocation(const std::string& text);

private:
    int m_nChapterId = 0;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strActovateIcon;
    std::string m_strDisableIcon;
    int m_nNeedLevel = 0;
    int m_nNeedPass = 0;
    engine::CCPoint m_location;
    engine::CCArray* m_pRewards = nullptr;  // retained
};
