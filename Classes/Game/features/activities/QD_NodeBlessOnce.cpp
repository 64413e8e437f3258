/*
 * Shows the rewards of one numbered blessing in a fixed row of slots, each with a root, an icon, a
 * text and a piece mark. Loading the layout binds the slot nodes; setRewardData() then stores the
 * reward and the number and calls onResetWnd(), which fills the slots from the reward's item
 * lines. The reward is retained for as long as it is held here.
 */
#include "features/activities/QD_NodeBlessOnce.h"

#include <cstdio>
#include <vector>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RewardData.h"
#include "sprite_nodes/CCSprite.h"

QD_NodeBlessOnce* QD_NodeBlessOnce::create() { return createWithInit<QD_NodeBlessOnce>(); }

QD_NodeBlessOnce::~QD_NodeBlessOnce()
{
    if (m_pReward) m_pReward->release();
    for (int k = 0; k < kSlots; ++k) {
        releaseMember(m_pRoots[k]);
        releaseMember(m_pIcons[k]);
        releaseMember(m_pTexts[k]);
        releaseMember(m_pPieces[k]);
    }
    releaseMember(bless_times);
    releaseMember(size);
}

bool QD_NodeBlessOnce::init()
{
    if (!QD_LayerWindow::init()) return false;
    // A layout that fails to load is only logged and init() still succeeds, so the bound members
    // can be null and each use below tests them.
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    else engine::CCLog("[ccb load failed]:%s", kLayout);
    return true;
}

bool QD_NodeBlessOnce::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (!name) return false;
    char expected[32];
    for (int k = 0; k < kSlots; ++k) {
        // Layout names count from 1 while the arrays count from 0: k = 0 looks for node1_root,
        // node1, text1 and suipian1.
        std::snprintf(expected, sizeof expected, "node%d_root", k + 1);
        if (bindMember(name, expected, node, m_pRoots[k])) return true;
        std::snprintf(expected, sizeof expected, "node%d", k + 1);
        if (bindMember(name, expected, node, m_pIcons[k])) return true;
        std::snprintf(expected, sizeof expected, "text%d", k + 1);
        if (bindMember(name, expected, node, m_pTexts[k])) return true;
        std::snprintf(expected, sizeof expected, "suipian%d", k + 1);
        if (bindMember(name, expected, node, m_pPieces[k])) return true;
    }
    return bindMember(name, "bless_times", node, bless_times) || bindMember(name, "size", node, size);
}

void QD_NodeBlessOnce::setRewardData(QD_RewardData* reward, unsigned short times)
{
    // The new reward is retained before the old one is released, so passing the object already
    // held cannot drop its last reference in between.
    if (reward) reward->retain();
    if (m_pReward) m_pReward->release();
    m_pReward = reward;
    m_nTimes = times;
    onResetWnd();
}

engine::CCSize QD_NodeBlessOnce::getNodeSize() const
{
    return size ? size->getContentSize() : engine::CCSize(0, 0);
}

void QD_NodeBlessOnce::onResetWnd()
{
    if (!m_pReward) return;
    std::vector<p_items> lines;
    m_pReward->getAllItemsDetail(lines);
    for (int k = 0; k < kSlots; ++k) {
        // With two item lines, slots 0 and 1 are filled and the others hidden, which also clears
        // away slots a longer reward had shown. Lines beyond kSlots are not displayed.
        if (static_cast<size_t>(k) >= lines.size()) {
            if (m_pRoots[k]) m_pRoots[k]->setVisible(false);
            continue;
        }
        const p_items& line = lines[k];
        if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(line.icon.c_str())) {
            if (m_pIcons[k]) {
                // A slot can be filled again by a later reward, so the earlier icon is removed
                // first or the two would overlap.
                m_pIcons[k]->removeAllChildrenWithCleanup(true);
                engine::CCSprite* icon = engine::CCSprite::createWithSpriteFrame(frame);
                const engine::CCSize holder = m_pIcons[k]->getContentSize();
                icon->setPosition(engine::CCPoint(holder.width / 2, holder.height / 2));
                m_pIcons[k]->addChild(icon);
            }
            if (m_pPieces[k]) m_pPieces[k]->setVisible(line.isPiece);
        }
        char text[160];
        // A name "Gold" with num 50 gives "Gold*50"; longer text is cut to fit the buffer.
        std::snprintf(text, sizeof text, "%s*%u", line.name.c_str(), line.num);
        if (m_pTexts[k]) m_pTexts[k]->setString(text);
        if (m_pRoots[k]) m_pRoots[k]->setVisible(true);
    }
    char text[32];
    std::snprintf(text, sizeof text, "第%d次祈福", m_nTimes);
    if (bless_times) bless_times->setString(text);
}
