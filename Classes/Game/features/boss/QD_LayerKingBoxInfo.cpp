/*
 * Shows the rewards of one treasure box and offers either a claim button or a plain OK button.
 * create() runs init(), which adds a touch shield, loads the layout, stores the box index and then
 * fills the window from QD_KingTreasuresEventManager. The layout's nodes are bound to the members
 * while it loads, so onResetWnd() has to come after loading. The box index counts from 0 here,
 * while the manager's opened check and its open request take the index plus one.
 */
#include "features/boss/QD_LayerKingBoxInfo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "model/boss/QD_KingTreasuresEventManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RewardData.h"
#include "sprite_nodes/CCSprite.h"

QD_LayerKingBoxInfo* QD_LayerKingBoxInfo::create(unsigned short index)
{
    auto* window = new QD_LayerKingBoxInfo();
    if (!window->init(index)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerKingBoxInfo::~QD_LayerKingBoxInfo()
{
    // Gives back the nodes that onAssignCCBMemberVariable() bound, unit by unit and then the two
    // buttons.
    for (int u = 0; u < kUnits; ++u) {
        releaseMember(m_pQualities[u]);
        releaseMember(m_pFaces[u]);
        releaseMember(m_pNames[u]);
        releaseMember(m_pNums[u]);
    }
    releaseMember(GetBtn);
    releaseMember(OkBtn);
}

bool QD_LayerKingBoxInfo::init(unsigned short index)
{
    if (!QD_LayerWindow::init()) return false;
    // Touches below the window are swallowed while it shows.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) {
        const engine::CCSize size = getContentSize();
        shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        addChild(shield);
    }
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The index must be set before onResetWnd(), which uses it to look up both the rewards and the
    // button state.
    setBoxIndex(index);
    onResetWnd();
    return true;
}

bool QD_LayerKingBoxInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // The chain stops at the first binding that accepts the name. False means that neither the
    // base nor this window took the node.
    return bindNumbered(name, "sprite_quality", node, m_pQualities) ||
           bindNumbered(name, "sprite_face", node, m_pFaces) || bindNumbered(name, "name", node, m_pNames) ||
           bindNumbered(name, "num", node, m_pNums) || bindMember(name, "GetBtn", node, GetBtn) ||
           bindMember(name, "OkBtn", node, OkBtn);
}

engine::ControlSelector QD_LayerKingBoxInfo::onResolveCCBCCControlSelector(engine::CCObject*, const char* name)
{
    if (!name) return nullptr;
    if (std::strcmp(name, "onOkClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingBoxInfo::onCloseClicked);
    // The layout's names differ from the methods they reach: "onOkClicked" runs onCloseClicked()
    // and "onGetRewardClicked" runs onGetReward().
    if (std::strcmp(name, "onGetRewardClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingBoxInfo::onGetReward);
    return nullptr;
}

void QD_LayerKingBoxInfo::onResetWnd()
{
    QD_KingTreasuresEventManager* store = QD_KingTreasuresEventManager::getInstance();
    std::vector<PropInfo> lines;
    // Without reward data the units keep their present state. With it, units past the end of the
    // list are hidden: two rewards fill units 0 and 1 and hide any later ones.
    if (store->getBoxRewardInfoByIndex(lines, m_nBoxIndex)) {
        for (unsigned short u = 0; u < kUnits; ++u) {
            setVisableUint(u, u < lines.size());
            if (u < lines.size()) reset(u, &lines[u]);
        }
    }
    // The box can be claimed while it is unopened and its index is below the progress. With a
    // progress of 3, indexes 0 to 2 qualify, and index 2 is checked as box 3 in the opened test.
    // Just one of the two buttons shows at a time.
    const bool canOpen =
        !store->getIsBoxOpened(static_cast<unsigned char>(m_nBoxIndex + 1)) && m_nBoxIndex < store->getBoxProgress();
    if (GetBtn) GetBtn->setVisible(canOpen);
    if (OkBtn) OkBtn->setVisible(!canOpen);
}

void QD_LayerKingBoxInfo::setVisableUint(unsigned short unit, bool on)
{
    if (unit >= kUnits) return;
    engine::CCNode* nodes[] = {m_pQualities[unit], m_pFaces[unit], m_pNames[unit], m_pNums[unit]};
    for (engine::CCNode* node : nodes)
        if (node) node->setVisible(on);
}

void QD_LayerKingBoxInfo::reset(unsigned short unit, const PropInfo* line)
{
    if (unit >= kUnits || !line) return;
    std::string icon, name;
    int star = 0;
    // The id is tried as an item first and as a GerTemplete second, so the item wins if both know
    // it. An id known to neither leaves the unit's content unchanged.
    if (ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(line->id)) {
        icon = item->getIcon();
        name = item->getName();
        star = item->getItemStar();
    } else if (GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(line->id)) {
        icon = ger->getGerFace();
        name = ger->getGerName();
        star = ger->getGerStar();
    } else {
        return;
    }
    // Face and quality frame change together: without a sprite frame both keep their former look,
    // while the name and the number are still written.
    if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(icon.c_str())) {
        if (m_pFaces[unit]) m_pFaces[unit]->setDisplayFrame(frame);
        NSGameHelper::setHeadFrame(m_pQualities[unit], star, 1, 0);
    }
    if (m_pNames[unit]) m_pNames[unit]->setString(name.c_str());
    // In UTF-8 the prefix takes 7 bytes and a 32-bit int at most 11 characters, so with the
    // terminator 19 of the 32 bytes are used.
    char text[32];
    std::snprintf(text, sizeof text, "数量:%d", line->num);
    if (m_pNums[unit]) m_pNums[unit]->setString(text);
}

void QD_LayerKingBoxInfo::onCloseClicked(engine::CCObject*, unsigned int) { popLayer(false); }

void QD_LayerKingBoxInfo::onGetReward(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    // The manager counts boxes from 1, so index 0 asks for box 1. The window then closes at once,
    // without waiting for a result.
    QD_KingTreasuresEventManager::getInstance()->cs_treaHouse_open_base_box(
        static_cast<unsigned char>(m_nBoxIndex + 1));
    popLayer(false);
}
