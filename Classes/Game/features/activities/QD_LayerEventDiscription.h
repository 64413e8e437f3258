#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The first row of an activity's page ("ccbfiles/obj_event_unit_0.ccbi"):
// the time left (a countdown once a second, "永久" for a permanent
// activity), the description and, for the recharge and spending kinds, the
// player's progress, redrawn on 11941. When the countdown runs out the
// activity leaves the manager's list and the enclosing hub rebuilds.
class QD_LayerEventDiscription : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_unit_0.ccbi";

    static QD_LayerEventDiscription* create();
    QD_LayerEventDiscription();
    ~QD_LayerEventDiscription() override;
    bool init() override;

    /// Starts the countdown to `stopTime` (below 1: "永久", no countdown).
    void setClostTime(int stopTime);
    void setDiscription(const char* text);
    void setActivyID(int id) { m_nActivityID = id; }
    /// The progress line of type 2 (yuan), 4 (days) or 6 (diamonds spent).
    void setNomCount(int type, unsigned int value);
    void tickTime(float dt);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCLabelTTF* getTimeCount() const { return m_pTimeCount; }
    engine::CCLabelTTF* getDiscription() const { return m_pDiscription; }
    engine::CCLabelTTF* getDetail() const { return m_pDetail; }

private:
    engine::CCLabelTTF* m_pTimeCount = nullptr;
    engine::CCLabelTTF* m_pDiscription = nullptr;
    engine::CCLabelTTF* m_pDetail = nullptr;
    int m_nCloseTime = 0;
    int m_nActivityID = 0;
};
