#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCParticleSystemQuad;
namespace extension {
class CCControlButton;
}
}  // namespace engine
struct SerBuffer;

// The coin exchange panel ("ccbfiles/obj_event_bm1.ccbi"): coins one
// purchase gives, purchases left of today's limit, the diamond price of the
// next one, and the buy button; once none are left, the top-up offer. Every
// number is the role record's; registered for 10102, 10106 and 10129.
class QD_LayerEventChangeCoin : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_bm1.ccbi";

    static QD_LayerEventChangeCoin* create();
    QD_LayerEventChangeCoin();
    ~QD_LayerEventChangeCoin() override;
    bool init() override;
    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Buys coins through the role record.
    void onChangeClick(engine::CCObject* sender, unsigned int event);
    /// The top-up offer.
    void onChageClick(engine::CCObject* sender, unsigned int event);

    engine::CCNode* getNodeChange() const { return m_pNodeChange; }
    engine::CCNode* getNodeTimeOver() const { return m_pNodeTimeOver; }
    engine::CCLabelTTF* getCanGetMoney() const { return m_pCanGetMoney; }
    engine::CCLabelTTF* getLeftTime() const { return m_pLeftTime; }
    engine::CCLabelTTF* getNeedGold() const { return m_pNeedGold; }
    engine::CCParticleSystemQuad* getParticle() const { return m_pParticle; }
    engine::extension::CCControlButton* getChangeBtn() const { return m_pChangeBtn; }

private:
    void onBuyReply(SerBuffer* buf);

    engine::CCNode* m_pNodeChange = nullptr;
    engine::CCLabelTTF* m_pCanGetMoney = nullptr;
    engine::CCLabelTTF* m_pLeftTime = nullptr;
    engine::CCLabelTTF* m_pNeedGold = nullptr;
    engine::CCNode* m_pNodeTimeOver = nullptr;
    engine::CCParticleSystemQuad* m_pParticle = nullptr;
    engine::extension::CCControlButton* m_pChangeBtn = nullptr;
};
