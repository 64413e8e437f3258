#pragma once

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"

// One queued broadcast: the push id it came from (type), the template id of
// pushes 10307/10308, the free text of 10301, the player named by 10212 and
// 30001-30003, and its values (QD_MessageSpItem, or the CCString and
// QD_MessageSpItem parameters of 10308).
class QD_HeadMessage : public engine::CCObject {
public:
    static QD_HeadMessage* create()
    {
        auto* message = new QD_HeadMessage();
        message->autorelease();
        return message;
    }
    QD_HeadMessage() : m_pItems(engine::CCArray::create()) { m_pItems->retain(); }
    ~QD_HeadMessage() override { m_pItems->release(); }

    const std::string& getText() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }
    const std::string& getRoleName() const { return m_roleName; }
    void setRoleName(const std::string& name) { m_roleName = name; }
    /// The values, in order; owned.
    engine::CCArray* getItems() const { return m_pItems; }
    int getType() const { return m_nType; }
    void setType(int type) { m_nType = type; }
    int getMessageID() const { return m_nMessageID; }
    void setMessageID(int id) { m_nMessageID = id; }

private:
    std::string m_text;
    std::string m_roleName;
    engine::CCArray* m_pItems;
    int m_nType = 0;
    int m_nMessageID = 0;
};
