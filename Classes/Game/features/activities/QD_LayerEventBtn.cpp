/*
 * Builds and runs one button of the events row. Its index decides what it shows: below fixedCount
 * it asks QD_LayerAllEvent for a layout or frame name, from there on it takes an activity from
 * QD_MoneyEevntManager. The coin and treasure buttons register for server replies and repaint a
 * number badge, while the energy button checks its mark on a schedule against the server's time. A
 * tap is passed up the node tree to the enclosing QD_LayerAllEvent, which changes the page;
 * setSelect gives the button its chosen or normal look.
 */
#include "features/activities/QD_LayerEventBtn.h"

#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEventEnergy.h"

namespace {

// onServerMsgRecv tells only this id apart and takes any other for a treasure reply, so a new id
// passed to listen needs its own branch there.
constexpr uint16_t kCoinChanged = 10106;
constexpr uint16_t kTreasureReplies[] = {13003, 13007, 13010};
constexpr const char* kDefaultButton = "ccbfiles/obj_event_btn.ccbi";

// Accepts ASCII letters, digits and underscores only. Dots and slashes fail, so a name that passes
// cannot point to another directory.
bool plainName(const std::string& name)
{
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

engine::CCSpriteFrame* eventButtonFrameOf(engine::CCNode* image)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    return sprite ? sprite->displayFrame() : nullptr;
}

// The start belongs to the window and the end does not: for 100 to 200, 100 is inside and 200 is
// outside. A null window contains no time.
bool within(long long now, const QD_MoneyEventEnergy* window)
{
    return window && now >= window->getStartTime() && now < window->getEnTime();
}

}  // namespace

QD_LayerEventBtn* QD_LayerEventBtn::create(int index, int fixedCount)
{
    auto* button = new QD_LayerEventBtn();
    if (!button->init(index, fixedCount)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

QD_LayerEventBtn::~QD_LayerEventBtn()
{
    // Undoes the registrations recorded by listen, so that no reply is sent to a deleted button.
    // The client is asked for only while it is still alive.
    if (SocketClient::isAlive())
        for (uint16_t id : m_listening) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pName);
    releaseMember(size);
    releaseMember(m_pIcon);
    releaseMember(m_pMenuItem);
    releaseMember(m_pNodeTre);
    releaseMember(m_pTreNumber);
    releaseMember(m_pNodeEffect);
    if (m_pSelectedFrame) m_pSelectedFrame->release();
    if (m_pNormalFrame) m_pNormalFrame->release();
}

std::string QD_LayerEventBtn::safeLayout(const std::string& file)
{
    static const std::string kPrefix = "ccbfiles/";
    static const std::string kSuffix = ".ccbi";
    // The length test comes first because the later subtractions rely on it, and it also ensures a
    // name between prefix and suffix. "ccbfiles/obj_event_btn.ccbi" has 27 characters, so 27 - 9 -
    // 5 = 13 are checked as the name. "ccbfiles/../x.ccbi" is refused for its dots and slash.
    if (file.size() > kPrefix.size() + kSuffix.size() && file.compare(0, kPrefix.size(), kPrefix) == 0 &&
        file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
        plainName(file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size())))
        return file;
    engine::CCLog("[Error]:event button layout refused (%zu bytes); the default button is read", file.size());
    return kDefaultButton;
}

bool QD_LayerEventBtn::init(int index, int fixedCount)
{
    if (!QD_LayerWindow::init()) return false;
    m_nIndex = index;
    m_nFixedCount = fixedCount;
    const bool fixed = index < fixedCount;
    const std::string file = fixed ? QD_LayerAllEvent::getBtnFileByIndex(index) : kDefaultButton;
    // A fixed panel may give a sprite frame name instead of a layout. The shared frame layout is
    // then loaded, and the icon and name are filled in below.
    const bool frameName = file.find(".ccbi") == std::string::npos;
    m_layout = frameName ? kFrameButton : safeLayout(file);
    // Loading binds the member nodes through onAssignCCBMemberVariable, so they can be used only
    // after this call, and any of them may still be null if the layout lacks it.
    engine::CCNode* root = loadResource(m_layout.c_str());
    if (!root) return false;
    addChild(root);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    if (frameName) {
        frames->addSpriteFramesWithFile(kIconSheet);
        if (engine::CCSpriteFrame* icon = frames->spriteFrameByName(file.c_str()); icon && m_pIcon)
            m_pIcon->setDisplayFrame(icon);
        if (fixed && m_pName) m_pName->setString(QD_LayerAllEvent::getBtnNameByIndex(index).c_str());
    }
    if (m_pMenuItem) {
        // Both frames are taken before setSelect first replaces the normal image, and retained so
        // that they outlast the images they came from.
        m_pNormalFrame = eventButtonFrameOf(m_pMenuItem->getNormalImage());
        m_pSelectedFrame = eventButtonFrameOf(m_pMenuItem->getSelectedImage());
        if (m_pNormalFrame) m_pNormalFrame->retain();
        if (m_pSelectedFrame) m_pSelectedFrame->retain();
    }
    // The layout name identifies the panel, not the index, since a panel's index depends on which
    // others are present. The badge is painted once here, as the first reply may come much later.
    if (fixed && m_layout == kCoinButton) {
        listen({kCoinChanged});
        refreshCoinBadge();
    } else if (fixed && m_layout == kTreasureButton) {
        listen({kTreasureReplies[0], kTreasureReplies[1], kTreasureReplies[2]});
        refreshTreasureBadge();
    } else if (!fixed) {
        engine::CCArray* list = QD_MoneyEevntManager::getInstance()->getEventList();
        // With three fixed panels, index 5 is entry 2 of the activity list. An entry past the end
        // keeps the layout's own icon and name, and the button is still created.
        const unsigned int entry = static_cast<unsigned int>(index - fixedCount);
        if (entry < list->count()) {
            const auto* activity = static_cast<QD_MoneyEevntData*>(list->objectAtIndex(entry));
            frames->addSpriteFramesWithFile(kIconSheet);
            if (engine::CCSpriteFrame* icon = frames->spriteFrameByName(activity->getIconName().c_str());
                icon && m_pIcon)
                m_pIcon->setDisplayFrame(icon);
            if (m_pName) m_pName->setString(activity->getName().c_str());
        }
    }
    if (m_pNodeEffect) {
        m_pNodeEffect->setVisible(false);
        // Only the energy button's mark follows the claims; other layouts keep it hidden.
        if (m_layout == kEnergyButton)
            schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventBtn::tickRefresh));
    }
    return true;
}

void QD_LayerEventBtn::listen(std::initializer_list<uint16_t> ids)
{
    for (uint16_t id : ids) {
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventBtn::onServerMsgRecv), this);
        m_listening.push_back(id);
    }
}

void QD_LayerEventBtn::refreshCoinBadge()
{
    if (!m_pNodeTre) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // With a limit of 10 and 7 purchases made the badge shows 3; at 10 or more purchases it is
    // hidden.
    const int left = role->getNowBuyLimit(kBuyTimes_Coin) - role->getCoinBuyTimes();
    m_pNodeTre->setVisible(left >= 1);
    if (left >= 1 && m_pTreNumber) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", left);
        m_pTreNumber->setString(text);
    }
}

void QD_LayerEventBtn::refreshTreasureBadge()
{
    if (!m_pNodeTre) return;
    const int free = QD_KingTreasuresEventManager::getInstance()->getFreeTimes();
    m_pNodeTre->setVisible(free != 0);
    if (free != 0 && m_pTreNumber) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", free);
        m_pTreNumber->setString(text);
    }
}

void QD_LayerEventBtn::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    // Only the id is used. The numbers come from the shared stores, so a badge is as current as
    // its store is when the reply arrives here.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id == kCoinChanged)
        refreshCoinBadge();
    else
        refreshTreasureBadge();
}

engine::CCSize QD_LayerEventBtn::getSize() const
{
    // The fallback gives the button a usable size when the layout binds no size node.
    return size ? size->getContentSize() : engine::CCSize(150, 120);
}

void QD_LayerEventBtn::setSelect(bool selected)
{
    m_bSelected = selected;
    engine::CCSpriteFrame* frame = selected ? m_pSelectedFrame : m_pNormalFrame;
    if (!m_pMenuItem) return;
    // Without a captured frame the picture stays as it is, but the button is still enabled or
    // disabled below.
    if (frame) m_pMenuItem->setNormalSpriteFrame(frame);
    // The shown activity's button is chosen already: it takes no tap, and
    // keeps its chosen look while it takes none.
    if (selected && frame) m_pMenuItem->setDisabledSpriteFrame(frame);
    m_pMenuItem->setEnabled(!selected);
}

void QD_LayerEventBtn::tickRefresh(float)
{
    if (!m_pNodeEffect) return;
    // The mark starts hidden on each run and is shown again only if a window is open, its claim
    // state is not 2 and its click flag is unset. It therefore goes out by itself when a window
    // ends.
    m_pNodeEffect->setVisible(false);
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const QD_MoneyEventEnergy* noon = events->getEventEnergyByIndex(0);
    const QD_MoneyEventEnergy* evening = events->getEventEnergyByIndex(1);
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    const long long now = SocketClient::getInstance()->getServerTime();
    // The two windows have separate flags, so a tap during the first does not silence the mark in
    // the second. If they overlapped, the first would decide.
    if (within(now, noon)) {
        if (noon->getIsGet() != 2 && !defaults->getBoolForKey("isClickEnergy1_2", false))
            m_pNodeEffect->setVisible(true);
    } else if (within(now, evening)) {
        if (!defaults->getBoolForKey("isClickEnergy2_2", false) && evening->getIsGet() != 2)
            m_pNodeEffect->setVisible(true);
    }
}

void QD_LayerEventBtn::onEventClick(engine::CCObject*)
{
    // Hiding the mark alone would not last, as tickRefresh would show it again; the stored flag
    // for the open window keeps it off. Outside both windows no flag is written.
    if (m_pNodeEffect && m_layout == kEnergyButton) {
        m_pNodeEffect->setVisible(false);
        QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
        engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
        const long long now = SocketClient::getInstance()->getServerTime();
        if (within(now, events->getEventEnergyByIndex(0)))
            defaults->setBoolForKey("isClickEnergy1_2", true);
        else if (within(now, events->getEventEnergyByIndex(1)) && !defaults->getBoolForKey("isClickEnergy2_2", false))
            defaults->setBoolForKey("isClickEnergy2_2", true);
    }
    // The button sits at some depth below the screen, so it climbs until it finds it. m_nIndex
    // serves as the page index too, so buttons and pages must keep the same order. Without such a
    // parent the tap changes no page.
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        if (auto* screen = dynamic_cast<QD_LayerAllEvent*>(node)) {
            screen->changeSubLayer(m_nIndex);
            return;
        }
    }
}

bool QD_LayerEventBtn::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    if (name && std::strcmp(name, "menu") == 0) {
        // Lets a touch that starts on the button also reach the list around it, so the row can be
        // dragged from there.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "m_pName", node, m_pName) || bindMember(name, "size", node, size) ||
           bindMember(name, "m_pIcon", node, m_pIcon) || bindMember(name, "m_pMenuItem", node, m_pMenuItem) ||
           bindMember(name, "m_pNodeTre", node, m_pNodeTre) || bindMember(name, "m_pTreNumber", node, m_pTreNumber) ||
           bindMember(name, "m_pNodeEffect", node, m_pNodeEffect) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerEventBtn::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                          const char* name)
{
    // Other targets and names get null, so only this button's own layout can be wired to the
    // click.
    if (target != this || !name || std::strcmp(name, "onEventClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_LayerEventBtn::onEventClick);
}
