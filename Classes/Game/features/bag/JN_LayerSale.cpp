/*
 * Lets the player tick items in a list, adds up their price and sells them with one request. A
 * ticked row reports to onSaleUnitChecked, which updates m_pChoice, and onResetWnd recomputes both
 * labels from that array. Committing turns the choice into marks on the ItemData objects, and the
 * reply empties the choice and resets the list. The reply handler is registered in the constructor
 * and removed in the destructor, so it lasts as long as the window.
 */
#include "features/bag/JN_LayerSale.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/detail/Request.h"
#include "features/bag/JN_LayerSaleList.h"
#include "features/bag/QD_LayerListItemSale.h"

namespace {

constexpr float kSaleWaitSeconds = 15;

}  // namespace

JN_LayerSale* JN_LayerSale::create(EShowType type)
{
    auto* window = new JN_LayerSale();
    // On failure the release runs the destructor, which also takes back the reply registration
    // made by the constructor. On success the window is autoreleased, so the caller must add or
    // retain it.
    if (!window->init(type)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

JN_LayerSale::JN_LayerSale()
{
    SocketClient::getInstance()->registerResponseObject(
        kSaleReply, static_cast<engine::NodeDataSelector>(&JN_LayerSale::onServerMsgRecv), this);
}

JN_LayerSale::~JN_LayerSale()
{
    // At shutdown the socket client may be gone before this window, so it is asked for only while
    // alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSaleReply, this);
    if (m_pChoice) {
        // The marks sit on item objects that can outlive the window. They are cleared before the
        // array is released, while its references still hold the items.
        for (engine::CCObject* object : *m_pChoice) static_cast<ItemData*>(object)->setReadyForSell(false);
        m_pChoice->release();
    }
    releaseMember(m_pSelectCount);
    releaseMember(m_pSliverCost);
    releaseMember(m_pNodeDisplay);
}

bool JN_LayerSale::init(EShowType type)
{
    if (!QD_LayerWindow::init()) return false;
    m_eShowType = type;
    ItemManager::getInstance()->clearItemForSell();
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    setContentSize(root->getContentSize());
    addChild(root);
    // The list has nowhere to go without this node, so the window is not built. The two labels, by
    // contrast, are optional.
    if (m_pNodeDisplay == nullptr) return false;
    // Has to come before the list is created, since the list takes its size from this node.
    NSGameHelper::adjustScrollNode(m_pNodeDisplay);
    m_pList = JN_LayerSaleList::create(m_pNodeDisplay->getContentSize(), this, m_eShowType);
    if (m_pList) m_pNodeDisplay->addChild(m_pList);
    m_pChoice = engine::CCArray::create();
    // The created array is autoreleased; without this reference it would be gone after the current
    // frame.
    m_pChoice->retain();
    onResetWnd();
    return true;
}

void JN_LayerSale::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // The choice does not exist until late in init, and a reset before that counts as nothing
    // chosen.
    const unsigned int chosen = m_pChoice ? m_pChoice->count() : 0;
    long long cost = 0;
    if (m_pChoice) {
        for (engine::CCObject* object : *m_pChoice) {
            ItemTemplete* templ =
                ItemManager::getInstance()->getItemTempleteByID(static_cast<ItemData*>(object)->getItemID());
            // An item without a template still counts as chosen but adds no price: items costing
            // 100 and 250 plus one without a template show "3" and "350".
            if (templ) cost += templ->getItemCost();
        }
    }
    if (m_pSelectCount) m_pSelectCount->setString(std::to_string(chosen).c_str());
    if (m_pSliverCost) m_pSliverCost->setString(std::to_string(cost).c_str());
}

void JN_LayerSale::onSaleUnitChecked(JN_NodeSaleUnit* unit)
{
    if (unit == nullptr || unit->getItemData() == nullptr || m_pChoice == nullptr) return;
    ItemData* item = unit->getItemData();
    // Comparing the tick with the array makes repeated reports harmless: an item ticked twice is
    // added once, and unticking one that is not held changes nothing.
    const bool held = m_pChoice->containsObject(item);
    if (unit->getChecked() && !held)
        m_pChoice->addObject(item);
    else if (!unit->getChecked() && held)
        m_pChoice->removeObject(item);
    onResetWnd();
}

void JN_LayerSale::onCommitClicked(engine::CCObject*)
{
    QD_Message* popups = QD_Message::sharedQD_Message();
    if (m_pChoice == nullptr || m_pChoice->count() == 0) {
        popups->showMessage("还没有选择要出售的物品");
        return;
    }
    // Only the chosen formulas are sold, whatever another window marked.
    ItemManager::getInstance()->clearItemForSell();
    // The request below takes no list of items, so the marks must be complete before it is sent.
    for (engine::CCObject* object : *m_pChoice) static_cast<ItemData*>(object)->setReadyForSell(true);
    // Shown while the sale is under way; the reply handler removes it.
    popups->showMessage("", kSaleWaitSeconds);
    ItemManager::getInstance()->cs_item_sell();
}

void JN_LayerSale::onCommitControl(engine::CCObject* sender, unsigned int) { onCommitClicked(sender); }

void JN_LayerSale::onCloseClicked(engine::CCObject*)
{
    auto* items = JN_FunctionManager::getInstance()->queryFunctionByType<NSGameFunction::CCFunctionInterface>(
        kItemsFunction);
    QD_LayerWindow* current = NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd();
    // Both are tested before the items page is created, so no page is built without a window to
    // replace.
    if (items == nullptr || current == nullptr) return;
    if (QD_LayerWindow* page = items->createFunctionDialog()) current->replaceLayer(page, false);
}

void JN_LayerSale::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // A reply with another id is dropped before the waiting message is touched.
    if (!reply || playermsg::openReply(reply->getData()) != kSaleReply) return;
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    // Starting from 0 keeps a reply too short to carry a result from passing as a success, which
    // is 1.
    uint8_t result = 0;
    uint32_t coin = 0;
    const bool read = QD_LayerListItemSale::readSaleReply(reply->getData(), result, nullptr, coin);
    if (result == 1) {
        if (!read) return;
        // Emptied before the list and labels are refreshed, so both labels fall back to "0" and
        // the sold items are no longer held here.
        if (m_pChoice) m_pChoice->removeAllObjects();
        if (m_pList) m_pList->resetList();
        onResetWnd();
        char text[96];
        std::snprintf(text, sizeof text, "出售成功，获得%d金币", static_cast<int>(coin));
        popups->showMessage(text);
        return;
    }
    // Other result codes pick their text from the tip table, and only if the whole reply could be
    // read.
    if (read) QD_GameInfoTips::ShowWndTip("item_sell_result.xml", result, "关闭", nullptr);
}

bool JN_LayerSale::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Names meant for another owner are refused, so they cannot fill this window's members.
    if (target != this || name == nullptr) return false;
    // The layout is the equipment sale's: its automatic choice, and the
    // words on it, are not this window's (the player chooses each formula).
    if (node && (std::strcmp(name, "btn_auto") == 0 || std::strcmp(name, "ttf_auto") == 0)) {
        node->setVisible(false);
        return true;
    }
    return bindMember(name, "SelectCount", node, m_pSelectCount) || bindMember(name, "SliverCost", node, m_pSliverCost) ||
           bindMember(name, "node_display", node, m_pNodeDisplay);
}

engine::CallFuncOSelector JN_LayerSale::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    // Either spelling of the name leads to the same close handler.
    if (std::strcmp(name, "onCloseClicked") == 0 || std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSale::onCloseClicked);
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSale::onCommitClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerSale::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // The commit name is resolved here as well as for menu items, so the layout may use either
    // kind of button; both end in onCommitClicked.
    if (target != this || name == nullptr || std::strcmp(name, "onCommitClicked") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&JN_LayerSale::onCommitControl);
}
