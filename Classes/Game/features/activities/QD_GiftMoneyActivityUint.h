#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class QD_DataRebateInfo;

// One activity of the gift-money page ("ccbfiles/obj_event_unit_6.ccbi"):
// its name, status, up to three rebate lines and the collect button, which
// takes taps only while the activity may be collected (status 3). The row
// listens for the collect reply (11956) only between its press and the reply.
class QD_GiftMoneyActivityUint : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_unit_6.ccbi";
    static constexpr float kCollectWaitSeconds = 15.0f;

    static QD_GiftMoneyActivityUint* create();
    ~QD_GiftMoneyActivityUint() override;
    bool init() override;
    /// Looks the activity up in the store and redraws; an id the store does
    /// not hold leaves the row as it is.
    void onResetWnd() override;

    void setActivityID(unsigned char id);
    unsigned char getActivityID() const { return m_nActivityID; }
    /// The status text; the collect button takes taps only at status 3.
    void setStatus(unsigned short status);
    /// Line `index` (0 to 2): hidden at ratio 0, else "<currency>*<rebate>"
    /// with the currency's icon.
    void setRebateInfoByIndex(QD_DataRebateInfo* info, unsigned short index);
    engine::CCSize getSize() const;
    /// The text of a status.
    static const char* statusText(unsigned int status);

    /// Registers for 11956, shows the waiting indicator and sends 11955.
    void onClickCollect(engine::CCObject* sender);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::CCNode* getItem(int k) const { return k >= 0 && k < 3 ? item[k] : nullptr; }
    engine::CCNode* getIconHolder(int k) const { return k >= 0 && k < 3 ? m_pIcon[k] : nullptr; }
    engine::CCLabelTTF* getName(int k) const { return k >= 0 && k < 3 ? name[k] : nullptr; }
    engine::CCLabelTTF* getStatusLabel() const { return status; }
    engine::CCLabelTTF* getActivityName() const { return activity_name; }
    engine::CCMenuItemImage* getCollectButton() const { return get_gift_btn; }
    bool isWaitingForReward() const { return m_bWaiting; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

private:
    void stopWaiting();

    engine::CCNode* item[3] = {};
    engine::CCNode* m_pIcon[3] = {};
    engine::CCLabelTTF* name[3] = {};
    engine::CCLabelTTF* status = nullptr;
    engine::CCLabelTTF* activity_name = nullptr;
    engine::CCMenuItemImage* get_gift_btn = nullptr;
    engine::CCNode* size = nullptr;
    unsigned char m_nActivityID = 0;
    bool m_bWaiting = false;
};
