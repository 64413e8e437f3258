#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class GerData;

// One slot of the equipment page's six-slot strip: a general's portrait
// (type 0; 10 for another player's general record), an add slot for an open
// empty position (1) or a locked slot showing its unlock level (3). Its menu
// never swallows touches, so the strip and the pages behind still scroll.
class QD_NodeGerAid : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kPortraitLayout = "ccbfiles/obj_gerportrait_skipper.ccbi";
    static constexpr const char* kAddLayout = "ccbfiles/obj_gerportrait_add.ccbi";
    static constexpr const char* kLockedLayout = "ccbfiles/obj_gerportrait_locked.ccbi";

    /// Types 0, 1, 3: value is the general uid (0) or the unlock level (3).
    /// With `bindBase` the layout's tutorial anchors are taken. Null on failure.
    static QD_NodeGerAid* create(unsigned long long value, uint8_t type, bool bindBase);
    /// Type 10: the portrait of a given general record.
    static QD_NodeGerAid* createType(GerData* ger, uint8_t type);
    ~QD_NodeGerAid() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    uint8_t getType() const { return m_nType; }
    void setType(uint8_t type) { m_nType = type; }
    uint8_t getIndex() const { return m_nIndex; }
    void setIndex(uint8_t index) { m_nIndex = index; }
    unsigned long long getValue() const { return m_nValue; }
    /// Shows or hides the selection mark; a chosen portrait takes no tap.
    void setIsSelect(bool selected);
    void onIconClick(engine::CCObject* sender);

    engine::CCSprite* getFace() const { return sprite_face; }
    engine::CCSprite* getHeadFrame() const { return sprite_quality; }
    engine::CCMenu* getMenu() const { return m_pmenu; }
    engine::CCLabelTTF* getInfo() const { return m_pInfo; }
    engine::CCNode* getSelectMark() const { return m_pNodeSelect; }

private:
    bool initWith(unsigned long long value, uint8_t type, bool bindBase, GerData* record);
    void showPortrait(unsigned short typeId, int quality);

    uint8_t m_nType = 0;
    uint8_t m_nIndex = 0;
    bool m_bBindBase = false;
    unsigned long long m_nValue = 0;
    engine::CCSprite* sprite_face = nullptr;     // retained
    engine::CCSprite* sprite_quality = nullptr;  // retained
    engine::CCMenu* m_pmenu = nullptr;           // retained
    engine::CCNode* m_pNodActive = nullptr;      // retained
    engine::CCLabelTTF* m_pInfo = nullptr;       // retained
    engine::CCNode* m_pNodeSelect = nullptr;     // retained
};
