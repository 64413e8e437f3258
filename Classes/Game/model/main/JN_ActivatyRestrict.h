#pragma once

#include "model/player/JN_ClientData.h"

// One restriction row of "xml/functions.xml": a feature opens only for roles of
// at least this level and this VIP level.
class JN_ActivatyRestrict : public JN_ClientData {
public:
    static JN_ActivatyRestrict* create(QD_XmlNode* node);
    bool init(QD_XmlNode* node) override;

    virtual unsigned short getRestrictRoleLevel() const { return m_level; }
    virtual unsigned char getRestrictVipLevel() const { return m_vip; }
    virtual unsigned short getType() const { return m_type; }
    /// The role's level and VIP level reach both minimums.
    bool isActivated() const;

private:
    unsigned short m_type = 0;
    unsigned short m_level = 0;
    unsigned char m_vip = 0;
};
