#pragma once

#include <string>

#include "model/player/JN_ClientData.h"

// One feature row of "xml/functions.xml": the function type, the role level at
// which it opens, its name, its entrance pictures and its unlock pop-up layout.
// Numbers are the attribute's integer conversion truncated to 16 bits.
class JN_FunctionItem : public JN_ClientData {
public:
    static JN_FunctionItem* create(QD_XmlNode* node);
    bool init(QD_XmlNode* node) override;

    virtual unsigned short getFunctionType() const { return m_type; }
    /// The role level at which the feature opens.
    virtual unsigned short getNeedLevel() const { return m_needLevel; }
    virtual const std::string& getFunctionName() const { return m_name; }
    /// Sprite-frame names of the open and locked entrance icons.
    virtual const std::string& getEnableFile() const { return m_enable; }
    virtual const std::string& getDisableFile() const { return m_disable; }
    /// Layout of the feature-activated pop-up ("" for none).
    virtual const std::string& getActivateCcbi() const { return m_activateCcbi; }
    /// Sprite-frame names of the open and locked name plates.
    virtual const std::string& getNameEnable() const { return m_nameEnable; }
    virtual const std::string& getNameDisable() const { return m_nameDisable; }
    virtual const std::string& getDes() const { return m_des; }

private:
    unsigned short m_type = 0;
    unsigned short m_needLevel = 0;
    std::string m_name, m_enable, m_disable, m_activateCcbi, m_nameEnable, m_nameDisable, m_des;
};
