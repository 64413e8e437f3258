#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
class CCSprite;
}
class QD_XmlNode;

// One reward of a task row of "xml/task.xml": a number of items of one
// template, or a general when the reward type is 1.
class JN_TaskReward : public engine::CCObject {
public:
    /// Reward type naming a general; any other value names an item.
    static constexpr int kGeneral = 1;

    /// Autoreleased reward read from a "reward" element; null for a null node.
    static JN_TaskReward* create(QD_XmlNode* node);
    /// Reads "typeid", "value" and "rewardType"; false for a null node.
    bool init(QD_XmlNode* node);

    virtual int getTypeID() const { return m_nTypeId; }
    virtual int getValue() const { return m_nValue; }
    virtual int getRewardType() const { return m_nRewardType; }

    /// The reward's display name: the general's for a general reward, the
    /// item's otherwise.
    std::string getName() const;

private:
    int m_nTypeId = 0;
    int m_nValue = 0;
    int m_nRewardType = 0;
};
