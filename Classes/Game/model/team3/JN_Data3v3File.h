#pragma once

#include <string>

#include "model/player/JN_ClientData.h"

// One picture row of "xml/3v3Match.xml": "Number" (1 when the attribute is
// missing) and "File", a sprite-frame name inside its group's sheet.
class JN_Data3v3File : public JN_ClientData {
public:
    /// False for a missing node.
    bool init(QD_XmlNode* node) override;

    virtual unsigned int getNum() const { return m_nNum; }
    virtual void setNum(unsigned int number) { m_nNum = number; }
    virtual const std::string& getFileName() const { return m_sFileName; }
    virtual void setFileName(const std::string& name) { m_sFileName = name; }

private:
    unsigned int m_nNum = 1;
    std::string m_sFileName;
};
