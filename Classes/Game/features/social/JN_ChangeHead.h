#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItem;
class CCSprite;
namespace extension {
class CCScrollView;
}
}  // namespace engine
struct SerBuffer;

// The head-portrait choice ("ccbfiles/gui_headportrait_choose.ccbi"): the
// faces of the collected generals of 4 stars or more, forms 3, 2, 1, five per
// row, or the default portrait (head 0). The choice goes to the server
// (10157); the portrait changes only on its verdict 10158 with result 1.
class JN_ChangeHead : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_headportrait_choose.ccbi";
    static constexpr const char* kCellLayout = "ccbfiles/obj_headportrait_pet.ccbi";
    static constexpr int kColumns = 5;
    static constexpr uint32_t kShapeFactor = 10000000;
    static constexpr uint16_t kRequest = 10157;
    static constexpr uint16_t kReply = 10158;
    /// The toast of a tap on the portrait in use.
    static constexpr const char* kInUseText = "这已经是当前的头像";

    /// Autoreleased, or null when the layout cannot be read.
    static JN_ChangeHead* create();
    JN_ChangeHead();
    ~JN_ChangeHead() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// The current portrait on `head`.
    void onResetWnd() override;

    /// Handbook monster entries of 4 stars or more, forms 3, 2 then 1.
    void sortArray();
    /// 10157 with the head as u32.
    void cs_role_change_head(uint32_t head);
    /// 10158: u8 result, u32 head.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    void onDetailClicked(engine::CCObject* sender);
    void onBreakClicked(engine::CCObject* sender, unsigned int event);
    void onDefClicked(engine::CCObject* sender, unsigned int event);
    void onSelectPhotoClicked(engine::CCObject* sender, unsigned int event);
    void onPhotoClicked(engine::CCObject* sender, unsigned int event);

    engine::CCArray* getCandidates() const { return m_pCandidates; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    const engine::CCSize& getCellSize() const { return m_cellSize; }
    engine::CCSprite* getHead() const { return m_pHead; }

private:
    engine::CCArray* m_pCandidates = nullptr;
    engine::extension::CCScrollView* m_pScrollView = nullptr;
    engine::CCSize m_cellSize;
    engine::CCNode* m_pListPic = nullptr;
    engine::CCSprite* m_pHead = nullptr;
    // A cell's members as last bound; not retained (the cell holds them).
    engine::CCSprite* m_pItemIcon = nullptr;
    engine::CCSprite* m_pIconFrame = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCMenuItem* m_pDetailButton = nullptr;
};
