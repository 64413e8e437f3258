#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCScrollView;
}
}  // namespace engine
class QD_GiftMoneyActivityLayer;

// The gift-money event's page on the events screen ("ccbfiles/obj_event_1.ccbi"):
// the event's name over the scrolling list of its activities. Registered for
// 11952 after the store; each one redraws the rows (no row is added or
// removed while the page is open).
class QD_MainLayerGiftMoney : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_1.ccbi";
    static constexpr int kListTag = 10;

    static QD_MainLayerGiftMoney* create();
    QD_MainLayerGiftMoney();
    ~QD_MainLayerGiftMoney() override;
    bool init() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The list layer's scroll view (the events screen hands it vertical drags).
    engine::extension::CCScrollView* getScrollow() const;
    QD_GiftMoneyActivityLayer* getListLayer() const;
    engine::CCLabelTTF* getEventName() const { return m_pEventName; }

private:
    engine::CCLabelTTF* m_pEventName = nullptr;
    engine::CCNode* m_pNodeScroller = nullptr;
    engine::CCSprite* m_pNode = nullptr;
};
