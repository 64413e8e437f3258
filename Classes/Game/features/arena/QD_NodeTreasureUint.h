#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One treasure of the rob tab ("ccbfiles/obj_treasure_unit.ccbi"): the
// treasure's icon, name and up to four attributes, the pieces held of the
// five, and a button that composes a complete treasure or robs a missing
// piece. The button is reported to the nearest treasure delegate among the
// slot and its ancestors. Main thread only.
class QD_NodeTreasureUint : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_treasure_unit.ccbi";
    /// Attributes shown at most.
    static constexpr int kMaxAttributes = 4;

    /// Null when the layout cannot be read.
    static QD_NodeTreasureUint* create();
    ~QD_NodeTreasureUint() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    virtual bool getIsCollectedComplate() const { return m_bComplete; }
    virtual void setIsCollectedComplate(bool complete) { m_bComplete = complete; }

    /// Shows the entry of `composeId`; false (nothing changed) when the rob
    /// manager does not know it.
    bool setComposeID(unsigned short composeId);
    unsigned short getComposeID() const { return m_nComposeId; }
    /// Name, icon and attribute text of the treasure; nothing without its
    /// item template.
    void setComposeGeneratItemById(unsigned int itemId);
    /// The pieces held and the button's text.
    void onResetWnd() override;
    void onRobTreasureClicked(engine::CCObject* sender);

    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCLabelTTF* getProgressLabel() const { return m_pProgress; }
    engine::CCLabelTTF* getStatusLabel() const { return m_pStatus; }
    engine::CCLabelTTF* getAttributeLabel() const { return m_pAttributes; }
    engine::CCSprite* getIcon() const { return m_pFrame; }

private:
    unsigned short m_nComposeId = 0;
    engine::CCSprite* m_pFrame = nullptr;          // retained
    engine::CCLabelTTF* m_pName = nullptr;         // retained
    engine::CCLabelTTF* m_pProgress = nullptr;     // retained
    engine::CCLabelTTF* m_pStatus = nullptr;       // retained
    engine::CCLabelTTF* m_pAttributes = nullptr;   // retained
    bool m_bComplete = false;
};
