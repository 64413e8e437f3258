#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCLayerColor;
class CCMenuItemImage;
}  // namespace engine
struct SerBuffer;

// One entry row of an activity's page: up to four icons (an exchange's costs
// first, then what the entry pays), the claims left and the claim button.
// It keeps the activity and entry ids and reads the records again at every
// redraw, so a row of an activity that has gone draws nothing more. Every
// row redraws on 11940 and 11921; only the row whose claim succeeded shows
// the reward, and only inside the activity hub.
class QD_LayerEventUnit : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kSlots = 4;
    static constexpr int kCovers = 3;
    static constexpr float kClaimWaitSeconds = 600.0f;

    /// A row with the layout of activity type `type`.
    static QD_LayerEventUnit* create(int type);
    /// The layout of a row of activity type `type`.
    static const char* layoutOf(int type, char* buffer, size_t size);
    QD_LayerEventUnit();
    ~QD_LayerEventUnit() override;
    using QD_LayerWindow::init;
    virtual bool init(int type);

    /// Binds the row to an entry and draws it.
    void setActivityAndUnit(int activityID, int drawID);
    /// The content size of "size".
    engine::CCSize getUnitSize() const;
    void onClickCollect(engine::CCObject* sender);
    /// The waiting indicator for 600 s, then 11920.
    void cs_activity_draw(int activityID, int drawID);
    /// Redraws the counts and the button; with a claim result (11921), shows
    /// the reward of this row's own successful claim first.
    void sc_activity_draw(SerBuffer* buffer);
    /// Puts one icon into slot `*slot` and advances it; nothing past slot 3
    /// or without a template.
    void addIcon(short typeID, int count, int* slot, int level, int rank, bool isGeneral);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCLabelTTF* getCancollect() const { return m_pCancollect; }
    engine::CCLabelTTF* getMutilCollect() const { return m_pMutilCollect; }
    engine::CCLabelTTF* getMoney(int i) const { return i >= 0 && i < kSlots ? m_pMoney[i] : nullptr; }
    engine::CCNode* getIcon(int i) const { return i >= 0 && i < kSlots ? m_pIcon[i] : nullptr; }
    engine::CCLayerColor* getCover(int i) const { return i >= 0 && i < kCovers ? m_pNodeCover[i] : nullptr; }
    engine::CCMenuItemImage* getCollectButton() const { return m_pCollectBt; }

private:
    /// The reward pop-ups of this row's claim, on the hub around it (none outside one).
    void showReward() const;

    int m_nType = 0;
    int m_nActivityID = -1;
    int m_nDrawID = -1;
    engine::CCLabelTTF* m_pCancollect = nullptr;
    engine::CCLabelTTF* m_pMutilCollect = nullptr;
    engine::CCLabelTTF* m_pMoney[kSlots] = {};
    engine::CCNode* m_pIcon[kSlots] = {};
    engine::CCLayerColor* m_pNodeCover[kCovers] = {};
    engine::CCMenuItemImage* m_pCollectBt = nullptr;
    engine::CCNode* size = nullptr;
};
