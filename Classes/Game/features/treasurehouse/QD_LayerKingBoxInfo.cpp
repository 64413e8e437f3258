/*
 * Lists the rewards of one treasure box and lets the player claim it. init reads the layout, notes
 * where each unit's nodes stand, stores the box index and refreshes. The refresh takes the reward
 * lines from the event manager, fills one unit per line, centres the units in use and shows either
 * the claim button or the plain OK button. Both buttons close the window; claiming sends the
 * request first. The noted positions must exist before the first refresh, because the arranging
 * works from them.
 */
#include "features/treasurehouse/QD_LayerKingBoxInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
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
        // Centred on the window and added before the layout's root, so it is drawn beneath the
        // content.
        const engine::CCSize size = getContentSize();
        shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        addChild(shield);
    }
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Taken once, before anything moves the nodes. Offsets are later added to these positions and
    // not to the current ones, so repeated refreshes do not make the units drift.
    for (unsigned short u = 0; u < kUnits; ++u)
        for (int part = 0; part < 4; ++part)
            if (engine::CCNode* node = unitNode(u, part)) m_unitHome[u][part] = node->getPosition();
    // The refresh below reads the index, so it has to be set first.
    setBoxIndex(index);
    onResetWnd();
    return true;
}

bool QD_LayerKingBoxInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first say; only names it does not take are matched against the
    // members here.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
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
    if (std::strcmp(name, "onGetRewardClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerKingBoxInfo::onGetReward);
    return nullptr;
}

void QD_LayerKingBoxInfo::onResetWnd()
{
    QD_KingTreasuresEventManager* store = QD_KingTreasuresEventManager::getInstance();
    std::vector<PropInfo> lines;
    // When the manager has no rewards to give, the units stay as they are and only the buttons are
    // updated.
    if (store->getBoxRewardInfoByIndex(lines, m_nBoxIndex)) {
        for (unsigned short u = 0; u < kUnits; ++u) {
            // Units without a line are hidden, and lines beyond kUnits are not shown.
            setVisableUint(u, u < lines.size());
            if (u < lines.size()) reset(u, &lines[u]);
        }
        arrangeUnits(static_cast<unsigned short>(std::min<std::size_t>(lines.size(), kUnits)));
    }
    // The index counts from 0, while the opened flag counts boxes from 1: index 0 asks for box 1.
    // With a progress of 2, indices 0 and 1 can be opened unless they already have been, and index
    // 2 cannot.
    const bool canOpen =
        !store->getIsBoxOpened(static_cast<unsigned char>(m_nBoxIndex + 1)) && m_nBoxIndex < store->getBoxProgress();
    if (GetBtn) GetBtn->setVisible(canOpen);
    if (OkBtn) OkBtn->setVisible(!canOpen);
}

// Gives a unit's four nodes by number, so that noting and moving positions can loop over them; the
// order must match the second index of m_unitHome, where part 1 is the icon. Null for a node the
// layout lacks.
engine::CCNode* QD_LayerKingBoxInfo::unitNode(unsigned short unit, int part) const
{
    if (unit >= kUnits) return nullptr;
    switch (part) {
    case 0: return m_pQualities[unit];
    case 1: return m_pFaces[unit];
    case 2: return m_pNames[unit];
    case 3: return m_pNums[unit];
    default: return nullptr;
    }
}

void QD_LayerKingBoxInfo::arrangeUnits(unsigned short shown)
{
    // The grid: three columns a pitch apart, two rows a pitch apart (the
    // icons of units 0, 1 and 3 tell both).
    if (shown == 0 || !m_pFaces[0] || !m_pFaces[1] || !m_pFaces[3]) return;
    const float columnPitch = m_unitHome[1][1].x - m_unitHome[0][1].x;
    // The y axis points up, so the upper row minus the lower one gives a positive pitch.
    const float rowPitch = m_unitHome[0][1].y - m_unitHome[3][1].y;
    // Rounds up: 3 units make one row, 4 make two.
    const int rows = (shown + 2) / 3;
    for (unsigned short u = 0; u < kUnits; ++u) {
        // u / 3 * 3 is the first unit of the row, so this is how many shown units the row holds.
        // With 4 shown, units 0 to 2 get 3 and no shift, while unit 3 gets 1 and moves right by (3
        // - 1) / 2, one whole pitch, to the middle column. A row with none gives 0 or less and is
        // not shifted.
        const int inRow = std::min(3, shown - u / 3 * 3);
        const float dx = inRow > 0 ? (3 - inRow) * columnPitch / 2 : 0;
        // A single row moves down half a pitch, to the middle between the two rows.
        const float dy = rows == 1 ? -rowPitch / 2 : 0;
        for (int part = 0; part < 4; ++part)
            if (engine::CCNode* node = unitNode(u, part))
                node->setPosition(engine::CCPoint(m_unitHome[u][part].x + dx, m_unitHome[u][part].y + dy));
    }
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
    // Items are looked up first, so an id known to both tables is shown as an item. An id known to
    // neither leaves the unit's previous content in place.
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
    // Without a picture the old face and quality frame stay together, but name and number still
    // change.
    if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(icon.c_str())) {
        if (m_pFaces[unit]) m_pFaces[unit]->setDisplayFrame(frame);
        NSGameHelper::setHeadFrame(m_pQualities[unit], star, 1, 0);
    }
    if (m_pNames[unit]) m_pNames[unit]->setString(name.c_str());
    char text[32];
    std::snprintf(text, sizeof text, "数量:%d", line->num);
    if (m_pNums[unit]) m_pNums[unit]->setString(text);
}

void QD_LayerKingBoxInfo::onCloseClicked(engine::CCObject*, unsigned int) { popLayer(false); }

void QD_LayerKingBoxInfo::onGetReward(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    QD_KingTreasuresEventManager::getInstance()->cs_treaHouse_open_base_box(
        static_cast<unsigned char>(m_nBoxIndex + 1));
    // Closes right after the request, without waiting for the answer.
    popLayer(false);
}
