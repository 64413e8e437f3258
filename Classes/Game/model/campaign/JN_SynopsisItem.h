#pragma once

#include "model/player/JN_ClientData.h"

namespace engine {
class CCArray;
}

// One campaign plot: a "plots" element of "xml/synopsis.xml", its lines in
// file order.
class JN_SynopsisItem : public JN_ClientData {
public:
    /// Autoreleased plot read from `node`; null for a null node.
    static JN_SynopsisItem* create(QD_XmlNode* node);
    ~JN_SynopsisItem() override;

    bool init(QD_XmlNode* node) override;
    /// The moment: 1 before the first challenge, 2 after a won one.
    virtual int getCondition() const { return m_nCondition; }
    virtual int getDungeonID() const { return m_nDungeonID; }
    /// The lines (JN_Plot), owned by the item; never null.
    virtual engine::CCArray* getPlots() const { return m_pPlots; }

private:
    JN_SynopsisItem();

    int m_nDungeonID = 0;
    int m_nCondition = 0;
    engine::CCArray* m_pPlots = nullptr;  // retained
};
