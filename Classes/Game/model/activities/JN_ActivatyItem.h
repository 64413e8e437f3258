#pragma once

#include <string>

#include "cocoa/CCObject.h"

// One row of "xml/activatys.xml": the look of a function's button in the
// activity hub's strip. The level and the name are kept, not used.
class JN_ActivatyItem : public engine::CCObject {
public:
    JN_ActivatyItem(int type, int needLevel, std::string name, std::string ccbi)
        : m_nType(type), m_nNeedLevel(needLevel), m_name(std::move(name)), m_ccbi(std::move(ccbi)) {}

    virtual int getActivatyType() const { return m_nType; }
    virtual int getNeedLevel() const { return m_nNeedLevel; }
    virtual const std::string& getActivatyName() const { return m_name; }
    /// The ".ccbi" layout of the button.
    virtual const std::string& getActivateCcbi() const { return m_ccbi; }

private:
    int m_nType;
    int m_nNeedLevel;
    std::string m_name;
    std::string m_ccbi;
};
