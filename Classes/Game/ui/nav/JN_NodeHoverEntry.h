#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine

// A floating entrance icon with two badge slots and an event mark
// ("ccbfiles/obj_function_entrance4.ccbi"). It always shows the feature's
// open pictures (there is no locked look) and opens the feature at once when
// tapped; the interface's own level gate applies. The owning feature fills
// the badges.
class JN_NodeHoverEntry : public NSGameFunction::CCFunctionWnd,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_function_entrance4.ccbi";

    /// An autoreleased entrance of `type` (0: none yet), or null without its layout.
    static JN_NodeHoverEntry* create(int type);
    ~JN_NodeHoverEntry() override;
    /// Reads the layout and hides the event mark.
    bool init() override;

    /// Kept, not otherwise used; any source is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Stores the function type and refreshes.
    virtual void setType(int type);
    int getType() const { return m_nType; }
    /// The open name plate and icon of the feature's row (the layout's
    /// pictures stay without a row or a frame).
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Opens the feature through the registry at once.
    void onEntranceClicked(engine::CCObject* sender);

    engine::CCMenuItemImage* getMenuItemImage() const { return m_pMenuItemImage; }
    engine::CCSprite* getNameLabel() const { return m_pNameLabel; }
    engine::CCNode* getNodeFlag1() const { return m_pNodeFlag1; }
    engine::CCLabelTTF* getTxtFlag1() const { return m_pTxtFlag1; }
    engine::CCNode* getNodeFlag2() const { return m_pNodeFlag2; }
    engine::CCLabelTTF* getTxtFlag2() const { return m_pTxtFlag2; }
    engine::CCNode* getNodeEvent() const { return m_pNodeEvent; }
    /// The source kept by setDataSource, or null.
    NSGameFunction::CCFunctionDataSource* getDataSource() const { return m_pDataSource; }

private:
    NSGameFunction::CCFunctionDataSource* m_pDataSource = nullptr;  // held by the base (holdDataSource)
    int m_nType = 0;
    engine::CCMenu* scroller = nullptr;
    engine::CCMenuItemImage* m_pMenuItemImage = nullptr;
    engine::CCSprite* m_pNameLabel = nullptr;
    engine::CCNode* m_pNodeFlag1 = nullptr;
    engine::CCLabelTTF* m_pTxtFlag1 = nullptr;
    engine::CCNode* m_pNodeFlag2 = nullptr;
    engine::CCLabelTTF* m_pTxtFlag2 = nullptr;
    engine::CCNode* m_pNodeEvent = nullptr;
};
