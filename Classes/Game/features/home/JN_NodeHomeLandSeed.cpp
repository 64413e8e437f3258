/*
 * Shows one seed as free, owned or for sale, and reports the player's choice to the enclosing seed
 * window. create stores the tutorial flag and runs init, which loads the layout, binds its nodes
 * and draws. onResetWnd leaves its verdict in m_nUsableCount, and a later tap relies on it: a
 * non-zero count selects the seed at once, while zero asks for confirmation of the price first.
 * Both ways end in onComformCallBack, which hands over just the seed's type id.
 */
#include "features/home/JN_NodeHomeLandSeed.h"

#include <cstdio>
#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/home/JN_HomeLandSeedCfg.h"
#include "features/home/JN_LayerHomeLandChooseSeed.h"
#include "features/home/detail/Ancestor.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

// Takes a wide signed value so that counts and prices share one path; 24 characters hold the
// longest 64-bit number with its sign. A label absent from the layout is skipped.
void setSeedNumber(engine::CCLabelTTF* label, long long value)
{
    if (!label) return;
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    label->setString(text);
}

}  // namespace

JN_NodeHomeLandSeed* JN_NodeHomeLandSeed::create(JN_HomeLandSeedCfg* seed, bool tutorial)
{
    auto* cell = new JN_NodeHomeLandSeed();
    // Must precede init: loading the layout calls onAssignCCBMemberVariable, which reads this
    // flag.
    cell->m_bTutorial = tutorial;
    if (!cell->init(seed)) {
        // The new cell owns one reference, so release destroys it along with whatever init had
        // already bound. On success autorelease takes that reference over, and the caller must add
        // the cell to a parent or retain it to keep it.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeHomeLandSeed::~JN_NodeHomeLandSeed()
{
    // The seed is still null when init failed before reaching it.
    if (m_pSeed) m_pSeed->release();
    releaseMember(node_free);
    releaseMember(node_pay);
    releaseMember(node_have);
    releaseMember(ttf_price);
    releaseMember(ttf_count);
    releaseMember(m_pProductValue);
    releaseMember(sp_icon);
    releaseMember(sp_frame);
}

bool JN_NodeHomeLandSeed::init(JN_HomeLandSeedCfg* seed)
{
    if (!seed || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Retaining the new seed before releasing the old one keeps it alive when both are the same
    // object.
    seed->retain();
    if (m_pSeed) m_pSeed->release();
    m_pSeed = seed;
    onResetWnd();
    return true;
}

void JN_NodeHomeLandSeed::setProduct(uint32_t amount) { setSeedNumber(m_pProductValue, static_cast<int>(amount)); }

void JN_NodeHomeLandSeed::onResetWnd()
{
    if (!m_pSeed) return;
    const uint16_t itemId = m_pSeed->getTypeID();
    // A price above zero makes the seed a stocked item. With price 20 and 3 in the bag the cell
    // shows the count 3; with none in the bag it shows the price 20. One of the three nodes is
    // visible at a time.
    if (m_pSeed->getPrice() > 0) {
        nodetext::show(node_free, false);
        m_nUsableCount = static_cast<int>(ItemManager::getInstance()->getItemEntityCount(itemId));
        // This count is a snapshot from the last draw, and the tap handler uses it without asking
        // the bag again, so a change in stock needs another onResetWnd.
        if (m_nUsableCount != 0) {
            setSeedNumber(ttf_count, m_nUsableCount);
            nodetext::show(node_pay, false);
            nodetext::show(node_have, true);
        } else {
            nodetext::show(node_pay, true);
            nodetext::show(node_have, false);
            setSeedNumber(ttf_price, m_pSeed->getPrice());
        }
    } else {
        nodetext::show(node_free, true);
        nodetext::show(node_pay, false);
        nodetext::show(node_have, false);
        // A free seed has no stock to count; the 1 stands for "usable" and lets a tap pass without
        // the purchase question.
        m_nUsableCount = 1;
    }
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(itemId);
    // Without an item template, name, icon and colours stay as they were, but the price state
    // above is already set, so the cell can still be tapped.
    if (!item) return;
    m_sSeedName = item->getName();
    NSGameHelper::setItemIconDetailByTid(itemId, 1, sp_icon, nullptr, nullptr);
    const int star = item->getItemStar();
    // Price, count and frame all take the colour of the item's star grade.
    if (ttf_price) NSGameHelper::setColorByStar(ttf_price, star);
    if (ttf_count) NSGameHelper::setColorByStar(ttf_count, star);
    if (sp_frame) NSGameHelper::setColorByStar(sp_frame, star);
}

void JN_NodeHomeLandSeed::onSeedSelectClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step is completed before any check of the seed, so the tap counts even if a
    // purchase question follows.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (!m_pSeed) return;
    if (m_nUsableCount != 0) {
        // The callback ignores its sender, so it can be called directly as if the question had
        // been confirmed.
        onComformCallBack(nullptr);
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, "主人，购买%s，需要消耗%d钻石哟！", m_sSeedName.c_str(),
                  static_cast<int>(m_pSeed->getPrice()));
    // The message names the seed and its price, and gets this cell as target with the same
    // callback that an owned seed uses directly. Nothing is bought or deducted here.
    QD_Message::sharedQD_Message()->showMessage(
            "提示", text, "确定", "取消", this,
            static_cast<engine::CallFuncOSelector>(&JN_NodeHomeLandSeed::onComformCallBack), nullptr);
}

void JN_NodeHomeLandSeed::onComformCallBack(engine::CCObject*)
{
    // The window is looked up when the choice is made, not stored, so a cell outside a seed window
    // does nothing. The window receives the type id without being told whether the seed was owned,
    // free or confirmed for purchase.
    if (!m_pSeed) return;
    if (auto* window = homewindow::nearestAncestor<JN_LayerHomeLandChooseSeed>(this))
        window->onSeedSelected(m_pSeed->getTypeID());
}

void JN_NodeHomeLandSeed::onItemClicked(engine::CCObject*)
{
    if (m_pSeed) JN_LayerItemDetail::showItemDetailByTID(m_pSeed->getTypeID());
}

bool JN_NodeHomeLandSeed::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // In a tutorial the base class is offered the name first, and a name it accepts does not reach
    // the bindings below. Outside a tutorial it is not asked.
    if (m_bTutorial && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The cell is as large as its "cellSize" node; the name stays free for others.
    if (std::strcmp(name, "cellSize") == 0) {
        if (node) setContentSize(node->getContentSize());
        return false;
    }
    // The chain stops at the first binding that accepts the name; a name none of them accepts
    // yields false.
    return bindMember(name, "node_free", node, node_free) || bindMember(name, "node_pay", node, node_pay) ||
           bindMember(name, "node_have", node, node_have) || bindMember(name, "ttf_price", node, ttf_price) ||
           bindMember(name, "ttf_count", node, ttf_count) ||
           bindMember(name, "m_pProductValue", node, m_pProductValue) ||
           bindMember(name, "sp_icon", node, sp_icon) || bindMember(name, "sp_frame", node, sp_frame);
}

engine::CCNode* JN_NodeHomeLandSeed::getMember(const char* name) const
{
    // The table is rebuilt on each call because the member pointers change as the layout is bound.
    // Null can mean an unknown name or a node not bound yet, and name itself must not be null,
    // since strcmp reads it.
    const std::pair<const char*, engine::CCNode*> members[] = {
            {"node_free", node_free}, {"node_pay", node_pay},   {"node_have", node_have},
            {"ttf_price", ttf_price}, {"ttf_count", ttf_count}, {"m_pProductValue", m_pProductValue},
            {"sp_icon", sp_icon},     {"sp_frame", sp_frame},
    };
    for (const auto& member : members)
        if (std::strcmp(name, member.first) == 0) return member.second;
    return nullptr;
}

engine::CallFuncOSelector JN_NodeHomeLandSeed::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    // Resolves the cell's two separate taps, one choosing the seed and one opening its item
    // details; other names and targets give null.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSeedSelectClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeHomeLandSeed::onSeedSelectClicked);
    if (std::strcmp(name, "onItemClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeHomeLandSeed::onItemClicked);
    return nullptr;
}
