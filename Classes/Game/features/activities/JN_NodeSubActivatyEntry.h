#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
class CCSpriteFrame;
}  // namespace engine
class JN_CommandActivaty;

// One button of the activity hub's strip. Its layout is the "activateccbi"
// of its function's row in "xml/activatys.xml", else
// "ccbfiles/obj_event_btn.ccbi". Selecting it (through JN_ActivatyManager)
// disables its menu item and shows its frame; a tap chooses it and shows its
// function's window in the hub. Bound only to an activity interface.
class JN_NodeSubActivatyEntry : public NSGameFunction::CCFunctionWnd,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kDefaultLayout = "ccbfiles/obj_event_btn.ccbi";

    ~JN_NodeSubActivatyEntry() override;

    /// The content size of "size" in the default layout; zero without it.
    static engine::CCSize getCellSize();

    /// Reads the layout of the source's function; false without a source.
    bool init() override;
    void onResetWnd() override { onInitializedWnd(); }
    /// Keeps only a JN_CommandActivaty (or derived) interface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onLoadingScene() override {}
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    virtual void onInitializedWnd() {}

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Chooses this button and, inside the hub, shows its function's window.
    virtual void onEntranceClicked(engine::CCObject* sender);
    /// Selected: the menu item does not react and the frame shows.
    void setSelect(bool selected);

    JN_CommandActivaty* getSource() const { return m_pSource; }
    engine::CCLabelTTF* getName() const { return m_pName; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenuItemImage* getMenuItem() const { return m_pMenuItem; }
    engine::CCNode* getNodeTre() const { return m_pNodeTre; }
    engine::CCLabelTTF* getTreNumber() const { return m_pTreNumber; }
    engine::CCNode* getNodeEffect() const { return m_pNodeEffect; }
    engine::CCNode* getChoose() const { return m_pChoose; }

protected:
    JN_CommandActivaty* m_pSource = nullptr;  // held by the base
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCNode* size = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCMenuItemImage* m_pMenuItem = nullptr;
    engine::CCNode* m_pNodeTre = nullptr;
    engine::CCLabelTTF* m_pTreNumber = nullptr;
    engine::CCNode* m_pNodeEffect = nullptr;
    engine::CCNode* m_pChoose = nullptr;
    engine::CCSpriteFrame* m_pNormalFrame = nullptr;    // retained
    engine::CCSpriteFrame* m_pSelectedFrame = nullptr;  // retained
};
