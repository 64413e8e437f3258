#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;

namespace engine {
class CCArray;
class CCLabelTTF;
class CCParticleSystem;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine

// The treasure refinement window ("ccbfiles/gui_enhance_teasurerank.ccbi"):
// one owned treasure eats up to four others, each worth its experience + 10.
// The window previews the rank the chosen foods reach and the treasure's
// extra attributes there, chooses foods automatically on request, and sends
// 10633; on the reply the rank bar climbs one 0.2 s stage per rank gained.
class QD_LayerTreasureEnhance : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_teasurerank.ccbi";
    static constexpr const char* kEffectLayout = "ccbfiles/efc_itemrankup_2.ccbi";
    static constexpr int kMaxFoods = 4;
    static constexpr int kTopRank = 9;
    static constexpr uint16_t kRefineReply = 10634;
    static constexpr float kStageSeconds = 0.2f;

    static QD_LayerTreasureEnhance* create(unsigned long long treasureUid);
    QD_LayerTreasureEnhance();
    ~QD_LayerTreasureEnhance() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long treasureUid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// From the choice list's change mode: another treasure, the foods emptied.
    void resetItemUID(unsigned long long uid);
    void onServerMsgRecv(engine::CCNode* node, void* response);
    /// One stage of the rank bar's climb.
    void changeRank();

    void onChangeClicked(engine::CCObject* sender);
    void onListClick(engine::CCObject* sender);
    void onCloseClicked(engine::CCObject* sender);
    void onCloseControl(engine::CCObject* sender, unsigned int event);
    void onUpdateClick(engine::CCObject* sender, unsigned int event);
    void onAutoUpdateClick(engine::CCObject* sender, unsigned int event);
    void onAutoComplete();
    /// Sends the refinement (also the warning box's confirmation).
    void cs_item_eat_rank(engine::CCObject* sender = nullptr);

    /// The experience the foods give: each its experience + 10, summed in 32 bits.
    static uint32_t gainedExp(engine::CCArray* foods);
    /// The experience at which a treasure of `star` leaves `rank`; 0 outside 0-9.
    static unsigned int threshold(int rank, int star);
    /// The rank (0-9) an experience reaches.
    static int rankByExp(uint32_t exp, int star);

    unsigned long long getTreasureUID() const { return m_nTreasureUID; }
    engine::CCArray* getFoods() const { return m_pFoods; }
    bool isIdle() const { return m_bIdle; }
    int getShownRank() const { return m_nShownRank; }
    engine::CCLabelTTF* getLabel(const char* member) const;
    engine::CCLabelTTF* getLine(int i) const { return m_pLines[i]; }
    engine::CCNode* getPar(int i) const { return m_pPars[i]; }
    engine::CCNode* getFoodHolder(int i) const { return m_pGers[i]; }
    engine::CCProgressTimer* getRankBar() const { return m_pRankBar; }
    engine::extension::CCControlButton* getUpdateButton() const { return m_pUpdateBt; }
    engine::extension::CCControlButton* getCollectButton() const { return m_pCollect; }

private:
    void writeLines(ItemData* treasure, int rank, int preview, bool top);
    void setButtonsTouchable(bool touchable);
    static void restart(engine::CCParticleSystem* particles);

    unsigned long long m_nTreasureUID = 0;
    engine::CCArray* m_pFoods = nullptr;  // owned
    int m_nShownRank = 0;
    unsigned int m_nShownExp = 0;
    unsigned int m_nNextThreshold = 0;
    bool m_bIdle = true;
    engine::CCProgressTimer* m_pRankBar = nullptr;                   // retained
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained, as every member below
    engine::CCNode* m_pCard = nullptr;
    engine::CCLabelTTF* m_pGerName = nullptr;
    engine::CCLabelTTF* m_pExp = nullptr;
    engine::CCLabelTTF* m_pRank = nullptr;
    engine::CCLabelTTF* m_pTextExp = nullptr;
    engine::CCLabelTTF* m_pTextNextExp = nullptr;
    engine::CCSprite* m_pExpBar = nullptr;
    engine::extension::CCControlButton* m_pCollect = nullptr;
    engine::extension::CCControlButton* m_pUpdateBt = nullptr;
    engine::CCParticleSystem* m_pLevelUp = nullptr;
    engine::CCParticleSystem* m_pRankParticle = nullptr;
    engine::CCLabelTTF* m_pLines[kMaxFoods] = {};
    engine::CCNode* m_pPars[kMaxFoods] = {};
    engine::CCLabelTTF* m_pItemNames[kMaxFoods] = {};
    engine::CCNode* m_pGers[kMaxFoods] = {};
};
