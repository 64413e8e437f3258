#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;
struct SerBuffer;

namespace engine {
class CCLabelTTF;
}

// The row of one piece stack ("ccbfiles/obj_item_patch.ccbi"): the result's
// icon and stars, the piece's name, pieces owned over pieces needed, and
// whether a result can be united now, with the universal pieces it would
// take or the most of them it may use. Its combine button sends the union
// (10631); the window that lists it reads the reply. General pieces (type
// 20) serve the general room's union tab, the others the bag's piece tab.
class QD_LayerItemUnionUnit : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_patch.ccbi";
    static constexpr uint16_t kUnionRequest = 10631;
    static constexpr uint16_t kUnionReply = 10632;
    static constexpr int kGeneralPieceType = 20;
    static constexpr int kStars = 7;

    /// Null when it cannot be built.
    static QD_LayerItemUnionUnit* create();
    ~QD_LayerItemUnionUnit() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The stack shown (not held: the item store owns it); refreshes.
    void setData(ItemData* piece);
    ItemData* getData() const { return m_pPiece; }

    /// The result's detail window on the running scene.
    void onCheckClick(engine::CCObject* sender);
    /// Shows the waiting indicator (15 s) and sends 10631 with the piece's id.
    void onSoldClick(engine::CCObject* sender);

    /// Reads a union reply's body after its id: true for result 1 with the
    /// piece's item id; false for any other result or a cut body.
    static bool readUnionReply(SerBuffer* body, uint16_t& itemId);
    /// A list's handling of a union reply body: on success `list` is marked
    /// dirty and the one-reward card of `rewardType` (2 a general, 1 an item)
    /// for the piece's result goes on the running scene at z-order 4; a piece
    /// without template shows nothing.
    static void showUnionResult(SerBuffer* body, uint8_t rewardType, QD_LayerWindow* list);
    /// The universal piece of a piece: the name's and the count's item ids
    /// (0 when the star has none).
    static uint16_t universalNameId(bool generalPiece, int pieceStar);
    static uint16_t universalCountId(bool generalPiece, int pieceStar, int resultStar);

    engine::CCLabelTTF* getNameLabel() const { return m_pItemName; }
    engine::CCLabelTTF* getNumLabel() const { return m_pNum; }
    engine::CCNode* getEnoughNode() const { return m_pNodeEnough; }
    engine::CCLabelTTF* getNeedPieceLabel() const { return m_pNeedPiece; }
    engine::CCNode* getIconHolder() const { return m_pNodeIcon; }
    engine::CCNode* getStar(int i) const { return m_pStars[i]; }

private:
    ItemData* m_pPiece = nullptr;  // not held
    engine::CCNode* m_pSize = nullptr;  // retained, as every member below
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCLabelTTF* m_pNum = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCNode* m_pNodeIcon = nullptr;
    engine::CCNode* m_pNodeEnough = nullptr;
    engine::CCLabelTTF* m_pNeedPiece = nullptr;
};
