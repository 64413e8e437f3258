#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
class CCSprite;
}
class JN_TaskCondition;
class QD_XmlNode;

// One row of "xml/task.xml": what the client shows of a task id (name,
// description, icon, condition, rewards, the function its go-to button
// opens). Main tasks, daily tasks and achievements share the table.
class JN_TaskData : public engine::CCObject {
public:
    JN_TaskData();
    ~JN_TaskData() override;

    /// Autoreleased row read from a "task" element; null for a null node.
    static JN_TaskData* create(QD_XmlNode* node);
    /// Reads the row's attributes, its "condition" child (the row itself when
    /// it has none) and its "rewards|reward" elements; false for a null node.
    bool init(QD_XmlNode* node);

    virtual unsigned int getTypeId() const { return m_nId; }
    virtual int getType() const { return m_nType; }
    virtual const std::string& getName() const { return m_name; }
    virtual const std::string& getDescription() const { return m_description; }
    /// The function type the row's go-to button opens; 0 for none.
    virtual int getChangePageID() const { return m_nChangePage; }
    virtual const std::string& getIcon() const { return m_icon; }

    /// Owned; never null.
    JN_TaskCondition* getTaskCondition() const { return m_pCondition; }
    /// JN_TaskReward in file order; owned, never null.
    engine::CCArray* getTaskRewardArray() const { return m_pRewards; }

    /// The sprite frame named by the row's icon; nothing for a null sprite.
    void setAchievmentIcon(engine::CCSprite* sprite) const;

private:
    engine::CCArray* m_pRewards = nullptr;        // JN_TaskReward, owned
    JN_TaskCondition* m_pCondition = nullptr;     // owned
    unsigned int m_nId = 0;
    int m_nType = 0;
    std::string m_name;
    std::string m_description;
    int m_nChangePage = 0;
    std::string m_icon;
};
