/*
 * Builds the top-up page as a scroll view of package rows, with a bonus panel above them while the
 * role has paid nothing. The page and both smaller layouts are read with this object as owner, so
 * the row members name the nodes of the row read last, and initContianer fills each row before
 * reading the next. The three top-up messages lead to onResetWnd, which rewrites the VIP line and
 * rebuilds the rows. It does not call the base refresh, so no table is made here. Buttons carry
 * their package id or bonus place as a tag, which the click handlers read back.
 */
#include "features/shop/JN_ShopPay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "Common/NSDataExchange.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/JN_FirstPayTemplete.h"
#include "ui/widgets/JN_NodeRewardGer.h"
#include "ui/widgets/JN_NodeRewardItem.h"
#include "features/player/QD_LayerVipInfo.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "features/login/QD_VKManager.h"
#include "features/shop/detail/RewardDetail.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr uint16_t kPayMaskPush = 10131;
// The top-up results that carry the role's new paid total (the store's and
// the publisher's); a store purchase's mask comes before its total.
constexpr uint16_t kPaidTotalReplies[] = {10191, 10196};
constexpr int kPayVoice = 15;
constexpr int kPayTopVip = 16;

}  // namespace

// The three messages share one handler that reads no body, since it refreshes from the role data.
// The registrations and the delegate are undone in the destructor.
JN_ShopPay::JN_ShopPay()
{
    SocketClient::getInstance()->registerResponseObject(
        kPayMaskPush, static_cast<engine::NodeDataSelector>(&JN_ShopPay::onPayMaskPush), this);
    for (const uint16_t id : kPaidTotalReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&JN_ShopPay::onPayMaskPush), this);
    QD_VKManager::getInstance()->registDelegate(this);
}

JN_ShopPay::~JN_ShopPay()
{
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kPayMaskPush, this);
        for (const uint16_t id : kPaidTotalReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    QD_VKManager::getInstance()->unregistDelegate(this);
    // Balances the retain made in initContianer. The rows and the bonus panel are plain pointers
    // to children of the scroll view and are not released here.
    if (m_pScroll) m_pScroll->release();
    releaseMember(m_pVipInfo);
    for (auto*& node : m_pBonusNodes) releaseMember(node);
    releaseMember(m_pGold);
    releaseMember(m_pBonus);
    releaseMember(m_pPrice);
    releaseMember(m_pFirstPay);
    releaseMember(m_pBuyButton);
    releaseMember(m_pCellSize);
}

// The last three digits of the id, less one, give the bit: package 2003 uses bit 2, so a mask of 4
// answers true. An id ending in 000 gives -1 and one ending above 032 passes the mask; both answer
// false, and the range test also keeps the shift within 32 bits.
bool JN_ShopPay::firstPayBitSet(uint32_t packageId, uint32_t mask)
{
    const long bit = static_cast<long>(packageId % 1000) - 1;
    return bit >= 0 && bit < 32 && (mask >> bit & 1u) != 0;
}

// Stops at the first package whose bit is not set; with no packages loaded the answer is false.
bool JN_ShopPay::hasFirstPayDouble()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    for (unsigned int i = 0; i < role->getPayTempletes()->count(); ++i) {
        auto* package = static_cast<QD_PayTemplete*>(role->getPayTempletes()->objectAtIndex(i));
        if (!firstPayBitSet(package->getID(), role->getPayInfoId())) return true;
    }
    return false;
}

// Does not use initGoodsPage, so this page is not registered for the buy reply. The panel is
// adjusted before initContianer reads its size for the scroll view.
bool JN_ShopPay::init()
{
    if (!JN_ShopPageBase::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    root->setVisible(true);
    addChild(root);
    setShopID(shopIdOfSetting(kSettingEntry));
    if (m_pPanel) NSGameHelper::adjustScrollNode(m_pPanel);
    initContianer();
    return true;
}

void JN_ShopPay::onEnter()
{
    JN_ShopPageBase::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kPayVoice);
}

// Called for the page, row and bonus layouts alike. The numbered bonus names are matched before
// the target check, the remaining names only when this page is the target.
bool JN_ShopPay::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (!name) return false;
    if (std::strncmp(name, "detail_btn_", 11) == 0) {
        // "detail_btn_3" gets tag 3, the index onDetailClicked uses in the reward list. A number
        // outside the bonus places is refused.
        const int i = std::atoi(name + 11);
        if (i < 0 || i >= kBonusPlaces) return false;
        node->setTag(i);
        return true;
    }
    char expected[24];
    for (int i = 0; i < kBonusPlaces; ++i) {
        std::snprintf(expected, sizeof expected, "bonus_node%d", i);
        if (bindMember(name, expected, node, m_pBonusNodes[i])) return true;
    }
    if (target != this) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // The menu lies inside the scroll view; if it swallowed touches, a drag that begins on a
        // button would not scroll the list.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    if (std::strcmp(name, "rmb") == 0) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) label->setString("￥");
        return true;
    }
    // The name is accepted, but the node is not kept.
    if (std::strcmp(name, "DoubleRewad") == 0) return true;
    return bindPage(name, node, "shopPage5", "shopPayPanel") || bindMember(name, "m_pVipInfo", node, m_pVipInfo) ||
           bindMember(name, "gold", node, m_pGold) || bindMember(name, "bonus", node, m_pBonus) ||
           bindMember(name, "price", node, m_pPrice) || bindMember(name, "firstPay", node, m_pFirstPay) ||
           bindMember(name, "buyButton", node, m_pBuyButton) || bindMember(name, "cellSize", node, m_pCellSize);
}

engine::CallFuncOSelector JN_ShopPay::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBuyClicked") == 0) return static_cast<engine::CallFuncOSelector>(&JN_ShopPay::onBuyClicked);
    if (std::strcmp(name, "onVipClicked") == 0) return static_cast<engine::CallFuncOSelector>(&JN_ShopPay::onVipClicked);
    if (std::strcmp(name, "onDetailClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_ShopPay::onDetailClicked);
    return nullptr;
}

void JN_ShopPay::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[96];
    // The amount is stored in tenths of what is shown: 300 at level 4 reads as 30 more for vip-5.
    // At level 16 there is no next level, so a fixed text is used.
    if (role->getVipLevel() < kPayTopVip)
        std::snprintf(text, sizeof text, "再充%d元, 享受vip-%d特权.", role->getVipLevelUpPay() / 10,
                      role->getVipLevel() + 1);
    else
        std::snprintf(text, sizeof text, "vip等级已达到最高.");
    nodetext::setText(m_pVipInfo, text);
    initContianer();
}

// A payment's mask and its result both follow the role's new VIP level; the
// VIP line and the rows are written again on each, so they show the paid
// total whichever of the two carried it.
void JN_ShopPay::onPayMaskPush(engine::CCNode*, void*) { onResetWnd(); }

// Rebuilds the content from scratch on each call but keeps the scroll view. Does nothing until the
// page layout has bound the panel.
void JN_ShopPay::initContianer()
{
    if (!m_pPanel) return;
    const engine::CCSize view = m_pPanel->getContentSize();
    if (!m_pScroll) {
        m_pScroll = engine::extension::CCScrollView::create(view);
        if (!m_pScroll) return;
        m_pScroll->retain();
        m_pPanel->addChild(m_pScroll);
    } else {
        m_pScroll->setViewSize(view);
    }
    m_pScroll->getContainer()->removeAllChildrenWithCleanup(true);
    m_pScroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    // The children were just removed from the container, so these plain pointers must be dropped
    // with them.
    m_rows.clear();
    m_pBonusPanel = nullptr;

    // One row read only to learn the row size.
    if (!readLayout(kRowLayout, this) || !m_pCellSize) return;
    // The content size ignores the node's own scale, so it is multiplied in: 200 wide at scale 0.5
    // counts as 100.
    const float w = m_pCellSize->getContentSize().width * m_pCellSize->getScaleX();
    const float h = m_pCellSize->getContentSize().height * m_pCellSize->getScaleY();
    QD_RoleData* role = QD_RoleData::getInstance();
    engine::CCArray* packages = role->getPayTempletes();
    // y is the top edge of the next row and moves down by h per row. Three packages with h = 100
    // start at 300 and get centres 250, 150 and 50.
    float y = packages->count() * h;
    float height = 0;
    if (role->getGoldPay() == 0) {
        if (engine::CCNode* panel = readLayout(kBonusLayout, this)) {
            // The bonus panel sits one row above the packages: with y = 300 and h = 100 its centre
            // is 350, and y returns to 300 for the first package.
            y += h;
            panel->setPosition(engine::CCPoint(w / 2, y - h / 2));
            y -= h;
            m_pScroll->addChild(panel);
            m_pBonusPanel = panel;
            height += h;
            engine::CCArray* rewards = role->getFirstPayTempletes();
            // Stops at the shorter of the reward list and the bonus places, so neither is read
            // past its end.
            for (unsigned int i = 0; i < rewards->count() && i < kBonusPlaces; ++i) {
                if (!m_pBonusNodes[i]) continue;
                auto* reward = static_cast<JN_FirstPayTemplete*>(rewards->objectAtIndex(i));
                m_pBonusNodes[i]->removeAllChildrenWithCleanup(true);
                const auto id = static_cast<unsigned short>(reward->getID());
                const auto num = static_cast<unsigned int>(reward->getNum());
                engine::CCNode* cell = reward->getType() == 1 ? static_cast<engine::CCNode*>(JN_NodeRewardItem::create(id, num))
                                                              : JN_NodeRewardGer::create(id, num);
                if (cell) m_pBonusNodes[i]->addChild(cell);
            }
        }
    }
    char text[64];
    // Counts the rows moved to the front so far; m_rows[0] up to m_rows[moved - 1] are the ones
    // with a one-time extra.
    size_t moved = 0;
    for (unsigned int i = 0; i < packages->count(); ++i) {
        auto* package = static_cast<QD_PayTemplete*>(packages->objectAtIndex(i));
        engine::CCNode* row = readLayout(kRowLayout, this);
        // A row that cannot be read takes no place, so the index of a row comes from m_rows and
        // not from i.
        if (!row) continue;
        row->setPosition(engine::CCPoint(w / 2, y - h / 2));
        y -= h;
        m_pScroll->addChild(row);
        m_rows.push_back(row);
        height += h;
        std::snprintf(text, sizeof text, "%d钻石", package->getGold());
        nodetext::setText(m_pGold, text);
        // A package is plain once its bit is set in the role's mask, or when it has no extra of at
        // least 1 to offer.
        const bool plain = firstPayBitSet(package->getID(), role->getPayInfoId()) || package->getExtreward() < 1;
        if (m_pFirstPay) m_pFirstPay->setVisible(!plain);
        if (plain) {
            std::snprintf(text, sizeof text, "再送%d钻石", package->getBonus());
        } else {
            std::snprintf(text, sizeof text, "再送%d钻石(仅限1次)", package->getExtreward());
            const size_t here = m_rows.size() - 1;
            // The row changes places with the first plain row, both on screen and in m_rows. For
            // plain A, plain B and extra C the result is C, B, A, so plain rows may lose their
            // order. When moved equals here, no plain row lies before it and it stays.
            if (moved != here) {
                engine::CCNode* other = m_rows[moved];
                const engine::CCPoint place = other->getPosition();
                other->setPosition(row->getPosition());
                row->setPosition(place);
                std::swap(m_rows[moved], m_rows[here]);
            }
            ++moved;
        }
        nodetext::setText(m_pBonus, text);
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(package->getPrice()));
        nodetext::setText(m_pPrice, text);
        // onBuyClicked knows the package only by this tag, and it travels with the button when
        // rows change places.
        if (m_pBuyButton) m_pBuyButton->setTag(static_cast<int>(package->getID()));
    }
    m_pScroll->setContentSize(engine::CCSize(view.width, height));
    // Shows the top of the list first. With a view of 500 and content of 800 the container starts
    // at -300; content of 300 starts at 200, which puts the few rows against the top edge.
    m_pScroll->getContainer()->setPosition(engine::CCPoint(0, view.height - height));
}

// Takes the package id from the button's tag and passes it on as decimal text, so tag 2003 becomes
// "2003". The current id and the charging flag are set first, so they already hold while setPay
// runs.
void JN_ShopPay::onBuyClicked(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    if (!node) return;
    const int id = node->getTag();
    QD_RoleData::getInstance()->setCurPayID(static_cast<uint32_t>(id));
    NSDataExchange::g_bInCharge = true;
    QD_VKManager::getInstance()->setPay(std::to_string(id).c_str());
}

void JN_ShopPay::onVipClicked(engine::CCObject*)
{
    QD_LayerVipInfo* pages = QD_LayerVipInfo::create();
    if (!pages) return;
    // The VIP pages are pushed on the current function window when there is one, otherwise on this
    // page.
    QD_LayerWindow* host = NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd();
    (host ? host : this)->pushLayer(pages, false);
}

void JN_ShopPay::onDetailClicked(engine::CCObject* sender)
{
    auto* node = dynamic_cast<engine::CCNode*>(sender);
    engine::CCArray* rewards = QD_RoleData::getInstance()->getFirstPayTempletes();
    // The layout may have more detail buttons than there are rewards, so a button without a reward
    // does nothing. The negative test comes before the cast, which would turn -1 into a huge
    // index.
    if (!node || node->getTag() < 0 || static_cast<unsigned int>(node->getTag()) >= rewards->count()) return;
    auto* reward = static_cast<JN_FirstPayTemplete*>(rewards->objectAtIndex(node->getTag()));
    shopdetail::openRewardDetail(reward->getType() != 0, static_cast<unsigned short>(reward->getID()));
}
