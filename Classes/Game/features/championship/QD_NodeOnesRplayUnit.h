#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// One game of a championship series ("ccbfiles/obj_king_rp_unit8.ccbi"):
// attacker and defender with their servers and the running score; its button
// replays the game under the two names it shows. Main thread only.
class QD_NodeOnesRplayUnit : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_king_rp_unit8.ccbi";

    /// Null when the layout cannot be read.
    static QD_NodeOnesRplayUnit* create();
    ~QD_NodeOnesRplayUnit() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual uint64_t getRplayID() const { return m_nRplayID; }
    virtual void setRplayID(uint64_t id) { m_nRplayID = id; }
    void setAtkName(const char* text);
    void setDefName(const char* text);
    void setAtkServerName(const char* text);
    void setDefServerName(const char* text);
    void setAtkWinCount(int count);
    void setDefWinCount(int count);
    engine::CCSize getUnitSize() const;

    void onRelayClick(engine::CCObject* sender, unsigned int event);
    /// Keeps the two names shown and asks for the game (a finals game).
    void onClickReport();

    engine::CCLabelTTF* getAtkName() const { return m_pRoleAtkName; }
    engine::CCLabelTTF* getDefName() const { return m_pRoleDefName; }
    engine::CCLabelTTF* getAtkNum() const { return m_pAtkNum; }
    engine::CCLabelTTF* getDefNum() const { return m_pDefNum; }
    engine::CCLabelTTF* getAtkServer() const { return m_pAtkServer; }
    engine::CCLabelTTF* getDefServer() const { return m_pDefServer; }

private:
    engine::CCLabelTTF* m_pRoleAtkName = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleDefName = nullptr;  // retained
    engine::CCNode* m_pCellSize = nullptr;         // retained
    engine::CCLabelTTF* m_pAtkNum = nullptr;       // retained
    engine::CCLabelTTF* m_pDefNum = nullptr;       // retained
    engine::CCLabelTTF* m_pAtkServer = nullptr;    // retained
    engine::CCLabelTTF* m_pDefServer = nullptr;    // retained
    uint64_t m_nRplayID = 0;
};
