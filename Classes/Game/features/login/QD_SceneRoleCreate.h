#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/widgets/JN_FlipDelegate.h"

namespace engine {
class CCMenuItemImage;
class CCScene;
class CCSprite;
}  // namespace engine
struct SerBuffer;

/// Role creation: the player picks a sex (buttons or a swipe across the
/// figures), takes or edits a proposed random name and goes on; the name is
/// checked here, then by the server (10016), then the starter window lets the
/// player choose a first monster, whose choice creates the role (10003) and
/// asks for the monster (10182). Success starts the loading barrier. The
/// invite-code layout is used when the server asked for an invite box.
class QD_SceneRoleCreate : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCEditBoxDelegate,
                           public JN_FlipDelegate {
public:
    static constexpr uint16_t kNameCheckRequest = 10016;
    static constexpr uint16_t kNameCheckReply = 10017;
    static constexpr uint16_t kCreateRequest = 10003;
    static constexpr uint16_t kCreateReply = 10004;
    static constexpr uint16_t kSelectGerRequest = 10182;
    static constexpr uint16_t kSelectGerReply = 10183;
    static constexpr int kMaxNameUnits = 8;
    static constexpr float kSwapSeconds = 0.2f;

    /// Name parts by type: 0 and 2 make male names, 1 and 3 female ones.
    using NameLists = std::array<std::vector<std::string>, 4>;

    /// A new scene whose only child is the role-creation layer; autoreleased.
    static engine::CCScene* scene();
    /// Autoreleased; null on failure.
    static QD_SceneRoleCreate* create();
    /// Reads "xml/role_name.xml" (or `file`): elements "name" with "type"
    /// (0 to 3) first and "name"; an element whose first attribute is not
    /// "type" keeps the type before it (1 at first); other types are dropped.
    static NameLists readNameLists(const char* file);

    /// Registers for 10004 and 10183; reads the name lists.
    QD_SceneRoleCreate();
    /// Unregisters 10004, 10183 and 10017; releases the kept members.
    ~QD_SceneRoleCreate() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void editBoxEditingDidBegin(engine::extension::CCEditBox* box) override;
    /// Drops every U+2006 the system keyboard left while composing.
    void editBoxEditingDidEnd(engine::extension::CCEditBox* box) override;
    void editBoxTextChanged(engine::extension::CCEditBox*, const std::string&) override {}
    void editBoxReturn(engine::extension::CCEditBox*) override {}
    /// A swipe either way selects the other sex.
    void onFlipLeft() override;
    void onFlipRight() override;

    /// A random name of the selected sex into the name box; an empty list
    /// for that sex leaves the box as it is.
    void randomName();
    void onMaleClicked(engine::CCObject* sender);
    void onFemaleClicked(engine::CCObject* sender);
    void onCommitClicked(engine::CCObject* sender, unsigned int event) {}
    void onRandomClicked(engine::CCObject* sender, unsigned int event);
    void onNextStepClicked(engine::CCObject* sender, unsigned int event);
    /// Moves the two figures into each other's place when `sex`'s figure is
    /// the smaller one and no swap is running.
    void swap(uint8_t sex);
    void onActionStop();

    /// False (with its message) for a name the server would refuse on sight.
    bool checkUserName(const char* text);
    void cs_rolename_check(const std::string& name);
    /// The starter window's choice: creates the role, or asks for the
    /// monster at once when the role exists.
    void onMonsterSeleted(uint16_t typeId);
    void cs_account_create();
    void cs_role_select_ger();
    /// Handler of 10017, 10004 and 10183 (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);

    uint8_t getSex() const { return m_nSex; }
    uint16_t getStarter() const { return m_nStarter; }
    const NameLists& getNameLists() const { return m_nameLists; }
    engine::extension::CCEditBox* getNameBox() const { return m_pAccount; }
    engine::extension::CCEditBox* getInviteBox() const { return m_pKey; }
    engine::CCMenuItemImage* getMaleButton() const { return m_pMale; }
    engine::CCMenuItemImage* getFemaleButton() const { return m_pFemale; }
    engine::CCSprite* getMaleFigure() const { return m_pSpriteMale; }
    engine::CCSprite* getFemaleFigure() const { return m_pSpriteFemale; }
    engine::CCNode* getTouchArea() const { return m_pTouchSize; }

private:
    void sc_rolename_check(SerBuffer* buf);
    void sc_account_create(SerBuffer* buf);
    void sc_role_select_ger(SerBuffer* buf);
    /// The button of the larger figure selected, the other not.
    void markLargerFigure();
    static void refuseName(const char* text);

    uint8_t m_nSex = 2;
    uint8_t m_nSwapCounter = 2;
    uint16_t m_nStarter = 0;
    NameLists m_nameLists;
    engine::CCMenuItemImage* m_pMale = nullptr;      // retained
    engine::CCMenuItemImage* m_pFemale = nullptr;    // retained
    engine::CCSprite* m_pSpriteMale = nullptr;       // retained
    engine::CCSprite* m_pSpriteFemale = nullptr;     // retained
    engine::extension::CCEditBox* m_pAccount = nullptr;  // retained
    engine::extension::CCEditBox* m_pKey = nullptr;      // retained; invite layout only
    engine::CCNode* m_pTouchSize = nullptr;          // retained
};
