/*
 * Fills the pet cell from one base record and keeps its cool-down text current. init rejects a
 * record without a pet, loads the layout, whose nodes arrive through onAssignCCBMemberVariable,
 * and then draws through onResetWnd. A draw during a cool-down calls updatetime at once, and
 * updatetime calls onResetWnd back when the time has run out, so the two share m_bCooling and
 * m_bCounting to end that loop and keep one timer. The data source belongs before init, because
 * the first draw already reads the configured star bonus from it.
 */
#include "features/home/JN_NodeHomeLandPet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadInformation.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/detail/Ancestor.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

// startCountDown and stopCountDown must name the same selector, or unscheduling would miss the
// running timer.
const auto kTick = static_cast<engine::ScheduleSelector>(&JN_NodeHomeLandPet::updatetime);

}  // namespace

JN_NodeHomeLandPet::~JN_NodeHomeLandPet()
{
    // The layout nodes are held with a reference and given back here; m_pInformation and
    // m_pInterface are borrowed, so they are left alone.
    for (engine::CCLabelTTF** label : {&ttf_time, &ttf_matingstatus, &ttf_cooldown, &ttf_level, &ttf_name, &ttf_addenergy})
        releaseMember(*label);
    releaseMember(sp_pet);
    for (engine::CCNode*& node : m_pStars) releaseMember(node);
}

bool JN_NodeHomeLandPet::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type leaves m_pInterface null, even if a valid one was set before; the
    // bonus then lacks its configured part.
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_NodeHomeLandPet::init(JN_HomeSteadInformation* information, bool ownBase)
{
    if (!information) return false;
    // An own pet is looked up by its uid and a friend's by its type, so the id tested is the one
    // onResetWnd will use.
    if (ownBase ? information->getMonsterUID() == 0 : information->getMonsterTypeId() == 0) return false;
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Both fields must be set before onResetWnd, which returns at once without a record and picks
    // its lookup by m_bOwnBase.
    m_pInformation = information;
    m_bOwnBase = ownBase;
    onResetWnd();
    return true;
}

void JN_NodeHomeLandPet::onResetWnd()
{
    if (!m_pInformation) return;
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerTemplete* templete = nullptr;
    int rank = 0, level = 0;
    uint8_t star = 0;
    if (m_bOwnBase) {
        // For an own pet, rank, level and star come from the player's own pet data; a friend's pet
        // has no such entry here, so the record supplies rank and level and the template the star.
        if (GerData* ger = gers->getGerDataByUID(m_pInformation->getMonsterUID())) {
            templete = gers->getGerTempleteByID(ger->getGerTypeID());
            rank = ger->getGerQuallity();
            level = ger->getGerLevel();
            star = ger->getTemplateStar();
        }
    } else if ((templete = gers->getGerTempleteByID(m_pInformation->getMonsterTypeId()))) {
        rank = m_pInformation->getMonsterQuality();
        level = m_pInformation->getMosterLevel();
        star = templete->getGerStar();
    }
    if (templete) {
        const auto shape = static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank));
        char text[160];
        const char* name = templete->getGerName(shape);
        // The full rank selects the shape, but the name shows just its last digit: rank 23 gives
        // "+3", rank 20 gives "+0".
        std::snprintf(text, sizeof text, "%s+%d", name ? name : "", rank % 10);
        if (ttf_name) ttf_name->setString(text);
        std::snprintf(text, sizeof text, "%d", level);
        if (ttf_level) ttf_level->setString(text);
        setStar(star);
        if (const char* card = templete->getGerCard(shape))
            if (sp_pet) NSGameHelper::setSpriteFrame(sp_pet, card);
    } else {
        // The pet data may have set a star although its template was not found; clearing it keeps
        // that star out of the bonus below. Name, level and picture keep their former content.
        star = 0;
    }

    m_bCooling = !m_pInformation->getCanMating();
    nodetext::show(ttf_matingstatus, !m_bCooling);
    nodetext::show(ttf_time, m_bCooling);
    nodetext::show(ttf_cooldown, m_bCooling);
    // Stopping first lets a redraw begin from a known timer state, whether or not a count-down was
    // running.
    stopCountDown();
    if (m_bCooling) {
        // Writes the time now instead of a second later. The call may find the cool-down over and
        // redraw the cell from within, which clears m_bCooling; hence the second test before
        // starting the timer. Off the scene, as during init, onEnter starts it.
        updatetime(0);
        if (m_bCooling && isRunning()) startCountDown();
    }

    const JN_HomeLandConfigure* configure = m_pInterface ? m_pInterface->getConfigure() : nullptr;
    // The record's own share and the configured share for the star are added: 5 and 10 show as
    // "15%". Without an interface the second share is 0.
    const int bonus = m_pInformation->getMatingAdd() + (configure ? configure->getMonsterAddPersentByStar(star) : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", bonus);
    if (ttf_addenergy) ttf_addenergy->setString(text);
}

void JN_NodeHomeLandPet::updatetime(float)
{
    if (!m_pInformation) return;
    // Signed seconds on the full range: a cool-down second more than 2^31
    // ahead must not wrap to "elapsed", or the reset below, which still sees
    // the cool-down running, would call straight back here.
    const long long left = static_cast<long long>(m_pInformation->getMatingCoolSecond()) -
                           static_cast<long long>(SocketClient::getInstance()->getServerTime());
    // Zero still counts as cooling: with an end at 1000, server time 1000 shows zero time left,
    // and 1001 gives -1 and leads to the redraw.
    if (left >= 0) {
        if (ttf_time) ttf_time->setString(NSGameHelper::formatTimeStringHMS(left).c_str());
        return;
    }
    // The timer and flag are cleared before the redraw, which then decides afresh from
    // getCanMating which labels to show.
    stopCountDown();
    m_bCooling = false;
    onResetWnd();
}

void JN_NodeHomeLandPet::setStar(uint8_t count)
{
    // A count above the seven star nodes is capped, so 9 lights all seven; stars past the count
    // are hidden, which clears those of an earlier draw.
    const int shown = std::min<int>(count, kStars);
    for (int i = 0; i < kStars; ++i) nodetext::show(m_pStars[i], i < shown);
}

// The scheduler holds its target: the count-down runs while the cell is on
// the scene only, so a cell never shown is not kept alive by it.
void JN_NodeHomeLandPet::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    // Picks up a cool-down found while the cell was off the scene, for instance in init.
    if (m_bCooling) startCountDown();
}

void JN_NodeHomeLandPet::onExit()
{
    // Clears m_bCounting too; otherwise startCountDown would return early when the cell enters the
    // scene again.
    stopCountDown();
    JN_FunctionMainWnd::onExit();
}

void JN_NodeHomeLandPet::startCountDown()
{
    // onEnter and onResetWnd can both ask for the timer, so the flag keeps it from being scheduled
    // twice.
    if (m_bCounting) return;
    schedule(kTick, 1.0f);
    m_bCounting = true;
}

void JN_NodeHomeLandPet::stopCountDown()
{
    if (!m_bCounting) return;
    unschedule(kTick);
    m_bCounting = false;
}

void JN_NodeHomeLandPet::onChangeMonsterClicked(engine::CCObject* sender)
{
    // The main window is searched for among the ancestors at each tap; a cell placed elsewhere
    // ignores the tap.
    auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this);
    if (!main || !m_pInformation) return;
    // Ownership is judged here by comparing the record's role name with the player's, not by
    // m_bOwnBase.
    if (m_pInformation->getRoleName() == QD_RoleData::getInstance()->getName())
        main->onSelectMonsterClicked(sender, 0);
    else
        main->onTryMating();
}

bool JN_NodeHomeLandPet::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (bindMember(name, "ttf_time", node, ttf_time) || bindMember(name, "ttf_matingstatus", node, ttf_matingstatus) ||
        bindMember(name, "ttf_cooldown", node, ttf_cooldown) || bindMember(name, "ttf_level", node, ttf_level) ||
        bindMember(name, "ttf_name", node, ttf_name) || bindMember(name, "ttf_addenergy", node, ttf_addenergy) ||
        bindMember(name, "sp_pet", node, sp_pet))
        return true;
    // Layout names count from 1 and the array from 0, so "node_star1" goes to m_pStars[0] and
    // "node_star7" to m_pStars[6]. Names that match nothing go on to the base class.
    for (int i = 0; i < kStars; ++i) {
        char star[24];
        std::snprintf(star, sizeof star, "node_star%d", i + 1);
        if (bindMember(name, star, node, m_pStars[i])) return true;
    }
    return JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_NodeHomeLandPet::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChangeMonsterClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeHomeLandPet::onChangeMonsterClicked);
    return nullptr;
}
