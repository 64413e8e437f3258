#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_3v3MatchInterface;
class JN_3v3RankMember;

// One row of the 3v3 ladder ("ccbfiles/obj_3v3_rankunit.ccbi"): head, name,
// level, rank, fight power and points, the medal of places 1 to 3 on the
// background of the place, and the own row's mark below them. A tap on the
// head compares line-ups with that player. The cell's tag holds the row's
// role id (set by the window placing it).
class JN_3v3RankUnit : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_3v3_rankunit.ccbi";
    /// The medal row marking the player's own row below place 3.
    static constexpr unsigned int kOwnRowMark = 11;

    /// Autoreleased cell over `row`, or null when its layout fails or there is no interface.
    static JN_3v3RankUnit* create(JN_3v3MatchInterface* source, JN_3v3RankMember* row);
    ~JN_3v3RankUnit() override;
    bool init() override;
    /// Keeps the interface; true when there is one.
    bool setDataSource(JN_3v3MatchInterface* source);
    void setData(JN_3v3RankMember* row);
    void onResetWnd() override;
    /// The cell size, measured from the layout's "m_pNodeSize" once per run.
    static engine::CCSize getSize();
    void onRoleInfoClicked(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCSprite* getLabelSprite() const { return m_pSpriteLabel; }
    engine::CCSprite* getBackgroundSprite() const { return m_pSpriteBackground; }
    engine::CCLabelTTF* getPowerLabel() const { return m_pTTFPower; }
    engine::CCLabelTTF* getRankLabel() const { return m_pTTFRank; }

private:
    JN_3v3RankMember* m_pRow = nullptr;             // retained
    JN_3v3MatchInterface* m_pDataSource = nullptr;  // not retained
    engine::CCNode* m_pNodeSize = nullptr;          // retained
    engine::CCSprite* m_pSpriteHead = nullptr;      // retained
    engine::CCSprite* m_pSpriteLabel = nullptr;     // retained
    engine::CCSprite* m_pSpriteBackground = nullptr;  // retained
    engine::CCLabelTTF* m_pTTFLevel = nullptr;      // retained
    engine::CCLabelTTF* m_pTTFName = nullptr;       // retained
    engine::CCLabelTTF* m_pTTFRank = nullptr;       // retained
    engine::CCLabelTTF* m_pTTFPower = nullptr;      // retained
    engine::CCLabelTTF* m_pTTFScore = nullptr;      // retained
};
