/*
 * Fills and drives one row in a list of piece stacks. Loading the layout binds the nodes; setData
 * then hands over a stack, and onResetWnd rebuilds the display from the templates of the piece and
 * of its result, so a later refresh takes the same path. The combine button only sends a request,
 * and the row does not handle the answer. The static showUnionResult does that for the list that
 * calls it, marking the list dirty and putting up the reward card. Bound nodes are checked for
 * null before use, as a layout may leave some out.
 */
#include "features/growth/QD_LayerItemUnionUnit.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

constexpr int kUnionDetailZOrder = 4;
constexpr int kUnionRewardZOrder = 4;
constexpr float kUnionWaitSeconds = 15;

}  // namespace

QD_LayerItemUnionUnit* QD_LayerItemUnionUnit::create() { return createWithInit<QD_LayerItemUnionUnit>(); }

QD_LayerItemUnionUnit::~QD_LayerItemUnionUnit()
{
    releaseMember(m_pSize);
    releaseMember(m_pItemName);
    releaseMember(m_pNum);
    for (engine::CCNode*& star : m_pStars) releaseMember(star);
    releaseMember(m_pNodeIcon);
    releaseMember(m_pNodeEnough);
    releaseMember(m_pNeedPiece);
}

bool QD_LayerItemUnionUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    // The load above has already bound m_pSize, so the row can take its extent from that node.
    // Without the node, the row keeps the size it had after the base init.
    if (m_pSize) setContentSize(m_pSize->getContentSize());
    return true;
}

// Piece stars 2 to 4 map to three consecutive ids, 21141 to 21143 for general pieces and 21144 to
// 21146 for the others: an item piece of star 3 gives 21144 + 3 - 2 = 21145. For any other star
// the result is 0, which onResetWnd takes as no universal piece.
uint16_t QD_LayerItemUnionUnit::universalNameId(bool generalPiece, int pieceStar)
{
    if (pieceStar < 2 || pieceStar > 4) return 0;
    return static_cast<uint16_t>((generalPiece ? 21141 : 21144) + pieceStar - 2);
}

// Item pieces count the same id that they name. General pieces are counted by the star of the
// result instead: star 5 gives 21141 + 5 - 3 = 21143. Name and count therefore agree when the
// result is one star above the piece.
uint16_t QD_LayerItemUnionUnit::universalCountId(bool generalPiece, int pieceStar, int resultStar)
{
    if (!generalPiece) return universalNameId(false, pieceStar);
    if (resultStar < 3 || resultStar > 5) return 0;
    return static_cast<uint16_t>(21141 + resultStar - 3);
}

// The pointer is kept without a reference, so the stack must stay alive while the row shows it.
// With null the refresh stops early and the former texts stay.
void QD_LayerItemUnionUnit::setData(ItemData* piece)
{
    m_pPiece = piece;
    onResetWnd();
}

void QD_LayerItemUnionUnit::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_pPiece == nullptr) return;
    ItemManager* items = ItemManager::getInstance();
    // The old icon goes first, or each refresh would add another on top of it. Because this
    // precedes the template lookup, a piece without a template leaves the holder empty.
    if (m_pNodeIcon) m_pNodeIcon->removeAllChildren();
    ItemTemplete* templ = items->getItemTempleteByID(m_pPiece->getItemID());
    if (templ == nullptr) return;
    const bool general = templ->getItemType() == kGeneralPieceType;
    const uint16_t result = templ->getComposeItemID();
    const unsigned int n = templ->getComposeNum();
    const unsigned int m = templ->getComposeCommonMaxNum();
    // Stays 0 when the result's template is missing, which hides all the stars below and, for a
    // general piece, gives no universal id to count.
    int resultStar = 0;
    engine::CCNode* icon = nullptr;
    if (general) {
        icon = QD_NodeGer::create(result, 0, 0);
        GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(result);
        resultStar = ger ? ger->getGerStar() : 0;
    } else {
        icon = QD_NodeItem::create(static_cast<unsigned short>(result));
        ItemTemplete* item = items->getItemTempleteByID(result);
        resultStar = item ? item->getItemStar() : 0;
    }
    if (icon && m_pNodeIcon) m_pNodeIcon->addChild(icon);
    const int pieceStar = templ->getItemStar();
    if (m_pItemName) {
        m_pItemName->setString(items->getItemNameByTid(m_pPiece->getItemID()).c_str());
        NSGameHelper::setQualityColor(m_pItemName, pieceStar);
    }
    const unsigned int owned = m_pPiece->getItemNumber();
    char text[128];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(owned), static_cast<int>(n));
    if (m_pNum) m_pNum->setString(text);
    for (int i = 0; i < kStars; ++i)
        if (m_pStars[i]) m_pStars[i]->setVisible(i + 1 <= resultStar);

    // A piece that makes nothing (n of 0) shows no way to unite it.
    if (n == 0) {
        if (m_pNodeEnough) m_pNodeEnough->setVisible(false);
        if (m_pNeedPiece) m_pNeedPiece->setVisible(false);
        return;
    }
    if (owned / n >= 1) {
        if (m_pNodeEnough) m_pNodeEnough->setVisible(true);
        if (m_pNeedPiece) m_pNeedPiece->setVisible(false);
        return;
    }
    // Less than one full set is owned at this point, so rest equals owned.
    const unsigned int rest = owned % n;
    const uint16_t nameId = universalNameId(general, pieceStar);
    const uint16_t countId = universalCountId(general, pieceStar, resultStar);
    const std::string name = nameId ? items->getItemNameByTid(nameId) : std::string();
    const unsigned int universal = countId ? items->getItemEntityCount(countId) : 0;
    // Universal pieces must close the gap within two limits, the template's cap m and the number
    // held. With n 50, rest 30, m 20 and 25 held, both 30 + 20 and 30 + 25 reach 50, so the text
    // asks for 20 extra. With m 10 the first sum is only 40, and the text names the limit of 10
    // instead.
    const bool can = rest + m >= n && rest + universal >= n;
    if (can)
        std::snprintf(text, sizeof text, "额外消耗%d个%s可以合成", static_cast<int>(n - rest), name.c_str());
    else
        std::snprintf(text, sizeof text, "最多只能使用%d个%s", static_cast<int>(m), name.c_str());
    if (m_pNodeEnough) m_pNodeEnough->setVisible(can);
    if (m_pNeedPiece) {
        m_pNeedPiece->setString(text);
        m_pNeedPiece->setVisible(true);
    }
}

void QD_LayerItemUnionUnit::onCheckClick(engine::CCObject*)
{
    if (m_pPiece == nullptr) return;
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(m_pPiece->getItemID());
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (templ == nullptr || scene == nullptr) return;
    QD_LayerWindow* detail = nullptr;
    // The composed id refers to a general for type 20 and to an item otherwise, so the type has to
    // pick the window.
    if (templ->getItemType() == kGeneralPieceType)
        detail = QD_LayerGerDetail::create(templ->getComposeItemID(), 1);
    else
        detail = JN_LayerItemDetail::createByType(templ->getComposeItemID());
    if (detail) scene->addChild(detail, kUnionDetailZOrder);
}

void QD_LayerItemUnionUnit::onSoldClick(engine::CCObject*)
{
    if (m_pPiece == nullptr) return;
    // Copied out so that the lambda writing the body captures a plain number and not the row or
    // its stack pointer.
    const uint16_t id = m_pPiece->getItemID();
    QD_Message::sharedQD_Message()->showMessage(" ", kUnionWaitSeconds);
    playermsg::send(kUnionRequest, kUnionReply, [id](SerBuffer& out) { out.WriteUINT16(id); });
}

// The checks run in wire order and stop at the first failure: the id is read only after a result
// of 1, so on any other result itemId keeps the caller's value.
bool QD_LayerItemUnionUnit::readUnionReply(SerBuffer* body, uint16_t& itemId)
{
    playermsg::WireReader in(body);
    uint8_t result = 0;
    return in.u8(result) && result == 1 && in.u16(itemId);
}

void QD_LayerItemUnionUnit::showUnionResult(SerBuffer* body, uint8_t rewardType, QD_LayerWindow* list)
{
    uint16_t itemId = 0;
    if (!readUnionReply(body, itemId)) return;
    // Done before the template lookup, so the list is marked even when no card can be shown.
    if (list) list->dirty();
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(itemId);
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (templ == nullptr || scene == nullptr) return;
    if (QD_LayerRewardOne* reward = QD_LayerRewardOne::createGer(rewardType, templ->getComposeItemID(), 1, 0))
        scene->addChild(reward, kUnionRewardZOrder);
}

bool QD_LayerItemUnionUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first try at a name; after that the chain ends at the first binding
    // that accepts it.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    return bindMember(name, "size", node, m_pSize) || bindMember(name, "m_pItemName", node, m_pItemName) ||
           bindMember(name, "m_pNum", node, m_pNum) || bindNumbered(name, "star", node, m_pStars) ||
           bindMember(name, "node_icon", node, m_pNodeIcon) || bindMember(name, "m_pNodeEnough", node, m_pNodeEnough) ||
           bindMember(name, "m_pNeedPiece", node, m_pNeedPiece);
}

engine::CallFuncOSelector QD_LayerItemUnionUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onCheckClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerItemUnionUnit::onCheckClick);
    if (std::strcmp(name, "onSoldClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerItemUnionUnit::onSoldClick);
    return nullptr;
}
