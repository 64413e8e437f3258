#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine

// The small round icon of a general, from "ccbfiles/obj_general_icon.ccbi":
// face of the rank's form, level, rank mark ("+%d" of rank mod 10), head
// frame of the star with the rank-edge effect. Built once by its creator; its
// menu takes no touches until setMenuTouch(true).
class QD_NodeGer : public engine::CCNode,
                   public engine::extension::CCBMemberVariableAssigner,
                   public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_icon.ccbi";

    /// Icon of a template at a level and rank; a type without a template
    /// keeps the layout's pictures. Autoreleased; never null once the node
    /// initialises.
    static QD_NodeGer* create(unsigned short type, short level, short rank);
    /// Icon of an owned general; null when the general is not owned or its
    /// type has no template.
    static QD_NodeGer* create(unsigned long long uid);

    ~QD_NodeGer() override;

    /// The template form (see create); true once the node initialises.
    using engine::CCNode::init;
    virtual bool init(unsigned short type, short level, short rank);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Turns the touches of the icon's menu on or off.
    void setMenuTouch(bool enabled);
    /// The button's handler: does nothing.
    void onIconClick(engine::CCObject* sender);

    unsigned long long getUID() const { return m_nUID; }
    engine::CCSprite* getFace() const { return m_pSpriteFace; }
    engine::CCSprite* getHeadFrame() const { return m_pSpriteQuality; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pTextLevel; }
    engine::CCLabelTTF* getRankLabel() const { return m_pTextRank; }
    engine::CCSprite* getLevelBackground() const { return m_pSpriteLevel; }
    engine::CCSprite* getRankBackground() const { return m_pSpriteRank; }
    engine::CCMenu* getMenu() const { return m_pMenu; }

private:
    bool initWithUID(unsigned long long uid);
    /// Reads the layout with the icon as owner and adds it.
    bool readIcon();
    /// Face of the rank's form and head frame of the star (with the rank effect).
    void showFaceAndFrame(unsigned short type, int rank);

    unsigned long long m_nUID = 0;
    engine::CCSprite* m_pSpriteFace = nullptr;     // retained
    engine::CCSprite* m_pSpriteQuality = nullptr;  // retained
    engine::CCSprite* m_pSpriteElite = nullptr;    // retained, never changed
    engine::CCLabelTTF* m_pTextLevel = nullptr;    // retained
    engine::CCLabelTTF* m_pTextRank = nullptr;     // retained
    engine::CCSprite* m_pSpriteLevel = nullptr;    // retained; may be absent
    engine::CCMenu* m_pMenu = nullptr;             // retained
    engine::CCSprite* m_pSpriteRank = nullptr;     // retained; may be absent
};
