#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The row of one owned item ("ccbfiles/obj_item_unit.ccbi"): icon, name in
// its quality colour, stars, wearer line and the button group of its sub
// type. Built here as far as the equipment change list uses it (sub types 0,
// 1 and 4-7: icon, name, stars, the change button); the bag's cell grows the
// other groups.
class QD_NodeItemUnit : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr int kStars = 7;

    /// With `withTutorialAnchors` the layout's anchors are taken. Null on failure.
    static QD_NodeItemUnit* create(int subType, unsigned long long itemUid, bool withTutorialAnchors);
    ~QD_NodeItemUnit() override;

    virtual bool init(int subType, unsigned long long itemUid);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual int getSubType() const { return m_nSubType; }
    virtual void setSubType(int type) { m_nSubType = type; }
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    virtual void setItemUID(unsigned long long uid) { m_nItemUID = uid; }
    bool getWithTutorialAnchors() const { return m_bWithAnchors; }

    /// In the nearest equipment change list: puts this item on that list's
    /// general and slot (10611) and shows the waiting indicator for 15 s.
    void onChangeClicked(engine::CCObject* sender);

    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCNode* getIconHolder() const { return m_pPositionSign; }
    engine::CCNode* getChangeGroup() const { return m_pChange; }
    engine::CCNode* getNormalGroup() const { return m_pNormal1; }

private:
    int m_nSubType = 0;
    unsigned long long m_nItemUID = 0;
    bool m_bWithAnchors = false;
    engine::CCNode* m_pPositionSign = nullptr;  // retained
    engine::CCLabelTTF* m_pName = nullptr;      // retained
    engine::CCNode* m_pStars[kStars] = {};      // retained
    engine::CCLabelTTF* m_pBeEquip = nullptr;   // retained
    engine::CCNode* m_pChange = nullptr;        // retained
    engine::CCNode* m_pNormal1 = nullptr;       // retained
};
