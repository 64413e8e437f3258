/*
 * Fills a page of function entrances and keeps its figures current, with one package window that
 * opens and closes over it. init loads the layout, which binds the slots and labels by name, then
 * refreshes the figures and binds the entrances. A level push runs the same onResetWnd refresh.
 * The package window is tracked by a retained pointer that may outlive the window's place on the
 * page, so code asks getPackage whether it is open and calls forgetPackage to drop a stale one.
 */
#include "features/main/JN_LayerHome.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "features/main/JN_CommandHome.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/detail/Request.h"
#include "features/bag/JN_LayerPackage.h"
#include "model/player/QD_TeamData.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {
constexpr const char* kHomeLayout = "ccbfiles/gui_main_index0.ccbi";
}

// Rows with type 0 get no entrance and no refresh, yet their nodes are still bound and can be
// found through getSlot.
const JN_LayerHome::Slot JN_LayerHome::kSlots[kSlotCount] = {
    {"node_toy", 104},     {"node_shop", 109},       {"node_homeland", 401},    {"node_task", 101},
    {"node_compose", 103}, {"node_email", 107},      {"node_kingstatue", 102},  {"nodeVipPack", 111},
    {"nodeCharge", 112},   {"node_Achievement", 114}, {"node_daily", 113},      {"node_activety", 305},
    {"node_spriteroom", 0}, {"node_equip", 0},        {"node_package", 0},
};

JN_LayerHome* JN_LayerHome::create() { return createWithInit<JN_LayerHome>(); }

JN_LayerHome::JN_LayerHome()
{
    m_bShowRoleInfoPanel = true;
    SocketClient::getInstance()->registerResponseObject(
        kLevelChangedPush, static_cast<engine::NodeDataSelector>(&JN_LayerHome::onServerMsgRecv), this);
}

JN_LayerHome::~JN_LayerHome()
{
    // The client may be gone first at shutdown, so it is asked for only while it lives; otherwise
    // the handler must go, as it points at this object.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kLevelChangedPush, this);
    for (engine::CCNode*& slot : m_pSlots) releaseMember(slot);
    releaseMember(m_pFightPower);
    releaseMember(m_pNodePackageFlag);
    releaseMember(m_pTextPackage);
    forgetPackage();
}

bool JN_LayerHome::init()
{
    if (!JN_FunctionMainWnd::init()) return false;
    engine::CCNode* root = loadResource(kHomeLayout);
    if (!root) return false;
    // The layout is loaded before the old children are dropped, so a failed load leaves them in
    // place; afterwards the layout root is the sole child.
    removeAllChildrenWithCleanup(true);
    addChild(root);
    setTouchEnabled(true);
    // This first refresh comes before the entrances are bound, so a slot the layout leaves empty
    // is passed over by updateNode and the call mainly fills the labels.
    onResetWnd();
    initFunctions();
    return true;
}

void JN_LayerHome::initFunctions()
{
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    for (int i = 0; i < kSlotCount; ++i)
        if (kSlots[i].functionType != 0 && m_pSlots[i]) registry->bindEntry2Target(kSlots[i].functionType, m_pSlots[i]);
}

void JN_LayerHome::updateNode(engine::CCNode* slot)
{
    // An empty slot is normal, for instance one whose entrance has not been bound, and is left
    // alone.
    if (!slot || slot->getChildrenCount() == 0) return;
    if (auto* window = dynamic_cast<QD_LayerWindow*>(static_cast<engine::CCNode*>(slot->getChildren()->objectAtIndex(0))))
        window->onResetWnd();
}

void JN_LayerHome::onResetWnd()
{
    // Every entrance slot but Home Land's and the three without a feature.
    for (int i = 0; i < kSlotCount; ++i)
        if (kSlots[i].functionType != 0 && kSlots[i].functionType != 401) updateNode(m_pSlots[i]);

    if (m_pFightPower) {
        char text[32];
        std::snprintf(text, sizeof text, "%" PRIu64, QD_TeamData::getInstance()->getFightPower());
        m_pFightPower->setString(text);
    }

    ItemManager* items = ItemManager::getInstance();
    int count = 0;
    engine::CCArray* others = items->m_pOtherArray;
    for (unsigned int i = 0; others && i < others->count(); ++i) {
        auto* item = static_cast<ItemData*>(others->objectAtIndex(i));
        int type = item->getItemType();
        // The item's own type wins and 0 means it has none, so the template is asked. An item with
        // type 0 and a template of type 24 counts, one with type 7 does not whatever its template
        // says, and a missing template counts as 0.
        if (type == 0) {
            const ItemTemplete* templete = items->getItemTempleteByID(item->getItemID());
            type = templete ? templete->getItemType() : 0;
        }
        // Counts array entries, not the quantity an entry may stand for.
        if (type == kBadgeItemType) ++count;
    }
    if (count > 0) {
        if (m_pNodePackageFlag) m_pNodePackageFlag->setVisible(true);
        if (m_pTextPackage) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", count);
            m_pTextPackage->setString(text);
            m_pTextPackage->setVisible(true);
        }
    } else if (m_pTextPackage) {
        m_pTextPackage->setVisible(false);
    }
}

void JN_LayerHome::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (!response || playermsg::openReply(response->getData()) != kLevelChangedPush) return;
    onResetWnd();
}

void JN_LayerHome::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    setTouchEnabled(true);
}

void JN_LayerHome::registerWithTouchDispatcher()
{
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// With no package open the touch is claimed and a window that closed itself is released. With one
// open the touch closes it and is refused, so the rest of that gesture does not reach the home.
bool JN_LayerHome::ccTouchBegan(engine::CCTouch*, engine::CCEvent*)
{
    if (!getPackage()) {
        forgetPackage();
        return true;
    }
    closePackage();
    return false;
}

JN_LayerPackage* JN_LayerHome::getPackage() const
{
    // A package that closed itself (its own button) is no longer the home's child.
    return m_pPackage && m_pPackage->getParent() == this ? m_pPackage : nullptr;
}

// Gives 301 while the page is uncovered and 0 while the package stands over it.
int JN_LayerHome::getCommandFunction() const { return getPackage() ? 0 : JN_CommandHome::kType; }

void JN_LayerHome::forgetPackage()
{
    if (m_pPackage) m_pPackage->release();
    m_pPackage = nullptr;
}

// Needs m_pPackage set, which both callers ensure through getPackage. The member is cleared first,
// so anything that runs during popLayer already sees no open package; the release comes last to
// keep the window alive until then.
void JN_LayerHome::closePackage()
{
    JN_LayerPackage* package = m_pPackage;
    m_pPackage = nullptr;
    if (package->getParent() == this) package->popLayer(false);
    package->release();
}

void JN_LayerHome::onOpenPackageClicked(engine::CCObject*)
{
    if (getPackage()) {
        closePackage();
        return;
    }
    // Reached with either no pointer or one to a window that has left the page; that hold must be
    // released before the pointer is overwritten.
    forgetPackage();
    if (JN_LayerPackage* package = JN_LayerPackage::create()) {
        package->retain();
        m_pPackage = package;
        pushLayer(package, false);
    }
}

bool JN_LayerHome::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    for (int i = 0; i < kSlotCount; ++i)
        if (bindMember(name, kSlots[i].member, node, m_pSlots[i])) return true;
    return bindMember(name, "ttf_FightPower", node, m_pFightPower) ||
           bindMember(name, "m_pNodePackageFlag", node, m_pNodePackageFlag) ||
           bindMember(name, "m_pTextPackage", node, m_pTextPackage);
}

engine::CallFuncOSelector JN_LayerHome::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onOpenPackageClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerHome::onOpenPackageClicked);
    return nullptr;
}

engine::CCNode* JN_LayerHome::getSlot(const char* member) const
{
    for (int i = 0; i < kSlotCount; ++i)
        if (member && std::strcmp(member, kSlots[i].member) == 0) return m_pSlots[i];
    return nullptr;
}
