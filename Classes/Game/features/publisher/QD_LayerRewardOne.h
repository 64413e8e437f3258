#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The one-reward pop-up: one item (type 1) or general (type 2) with its name
// and number; any other type shows an empty label and no card. The three
// creators differ only in the layout and the sound: create uses
// "ccbfiles/gui_reward_one.ccbi" silently; createGer
// ("ccbfiles/gui_reward_one_s.ccbi") and createItem
// ("ccbfiles/gui_reward_one_s2.ccbi") play row 5 of "background_music.xml"
// once. Confirm completes an open tutorial step and closes the pop-up; share
// replaces it by the share window.
class QD_LayerRewardOne : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_one.ccbi";
    static constexpr const char* kLayoutGer = "ccbfiles/gui_reward_one_s.ccbi";
    static constexpr const char* kLayoutItem = "ccbfiles/gui_reward_one_s2.ccbi";
    /// Row of "background_music.xml" the general and item variants play.
    static constexpr unsigned short kSoundRow = 5;

    /// Each null when the layout cannot be read.
    static QD_LayerRewardOne* create(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    static QD_LayerRewardOne* createGer(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    static QD_LayerRewardOne* createItem(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    ~QD_LayerRewardOne() override;

    virtual bool initGer(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    virtual bool initItem(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    using QD_LayerWindow::init;
    virtual bool init(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }
    virtual uint16_t getTypeID() const { return m_nTypeID; }
    virtual void setTypeID(uint16_t typeID) { m_nTypeID = typeID; }
    virtual uint32_t getNum() const { return m_nNum; }
    virtual void setNum(uint32_t num) { m_nNum = num; }
    virtual uint16_t getShareType() const { return m_nShareType; }
    virtual void setShareType(uint16_t type) { m_nShareType = type; }
    virtual uint8_t getRank() const { return m_nRank; }
    virtual void setRank(uint8_t rank) { m_nRank = rank; }

    /// The card (a general card, or an item card given the id) in "card" and
    /// the name line: a general "[%s+%d]*%u" (rank mod 10 not 0) or
    /// "[%s]*%u" with the rank's form name; an item "[完美]%s*%u" at rank 10,
    /// "%s+%d*%u" at other ranks above 0, "%s*%u" at 0; both in the star's
    /// quality colour. An unknown template keeps the layout text.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    /// Opens the share window with the share type and the text of the share
    /// manager's format (kind 2; variant 1 when the service last used is 2,
    /// else 0) filled with the role name and this pop-up's label, and the
    /// reward label "%d" of role level x 10 + 1000; it replaces this pop-up.
    void onShareClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    /// The node that receives the card.
    engine::CCNode* getCardNode() const { return m_pCard; }

private:
    bool initWith(const char* layout, bool playSound, uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank);

    uint8_t m_nType = 0;
    uint16_t m_nTypeID = 0;
    uint32_t m_nNum = 0;
    uint16_t m_nShareType = 0;
    uint8_t m_nRank = 0;
    engine::CCNode* m_pCard = nullptr;      // retained
    engine::CCLabelTTF* m_pName = nullptr;  // retained
};
