/*
 * Shows the player's role data in a header strip and keeps it current. init loads the layout,
 * which binds the labels and sprites through onAssignCCBMemberVariable, then writes every text,
 * swaps two sprites for progress bars and picks the portrait. After that, onServerMsgRecv maps
 * each reply id to the show methods it affects. These read the shared role and team stores again
 * instead of the reply, except for 10158, whose new head is taken from the buffer. Registration
 * for the replies lasts from constructor to destructor, so it does not depend on the header being
 * in a scene.
 */
#include "features/player/QD_LayerRoleInfoHeader.h"

#include <algorithm>
#include <cstring>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCActionProgressTimer.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/ModalDimming.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/RoleScreensPort.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "textures/CCTextureCache.h"
#include "ui/widgets/NodeText.h"

namespace {

// Paired by index with the handlers array in onResolveCCBCCMenuItemSelector, so a name added or
// moved here needs the same change there.
constexpr const char* kHeaderMenuSelectors[] = {"onCommitClicked", "onBuyEnergeClick", "onChargeClick"};

}  // namespace

// The constructor and destructor both walk this table. A new reply needs an id here, a larger
// bound in the class and a case in onServerMsgRecv; a bound larger than the list would register id
// 0.
const uint16_t QD_LayerRoleInfoHeader::kReplyIds[15] = {10114, 10109, 10111, 10112, 10106, 10107, 10108, 10113,
                                                        10110, 10186, 10158, 10405, 10408, 10412, 10440};

QD_LayerRoleInfoHeader* QD_LayerRoleInfoHeader::create()
{
    auto* header = new QD_LayerRoleInfoHeader();
    // A failed init drops the only reference, so the destructor runs and takes back the
    // registrations the constructor made.
    if (!header->init()) {
        header->release();
        return nullptr;
    }
    header->autorelease();
    return header;
}

QD_LayerRoleInfoHeader::QD_LayerRoleInfoHeader()
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kReplyIds)
        socket->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerRoleInfoHeader::onServerMsgRecv), this);
}

QD_LayerRoleInfoHeader::~QD_LayerRoleInfoHeader()
{
    // The header can outlive the socket client at shutdown, so the client is touched only while it
    // is alive.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // Only members bound through bindMember are released. The two progress timers hold no
    // reference of ours and go with their parent node.
    releaseMember(headinfo);
    releaseMember(roleName);
    releaseMember(roleLevel);
    releaseMember(roleVip);
    releaseMember(roleExp);
    releaseMember(roleEnergy);
    releaseMember(spriteExp);
    releaseMember(spriteEnergy);
    releaseMember(m_pRoleFace);
    releaseMember(roletotalgold);
    releaseMember(rolecoin);
    releaseMember(rolereputation);
    releaseMember(ttf_FightPower);
}

bool QD_LayerRoleInfoHeader::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // The base class sees each name first, and a name it accepts does not reach the bindings
    // below.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    return bindMember(name, "headinfo", node, headinfo) || bindMember(name, "roleName", node, roleName) ||
           bindMember(name, "roleLevel", node, roleLevel) || bindMember(name, "roleVip", node, roleVip) ||
           bindMember(name, "roleExp", node, roleExp) || bindMember(name, "roleEnergy", node, roleEnergy) ||
           bindMember(name, "spriteExp", node, spriteExp) || bindMember(name, "spriteEnergy", node, spriteEnergy) ||
           bindMember(name, "m_pRoleFace", node, m_pRoleFace) ||
           bindMember(name, "roletotalgold", node, roletotalgold) || bindMember(name, "rolecoin", node, rolecoin) ||
           bindMember(name, "rolereputation", node, rolereputation) ||
           bindMember(name, "ttf_FightPower", node, ttf_FightPower);
}

engine::CallFuncOSelector QD_LayerRoleInfoHeader::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    static const engine::CallFuncOSelector handlers[] = {
        static_cast<engine::CallFuncOSelector>(&QD_LayerRoleInfoHeader::onCommitClicked),
        static_cast<engine::CallFuncOSelector>(&QD_LayerRoleInfoHeader::onBuyEnergeClick),
        static_cast<engine::CallFuncOSelector>(&QD_LayerRoleInfoHeader::onChargeClick),
    };
    // The position of the matching name selects the handler, so both arrays must keep the same
    // length and order.
    for (std::size_t i = 0; i < sizeof handlers / sizeof handlers[0]; ++i)
        if (std::strcmp(name, kHeaderMenuSelectors[i]) == 0) return handlers[i];
    return nullptr;
}

engine::ControlSelector QD_LayerRoleInfoHeader::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_LayerRoleInfoHeader::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Loading the layout binds the members, so it has to come before any of the show calls below.
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);

    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setText(roleName, role->getName());
    showLevel();
    showVip();
    showGold();
    showCoin();
    showReputation();
    showFightPower();
    // The share comes back with the text, so the first fill of the bar needs no second level
    // lookup.
    const float exp = showExpText();
    m_pExpTimer = makeBar(spriteExp, roleExp, exp);
    m_pEnergyTimer = makeBar(spriteEnergy, roleEnergy, energyPercent());
    // Runs after m_pEnergyTimer is set. With false the bar jumps to its value, so the header does
    // not open with a moving bar.
    showEnergy(false);
    updateHead();
    return true;
}

engine::CCProgressTimer* QD_LayerRoleInfoHeader::makeBar(engine::CCSprite* sprite, engine::CCLabelTTF* text,
                                                        float percent)
{
    // A sprite the layout did not bind gives a null bar. The methods that move the bars check for
    // that, while the texts are still written.
    if (sprite == nullptr || sprite->getParent() == nullptr) return nullptr;
    engine::CCProgressTimer* bar = engine::CCProgressTimer::create(sprite);
    if (bar == nullptr) return nullptr;
    bar->setType(engine::kCCProgressTimerTypeBar);
    // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left edge in width
    // only.
    bar->setMidpoint(engine::CCPoint(0, 1));
    bar->setBarChangeRate(engine::CCPoint(1, 0));
    bar->setPosition(sprite->getPosition());
    bar->setAnchorPoint(sprite->getAnchorPoint());
    bar->setScaleX(sprite->getScaleX());
    bar->setPercentage(percent);
    engine::CCNode* parent = sprite->getParent();
    // Position, anchor, scale, parent and z-order are all taken from the sprite before it leaves
    // the tree. With the sprite at z 2, the bar goes to 2 and the text to 3.
    const int z = sprite->getZOrder();
    parent->addChild(bar, z);
    sprite->removeFromParentAndCleanup(true);
    // The text lies over the bar.
    if (text != nullptr && text->getParent() != nullptr) text->getParent()->reorderChild(text, z + 1);
    return bar;
}

// The table holds total experience, so the level's own part is a difference. If the level starts
// at 1000 and ends at 1500, a total of 1200 gives into 200 and span 500. The casts come before the
// subtraction, so a total below the start gives a negative value instead of wrapping.
void QD_LayerRoleInfoHeader::expOfLevel(long long& into, long long& span)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const int level = role->getLevel();
    const long long start = static_cast<long long>(role->getExpByLevel(level - 1));
    const long long end = static_cast<long long>(role->getExpByLevel(level));
    into = static_cast<long long>(role->getEXP()) - start;
    span = end - start;
}

namespace {

float shareOf(long long into, long long span)
{
    // A table with a zero span would divide by zero: an empty bar then.
    if (span <= 0) return 0;
    // 200 of 500 gives 40. The clamp turns a negative into to 0 and one beyond the span to 100.
    return std::clamp(100.0f * static_cast<float>(into) / static_cast<float>(span), 0.0f, 100.0f);
}

}  // namespace

float QD_LayerRoleInfoHeader::expPercent()
{
    long long into = 0;
    long long span = 0;
    expOfLevel(into, span);
    return shareOf(into, span);
}

float QD_LayerRoleInfoHeader::energyPercent()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // The cap is 0 until 10186 arrives: an empty bar until then.
    if (role->getEnergyMax() == 0) return 0;
    // Energy may exceed the cap: 150 of 120 would be 125, which is cut to 100. The text in
    // showEnergy still prints 150/120.
    return std::min(100.0f, 100.0f * role->getEnergy() / role->getEnergyMax());
}

void QD_LayerRoleInfoHeader::showLevel()
{
    nodetext::setPrinted(roleLevel, "%d", int(QD_RoleData::getInstance()->getLevel()));
}

float QD_LayerRoleInfoHeader::showExpText()
{
    // The level table is read from its file on every lookup: once per refresh.
    long long into = 0;
    long long span = 0;
    expOfLevel(into, span);
    nodetext::setPrinted(roleExp, "%lld/%lld", into, span);
    return shareOf(into, span);
}

void QD_LayerRoleInfoHeader::showEnergy(bool animate)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setPrinted(roleEnergy, "%hd/%d", static_cast<short>(role->getEnergy()), int(role->getEnergyMax()));
    if (m_pEnergyTimer == nullptr) return;
    const float target = energyPercent();
    // A push can arrive while the bar is still moving. Stopping the old action keeps two of them
    // from setting the percentage in turn, and the new move starts where the bar stands: stopped
    // at 35 with a target of 60, it runs from 35 to 60.
    m_pEnergyTimer->stopAllActions();
    if (animate)
        m_pEnergyTimer->runAction(engine::CCProgressFromTo::create(kBarMove, m_pEnergyTimer->getPercentage(), target));
    else
        m_pEnergyTimer->setPercentage(target);
}

void QD_LayerRoleInfoHeader::showGold()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // Two balances are shown as one sum, so a change to either needs this call.
    nodetext::setPrinted(roletotalgold, "%d", role->getGold() + role->getGoldBoune());
}

void QD_LayerRoleInfoHeader::showCoin()
{
    NSGameHelper::LabelFormatNumber(rolecoin, QD_RoleData::getInstance()->getCoin(), false, "金币：");
}

void QD_LayerRoleInfoHeader::showReputation()
{
    nodetext::setPrinted(rolereputation, "%d", QD_RoleData::getInstance()->getReputation());
}

void QD_LayerRoleInfoHeader::showFightPower()
{
    // The cast makes the argument match %llu whatever integer type the store returns.
    nodetext::setPrinted(ttf_FightPower, "%llu",
                       static_cast<unsigned long long>(QD_TeamData::getInstance()->getFightPower()));
}

void QD_LayerRoleInfoHeader::showVip() { NSGameHelper::setVIPNumber(QD_RoleData::getInstance()->getVipLevel(), roleVip); }

void QD_LayerRoleInfoHeader::runLevelUpBar(float target)
{
    if (m_pExpTimer == nullptr) return;
    // The starting share is read now, before the pause. From 80 to a target of 15, the bar waits
    // 0.4 s, fills 80 to 100 in 0.1 s, then 0 to 15 in another 0.1 s.
    m_pExpTimer->runAction(engine::CCSequence::create(
        engine::CCDelayTime::create(kExpDelay),
        engine::CCProgressFromTo::create(kExpStep, m_pExpTimer->getPercentage(), 100),
        engine::CCProgressFromTo::create(kExpStep, 0, target)));
}

void QD_LayerRoleInfoHeader::runExpBar(float target)
{
    if (m_pExpTimer == nullptr) return;
    // CCCallFunc passes no argument, so the target travels in this member. A second push during
    // the pause overwrites it, and both callbacks then use the newer target.
    m_fExpTarget = target;
    m_pExpTimer->runAction(engine::CCSequence::create(
        engine::CCDelayTime::create(kExpDelay),
        engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerRoleInfoHeader::onExpPauseOver))));
}

void QD_LayerRoleInfoHeader::onExpPauseOver()
{
    if (m_pExpTimer == nullptr) return;
    const float current = m_pExpTimer->getPercentage();
    const float target = m_fExpTarget;
    // Experience pushes do not say whether a level was passed, so a target below the current share
    // is taken as a wrap. From 90 to 20 the bar fills to 100 and restarts from 0 up to 20; from 20
    // to 45 it moves straight there in 0.2 s.
    if (current > target) {
        m_pExpTimer->runAction(engine::CCSequence::create(engine::CCProgressFromTo::create(kExpStep, current, 100),
                                                          engine::CCProgressFromTo::create(kExpStep, 0, target)));
    } else {
        m_pExpTimer->runAction(engine::CCProgressFromTo::create(kBarMove, current, target));
    }
}

void QD_LayerRoleInfoHeader::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    SerBuffer* buf = reply->getData();
    switch (playermsg::openReply(buf)) {
    case 10106:
    case 10186:
    case 10114: showEnergy(true); break;
    // A level change moves both ends of the experience range, so the text and share are worked out
    // again with the new level. The bar always runs through full here, without the comparison
    // onExpPauseOver makes.
    case 10107:
        showLevel();
        runLevelUpBar(showExpText());
        showEnergy(true);
        break;
    case 10108:
        runExpBar(showExpText());
        break;
    case 10109: showCoin(); break;
    case 10110: showReputation(); break;
    case 10111:
    case 10112: showGold(); break;
    case 10113: showVip(); break;
    // A general changed, one joined the line-up, the positions were sent
    // again, or new fight powers: the team store has already applied it.
    case 10405:
    case 10408:
    case 10412:
    case 10440: showFightPower(); break;
    case 10158: {
        playermsg::WireReader in(buf);
        uint8_t result = 0;
        uint32_t head = 0;
        // The reads follow the wire order, result byte then head, and && stops at the first one
        // that fails. A short reply or a result other than 1 leaves the record and the portrait as
        // they were.
        if (in.u8(result) && in.u32(head) && result == 1) {
            QD_RoleData::getInstance()->setHead(head);
            updateHead();
        }
        break;
    }
    default: break;
    }
}

void QD_LayerRoleInfoHeader::updateHead()
{
    if (m_pRoleFace == nullptr) return;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet has to be loaded before spriteFrameByName can find a card frame by name.
    frames->addSpriteFramesWithFile("pic_2.plist");
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(role->getTitle());
    // Without a title template there is no card frame, and the fallback at the end has nothing to
    // draw.
    const char* cardFrame = title == nullptr ? nullptr
                            : role->getSex() == 1 ? title->getMCardFrame()
                                                  : title->getFCardFrame();
    const uint32_t head = role->getHead();
    const char* file = nullptr;
    // A nonzero head packs two values: 20000123 gives template id 123 from the remainder and 2,
    // passed to getGerFace, from the quotient. The id part must fit in 16 bits. Zero means no
    // general was chosen, and the title's card frame is used.
    if (head != 0) {
        GerTemplete* templ =
            QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(head % 10000000));
        if (templ != nullptr) file = templ->getGerFace(static_cast<unsigned short>(head / 10000000));
    } else {
        file = cardFrame;
    }
    // A card frame is a name in the sheet rather than a file: only a name
    // that is not in the sheet is tried as an image file.
    if (file != nullptr && *file != '\0' && (head != 0 || frames->spriteFrameByName(file) == nullptr)) {
        if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(file)) {
            m_pRoleFace->setDisplayFrame(frame);
            return;
        }
    }
    // Reached when head is 0 and its frame is in the sheet, when no template or face name was
    // found, or when the image gave no frame. If the card frame is missing too, the portrait keeps
    // what it showed before.
    if (cardFrame == nullptr) return;
    if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(cardFrame)) m_pRoleFace->setDisplayFrame(frame);
}

void QD_LayerRoleInfoHeader::onCommitClicked(engine::CCObject*)
{
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // The detail window is reached through a hook, so this code needs no include of it. With an
    // empty hook or no running scene the click does nothing.
    const auto& open = rolescreens::hooks().openRoleDetail;
    if (scene != nullptr && open) open(scene, 3);
}

// Nothing is redrawn here; the energy display changes when a reply reaches showEnergy.
void QD_LayerRoleInfoHeader::onBuyEnergeClick(engine::CCObject*) { QD_RoleData::getInstance()->buyEenergy(); }

void QD_LayerRoleInfoHeader::onChargeClick(engine::CCObject*) { QD_RoleData::getInstance()->goCharge(); }

void QD_LayerRoleInfoHeader::onEnter()
{
    QD_LayerWindow::onEnter();
    // Added after the base class has entered and removed in onExit before it leaves, so the two
    // calls nest and the strip is listed only while the header is in the scene.
    ModalDimming::addStrip(this);
}

void QD_LayerRoleInfoHeader::onExit()
{
    ModalDimming::removeStrip(this);
    QD_LayerWindow::onExit();
}

void QD_LayerRoleInfoHeader::visit()
{
    // takeTurn tells whether the header was already drawn in this pass; without the early return
    // it would be drawn a second time, over the dimming.
    if (ModalDimming::takeTurn(this) == ModalDimming::Turn::AlreadyDrawn) return;
    QD_LayerWindow::visit();
}
