#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The one-reward pop-up: one item (type 1) or general (type 2) with its name
// and number, from "ccbfiles/gui_reward_one.ccbi". Its confirm button
// completes an open tutorial step and closes it.
class QD_LayerRewardOne : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_one.ccbi";

    /// Null when the layout cannot be read.
    static QD_LayerRewardOne* create(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    ~QD_LayerRewardOne() override;

    virtual bool init(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    /// The name line: a general "[%s+%d]*%u" (rank mod 10 not 0) or
    /// "[%s]*%u" with the rank's form name; an item "[完美]%s*%u" at rank 10,
    /// "%s+%d*%u" at other ranks above 0, "%s*%u" at 0; both in the star's
    /// colour. An unknown template keeps the layout text; another type
    /// empties it.
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    uint8_t getType() const { return m_nType; }
    uint16_t getTypeID() const { return m_nTypeID; }
    uint32_t getNum() const { return m_nNum; }
    uint8_t getRank() const { return m_nRank; }
    uint16_t getShareType() const { return m_nShareType; }
    void setShareType(uint16_t type) { m_nShareType = type; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    /// The node that receives a general's card.
    engine::CCNode* getCardNode() const { return m_pCard; }

private:
    uint8_t m_nType = 0;
    uint16_t m_nTypeID = 0;
    uint32_t m_nNum = 0;
    uint8_t m_nRank = 0;
    uint16_t m_nShareType = 0;
    engine::CCNode* m_pCard = nullptr;      // retained
    engine::CCLabelTTF* m_pName = nullptr;  // retained
};
