#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
class CCSpriteFrame;
}  // namespace engine

// One button of the events screen's row. A fixed panel's button reads the
// layout of the screen's button list (or, for a frame name, the shared
// "ccbfiles/obj_event_btn_8.ccbi" with that icon and the panel's name); a
// configurable activity's button reads "ccbfiles/obj_event_btn.ccbi" with
// the activity's icon and name. The coin button counts the purchases left,
// the treasure-house button the free explorations; the energy button shows
// its attention mark while a claim waits. A tap moves the screen to the
// button's page.
class QD_LayerEventBtn : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kFrameButton = "ccbfiles/obj_event_btn_8.ccbi";
    static constexpr const char* kEnergyButton = "ccbfiles/obj_event_btn_3.ccbi";
    static constexpr const char* kCoinButton = "ccbfiles/obj_event_btn_4.ccbi";
    static constexpr const char* kTreasureButton = "ccbfiles/obj_event_btn_6.ccbi";
    static constexpr const char* kIconSheet = "btn_2.plist";

    static QD_LayerEventBtn* create(int index, int fixedCount);
    ~QD_LayerEventBtn() override;
    using QD_LayerWindow::init;
    virtual bool init(int index, int fixedCount);

    /// The layout a button file names: the file itself when it is
    /// "ccbfiles/<letters, digits, _>.ccbi", else the default button (one
    /// log line). Server-named layouts can name no other file.
    static std::string safeLayout(const std::string& file);

    /// The content size of "size".
    engine::CCSize getSize() const;
    /// The selected or the normal frame as the button's normal image.
    void setSelect(bool selected);
    bool isSelected() const { return m_bSelected; }
    int getIndex() const { return m_nIndex; }
    void onEventClick(engine::CCObject* sender);
    /// The energy button's attention mark, every frame.
    void tickRefresh(float dt);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::CCLabelTTF* getName() const { return m_pName; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCMenuItemImage* getMenuItem() const { return m_pMenuItem; }
    engine::CCNode* getNodeTre() const { return m_pNodeTre; }
    engine::CCLabelTTF* getTreNumber() const { return m_pTreNumber; }
    engine::CCNode* getNodeEffect() const { return m_pNodeEffect; }
    const std::string& getLayout() const { return m_layout; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

private:
    void refreshCoinBadge();
    void refreshTreasureBadge();
    void listen(std::initializer_list<uint16_t> ids);

    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCNode* size = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCMenuItemImage* m_pMenuItem = nullptr;
    engine::CCNode* m_pNodeTre = nullptr;
    engine::CCLabelTTF* m_pTreNumber = nullptr;
    engine::CCNode* m_pNodeEffect = nullptr;
    engine::CCSpriteFrame* m_pSelectedFrame = nullptr;  // retained
    engine::CCSpriteFrame* m_pNormalFrame = nullptr;    // retained
    std::vector<uint16_t> m_listening;
    std::string m_layout;
    int m_nIndex = 0;
    int m_nFixedCount = 0;
    bool m_bSelected = false;
};
