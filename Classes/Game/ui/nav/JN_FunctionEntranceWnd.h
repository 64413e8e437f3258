#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
class CCParticleSystemQuad;
class CCSprite;
}  // namespace engine
namespace NSGameFunction {
class CCFunctionInterface;
}

// One entrance button of a feature ("ccbfiles/obj_function_entrance.ccbi"):
// its icon and name plate show the feature as open or locked by the role's
// level; a click opens the feature through its interface, or says at which
// level it opens. The concrete entrance's setDataSource accepts only its own
// interface class (see JN_TypedFunctionEntrance).
class JN_FunctionEntranceWnd : public NSGameFunction::CCFunctionWnd,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_function_entrance.ccbi";

    ~JN_FunctionEntranceWnd() override;
    /// Reads the layout with this window as owner, then onInitializedWnd().
    bool init() override;
    /// Stops both activation particle systems, then onResetWnd().
    virtual void onInitializedWnd();
    /// Open or locked by the role's level; hides the status, flags and event nodes.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    /// The open look (enable icon frames, "openlable" plate).
    virtual void setEnable();
    /// The locked look (disable icon frames, "closelable" plate).
    virtual void setDisable();
    virtual void onEntranceClicked(engine::CCObject* sender);
    /// Marks the entrance as the place the player is at (a bar's current
    /// entry): the layout's "node_chosen" shows behind the icon. Nothing
    /// when the layout has none.
    void setChosen(bool chosen);
    bool isChosen() const { return m_bChosen; }

    bool isEnabled() const { return m_bEnabled; }
    /// The owning interface, or null.
    NSGameFunction::CCFunctionInterface* getFunction() const;
    engine::CCMenuItemImage* getMenuIcon() const { return MenuIcon; }
    engine::CCSprite* getNamePlate() const { return sprite_name; }
    /// The badges the owning feature fills (null when the layout lacks them).
    engine::CCLabelTTF* getOpenStatus() const { return open_status; }
    engine::CCNode* getFlagNode1() const { return node_flag_1; }
    engine::CCNode* getFlagNode2() const { return node_flag_2; }
    /// The label of the second flag (null when the layout lacks it).
    engine::CCLabelTTF* getFlagLabel2() const { return flag_2; }
    engine::CCNode* getEventNode() const { return node_event; }

protected:
    /// Hides "open_status", "node_flag_1", "node_flag_2" and "node_event" (those bound).
    void hideStatusNodes();
    /// init() with another entrance layout (same members).
    bool initWithLayout(const char* layout);

    NSGameFunction::CCFunctionDataSource* m_pDataSource = nullptr;  // held by the base (holdDataSource)
    bool m_bEnabled = true;

private:
    void applyLook(bool enabled);

    engine::CCLabelTTF* open_status = nullptr;
    engine::CCNode* node_effect = nullptr;
    engine::CCParticleSystemQuad* effect_activate_red = nullptr;
    engine::CCParticleSystemQuad* effect_activate_white = nullptr;
    engine::CCNode* node_flag_1 = nullptr;
    engine::CCNode* node_flag_2 = nullptr;
    engine::CCLabelTTF* flag_1 = nullptr;
    engine::CCLabelTTF* flag_2 = nullptr;
    engine::CCMenuItemImage* MenuIcon = nullptr;
    engine::CCSprite* sprite_name = nullptr;
    engine::CCNode* node_event = nullptr;
    engine::CCNode* node_namebg = nullptr;
    engine::CCNode* node_chosen = nullptr;
    bool m_bChosen = false;
};
