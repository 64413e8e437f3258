#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/TouchPause.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCProgressTimer;
class CCSprite;
namespace extension {
class CCScrollView;
}
}  // namespace engine
class GerData;
class GerTemplete;
class SocketResponse;
struct SerBuffer;

// The information window of one general, from
// "ccbfiles/gui_general_information.ccbi": name, card, stars and the three
// form names on top, and four pages chosen by four tabs (skills, destinies,
// attributes, description). It opens for a kind and form, or for an owned
// general; for an owned general in the line-up it asks the server once for
// the detailed attributes (10416/10417) and caches them in the general.
class QD_LayerGerDetail : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_general_information.ccbi";
    static constexpr int kPages = 4;
    static constexpr int kDestinySlots = 5;
    static constexpr int kStars = 7;
    static constexpr int kAttributes = 16;
    static constexpr uint16_t kDetailRequest = 10416;
    static constexpr uint16_t kDetailReply = 10417;

    /// A kind in form 1, 2 or 3; null when the kind has no template.
    static QD_LayerGerDetail* create(int typeID, unsigned short form);
    /// An owned general; null when it is not owned or its kind has no template.
    static QD_LayerGerDetail* createWithGerID(long long uid);
    ~QD_LayerGerDetail() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(long long uid);
    virtual bool init(int typeID, unsigned short form);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Switches page and tab; false when `index` is already current (or outside 0-3).
    bool changeByIndex(int index);
    /// Registers for 10417 and sends 10416 with the uid.
    void cs_ger_detail(long long uid);
    /// 10417: sc_ger_detail, then the registration ends.
    void onServerMsgRecv(engine::CCNode* node, void* data);
    /// The uid and 14 signed 16-bit attribute values into the owned general's
    /// list; rewrites "attribute3" to "attribute16", removes every pop-up and
    /// shows the attribute page. A uid that is not owned is ignored.
    void sc_ger_detail(SerBuffer* buf);
    /// One u16 read as signed 16-bit appended to the general's list with `type`.
    void readValue(int type, SerBuffer* buf, GerData* ger);

    void onNodeSkillClick(engine::CCObject* sender);
    void onNodeDestinyClick(engine::CCObject* sender);
    void onNodeAttributeClick(engine::CCObject* sender);
    void onNodeDiscribeClick(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    /// The full-screen window covers the scene: while it is there, the layers
    /// under it take no touches (a shielded page's buttons would come first).
    void onEnter() override;
    void onExit() override;

    int getCurrentIndex() const { return m_nCurrentIndex; }
    long long getGerUID() const { return m_nGerUID; }
    engine::CCNode* getPage(int index) const;
    engine::CCLabelTTF* getNameLabel() const { return m_pGerName; }
    engine::CCLabelTTF* getShapeLabel(int index) const;  // 0-2
    engine::CCLabelTTF* getDestinyLabel(int kind, int slot) const;  // kind 0 name, 1 need, 2 detail
    engine::CCLabelTTF* getAttributeLabel(int number) const;  // 1-16
    engine::CCLabelTTF* getLevelLabel() const { return m_pTextLevel; }
    engine::CCLabelTTF* getAttackLabel() const { return m_pTextAttack; }
    engine::CCLabelTTF* getLifeLabel() const { return m_pTextLife; }
    engine::CCLabelTTF* getTalentLabel() const { return m_pTalent; }
    engine::CCLabelTTF* getDescribeLabel() const { return m_pdiscribe; }
    engine::CCSprite* getStar(int k) const;  // 1-7
    engine::CCProgressTimer* getExpBar() const { return m_pExpTimer; }
    engine::extension::CCScrollView* getSkillScroll() const { return m_pSkillScroll; }
    engine::CCNode* getCardNode() const { return m_pCard; }
    engine::CCMenuItemImage* getTab(int index) const;

private:
    /// Disables the chosen tab (the others enabled).
    void disableChosenTab();
    /// The shared set-up; `ger` null in the template form.
    bool setUp(GerTemplete* templ, GerData* ger, int rank, unsigned short form);
    void showDestinies(GerTemplete* templ, GerData* ger);
    void showSkills(GerTemplete* templ, int rank);
    void showTalents(GerTemplete* templ);
    /// Attribute lines 3-16 from the template's talents.
    void showTalentAttributes(GerTemplete* templ);
    void showExpBar(float percent);
    void rewriteAttribute(int type, float value, bool fromList);

    long long m_nGerUID = -1;
    int m_nCurrentIndex = 0;
    int m_nInPosition = -1;    // main position holding the general, or -1
    int m_nInLieutenant = -1;  // lieutenant position holding it, or -1
    bool m_bWaitingDetail = false;
    TouchPause m_touchesBelow;

    engine::CCLabelTTF* m_pGerName = nullptr;
    engine::CCSprite* m_pExpBar = nullptr;
    engine::CCNode* m_pSkillScoller = nullptr;
    engine::CCSprite* m_pStar[kStars] = {};
    engine::CCLabelTTF* m_pDestinyName[kDestinySlots] = {};
    engine::CCLabelTTF* m_pDestinyNeed[kDestinySlots] = {};
    engine::CCLabelTTF* m_pDestinyDetail[kDestinySlots] = {};
    engine::CCMenuItemImage* m_pItem[kPages] = {};
    engine::CCNode* m_pGerCard = nullptr;
    engine::CCLabelTTF* m_pTextLevel = nullptr;
    engine::CCLabelTTF* m_pTextLife = nullptr;
    engine::CCLabelTTF* m_pTextAttack = nullptr;
    engine::CCLabelTTF* m_pdiscribe = nullptr;
    engine::CCLabelTTF* m_pTalent = nullptr;
    engine::CCLabelTTF* m_pAttribute[kAttributes] = {};
    engine::CCNode* m_pNodeDiscribe = nullptr;
    engine::CCNode* m_pNodeAttruite = nullptr;
    engine::CCNode* m_pNodeDestiny = nullptr;
    engine::CCNode* m_pNodeSkill = nullptr;
    engine::CCLabelTTF* m_pShape[3] = {};
    // All the members above are retained; these are not (children of the layout).
    engine::CCNode* m_pages[kPages] = {};
    engine::CCNode* m_pCard = nullptr;
    engine::CCProgressTimer* m_pExpTimer = nullptr;
    engine::extension::CCScrollView* m_pSkillScroll = nullptr;
};
