#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ClientData.h"

// A kill title of "xml/worldekill.xml": the name a player earns from a number
// of kills on.
class JN_WorldKingTitle : public JN_ClientData {
public:
    /// "kill" (its leading decimal number, kept in 16 bits) and "name". False for a null node.
    bool init(QD_XmlNode* node) override;

    /// Kills from which the title applies.
    virtual uint16_t getNumber() const { return m_nNumber; }
    virtual std::string getTitle() const { return m_sTitle; }

private:
    uint16_t m_nNumber = 0;
    std::string m_sTitle;
};
