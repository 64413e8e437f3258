/*
 * Builds one chapter from its XML node: texts are copied, numbers converted, the location split
 * into a point, and each reward row becomes a record in a list the chapter owns.
 */
#include "model/campaign/JN_ChapterData.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/campaign/JN_RewardData.h"
#include "cocoa/CCArray.h"

JN_ChapterData::JN_ChapterData()
{
    m_pRewards = new engine::CCArray();
    m_pRewards->init();
}

JN_ChapterData::~JN_ChapterData() { m_pRewards->release(); }

engine::CCPoint JN_ChapterData::parseLocation(const std::string& text)
{
    const std::string::size_type comma = text.find(',');
    // "120,45" gives 120 and 45. Without a comma substr takes the whole text. atoi stops at the
    // first character that is not a digit, so "12.5,7" gives 12 and 7.
    const int x = std::atoi(text.substr(0, comma).c_str());
    const int y = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
    return engine::CCPoint(static_cast<float>(x), static_cast<float>(y));
}

bool JN_ChapterData::init(QD_XmlNode* node)
{
    if (!node) return false;
    auto text = [node](const char* name) { return std::string(node->queryAttributeByName(name)->getCString()); };
    m_nChapterId = std::atoi(text("id").c_str());
    m_strName = text("name");
    m_strDescription = text("description");
    m_strActovateIcon = text("activateIcon");
    m_strDisableIcon = text("disableIcon");
    m_nNeedLevel = std::atoi(text("activeneedlevel").c_str());
    m_nNeedPass = std::atoi(text("activeneedpass").c_str());
    m_location = parseLocation(text("location"));

    engine::CCArray* rows = engine::CCArray::create();
    // The old rewards are cleared only when the query succeeds, so a node without rows leaves the
    // list as it was.
    if (node->queryNodesByName("rewards|reward", rows)) {
        m_pRewards->removeAllObjects();
        for (unsigned int i = 0; i < rows->count(); ++i) {
            auto* reward = new JN_RewardData();
            if (reward->init(static_cast<QD_XmlNode*>(rows->objectAtIndex(i)))) m_pRewards->addObject(reward);
            // Drops the reference from `new`: an added reward lives on in the list, a refused one
            // is destroyed.
            reward->release();
        }
    }
    return true;
}
