/*
 * Shows a ranking panel on top of a window and fills it from the shared dungeon record. The tab
 * and day handlers send a list request, and the reply is expected to lead to open, which reads the
 * layout the first time and afterwards just refills. While the layout is read, the window passes
 * its member names on to bind. Which day is shown is not stored separately: the visibility of the
 * today switch decides it for fill and for the requests. close undoes open, giving the window its
 * hidden children back and dropping the bound members.
 */
#include "features/endless/detail/HuarongRankPanel.h"

#include <cstdio>
#include <cstring>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "features/endless/QD_HuarongBoard.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "model/raid/QD_EventRole.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace boss_detail {

namespace {

/// The names under which the tabs' two looks are kept in the frame cache.
constexpr const char* kNormalFrame = "normalItem";
constexpr const char* kSelectFrame = "selectItem";
/// The waiting indicator's limit for the day switch.
constexpr float kSwitchWait = 600;

/// A row's board in `colour`: the node and each of its sliced pieces (a
/// sliced sprite keeps its pieces' colour when only the node's changes).
void tint(engine::extension::CCScale9Sprite* board, const engine::ccColor3B& colour)
{
    // A board missing from the layout is skipped, so callers can pass any row's slot unchecked.
    if (!board) return;
    board->setColor(colour);
    engine::CCNode* pieces = board->getBatchNode();
    if (!pieces || !pieces->getChildren()) return;
    for (engine::CCObject* piece : *pieces->getChildren())
        if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(piece)) rgba->setColor(colour);
}

/// Binds `name` when it is `prefix` followed by one digit 0 to N-1.
template <typename T, std::size_t N>
bool bindDigit(const char* name, const char* prefix, engine::CCNode* node, T* (&slots)[N])
{
    // The length test admits exactly one character after the prefix. "m_pBoard3" has the prefix
    // length 8 and total length 9, and '3' - '0' gives slot 3; "m_pStarItem4" gives 4, which is
    // refused for an array of four.
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || std::strlen(name) != length + 1) return false;
    const int index = name[length] - '0';
    if (index < 0 || index >= static_cast<int>(N)) return false;
    // The name is already matched, so it is passed as its own expected name and bindMember's name
    // comparison succeeds.
    return bindMember(name, name, node, slots[index]);
}

}  // namespace

QD_EventData2* huarongRecord() { return QD_EventManager::getInstence()->endlessDungeon(); }

HuarongRankPanel::HuarongRankPanel(QD_LayerWindow* window, float tabWait) : m_pWindow(window), m_fTabWait(tabWait) {}

HuarongRankPanel::~HuarongRankPanel()
{
    // The children still held in m_hidden are released without being shown again; making them
    // visible is left to close.
    releaseMembers();
    for (engine::CCNode* node : m_hidden) node->release();
}

void HuarongRankPanel::hideWindowBelow()
{
    engine::CCArray* children = m_pWindow->getChildren();
    if (!children) return;
    for (engine::CCObject* object : *children) {
        auto* child = static_cast<engine::CCNode*>(object);
        // Children that were already invisible are left out of the list, since showWindowBelow
        // would otherwise reveal things the window had hidden itself.
        if (child == m_pPanel || !child->isVisible()) continue;
        child->setVisible(false);
        // The reference keeps the pointer valid if the window removes the child while the panel is
        // open.
        child->retain();
        m_hidden.push_back(child);
    }
}

void HuarongRankPanel::showWindowBelow()
{
    for (engine::CCNode* node : m_hidden) {
        // A child that has left the window in the meantime is released but stays as it is.
        // Clearing the list afterwards makes a second call do nothing.
        if (node->getParent() == m_pWindow) node->setVisible(true);
        node->release();
    }
    m_hidden.clear();
}

void HuarongRankPanel::releaseMembers()
{
    for (int i = 0; i < kRows; ++i) {
        releaseMember(m_boards[i]);
        releaseMember(m_names[i]);
        releaseMember(m_scores[i]);
        releaseMember(m_rewards[i]);
    }
    for (auto*& tab : m_tabs) releaseMember(tab);
    releaseMember(m_pTodayMenu);
    releaseMember(m_pYesdayMenu);
    releaseMember(m_pTitle);
}

bool HuarongRankPanel::bind(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // False for a foreign target or an unknown name tells the caller that the name does not belong
    // to this panel.
    if (target != m_pWindow || !name) return false;
    return bindDigit(name, "m_pBoard", node, m_boards) || bindDigit(name, "m_pUserName", node, m_names) ||
           bindDigit(name, "m_pScore", node, m_scores) || bindDigit(name, "m_pReward", node, m_rewards) ||
           bindDigit(name, "m_pStarItem", node, m_tabs) || bindMember(name, "m_pTodayMenu", node, m_pTodayMenu) ||
           bindMember(name, "m_pYesdayMenu", node, m_pYesdayMenu) || bindMember(name, "m_pTextList", node, m_pTitle);
}

// Without a bound today switch this answers false, so the view counts as today's.
bool HuarongRankPanel::isYesterdayView() const { return m_pTodayMenu && m_pTodayMenu->isVisible(); }

void HuarongRankPanel::open()
{
    // Later replies find the panel in place and skip to fill, which keeps the chosen day and the
    // saved colours.
    if (!m_pPanel) {
        engine::CCNode* panel = readLayout(kLayout, m_pWindow);
        if (!panel) return;
        // The pointer must be set before hideWindowBelow runs, because that method recognises the
        // panel by it and would otherwise hide the panel too.
        m_pPanel = panel;
        m_pWindow->addChild(panel, 10);
        // The panel hides the whole window: what lies under it is neither
        // drawn nor tapped while it is open.
        hideWindowBelow();
        // Hiding the today switch makes isYesterdayView false, so a newly opened panel starts on
        // today's list.
        if (m_pTodayMenu) m_pTodayMenu->setVisible(false);
        // The colours the layout gives the rows: every row's own look, and the player's.
        if (m_boards[0]) m_normalColour = m_boards[0]->getColor();
        // The first row supplies the common colour and the last row the player's. Both must be
        // read before fill tints the boards, or the saved values would be those of an earlier
        // list.
        if (m_boards[kRows - 1]) m_ownColour = m_boards[kRows - 1]->getColor();
        if (m_tabs[0]) {
            // The first tab's two pictures are cached under fixed names before showTab changes any
            // tab, so showTab can later give any tab either look.
            engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
            if (auto* normal = dynamic_cast<engine::CCSprite*>(m_tabs[0]->getNormalImage()))
                if (normal->displayFrame()) frames->addSpriteFrame(normal->displayFrame(), kNormalFrame);
            if (auto* selected = dynamic_cast<engine::CCSprite*>(m_tabs[0]->getSelectedImage()))
                if (selected->displayFrame()) frames->addSpriteFrame(selected->displayFrame(), kSelectFrame);
        }
    }
    fill();
}

void HuarongRankPanel::fill()
{
    if (!m_pPanel) return;
    QD_EventData2* record = huarongRecord();
    const bool yesterday = isYesterdayView();
    engine::CCArray* list = yesterday ? record->lastRankList() : record->curRankList();
    const std::string own = QD_RoleData::getInstance()->getName();
    int row = 0;
    // The row counter carries on into the loop below. With 3 entries rows 0 to 2 are filled and
    // rows 3 to 9 blanked; an entry of another type ends the filling early and blanks the rest in
    // the same way.
    for (; row < kRows && row < static_cast<int>(list->count()); ++row) {
        auto* entry = dynamic_cast<QD_EventRole*>(list->objectAtIndex(static_cast<unsigned>(row)));
        if (!entry) break;
        nodetext::setText(m_names[row], entry->name.c_str());
        nodetext::setText(m_scores[row], QD_HuarongBoard::stageText(entry->getSore()).c_str());
        // The player's own row is found by comparing names, not by an id.
        tint(m_boards[row], entry->name == own ? m_ownColour : m_normalColour);
    }
    for (; row < kRows; ++row) {
        nodetext::setText(m_names[row], " ");
        nodetext::setText(m_scores[row], " ");
        // The colour is reset too, as the previous list may have marked this row as the player's.
        tint(m_boards[row], m_normalColour);
    }
    // The record keeps one star level per day, so the rewards and the highlighted tab follow the
    // day shown.
    const int star = yesterday ? record->getLastStar() : record->getCurStar();
    nodetext::setText(m_pTitle, yesterday ? "昨日排行" : "今日排行");
    const int tab = QD_HuarongBoard::starIndex(star);
    for (int j = 0; j < kRows; ++j) nodetext::setText(m_rewards[j], record->getReward(tab, j).c_str());
    showTab(tab, kSelectFrame);
}

void HuarongRankPanel::showTab(int tab, const char* frameName)
{
    // An index outside the four tabs, or a tab the layout lacks, is ignored.
    if (tab < 0 || tab >= kTabs || !m_tabs[tab]) return;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    // Both looks are put on the item's normal image: the chosen tab is marked by exchanging that
    // picture, not by the menu item's own selected state.
    if (auto* normal = dynamic_cast<engine::CCSprite*>(m_tabs[tab]->getNormalImage()))
        if (frame) normal->setDisplayFrame(frame);
}

void HuarongRankPanel::onGetInfo(int star)
{
    QD_Message::sharedQD_Message()->showMessage("", m_fTabWait);
    QD_EventData2* record = huarongRecord();
    QD_EventManager* events = QD_EventManager::getInstence();
    // This is the star shown up to now, not the one just tapped. Its tab gets the normal look back
    // below, and fill highlights the new tab when the reply has arrived.
    const int shown = isYesterdayView() ? record->getLastStar() : record->getCurStar();
    if (isYesterdayView()) events->cs_hron_last_rank_list(static_cast<unsigned char>(star));
    else events->cs_hron_cur_rank_list(static_cast<unsigned char>(star));
    showTab(QD_HuarongBoard::starIndex(shown), kNormalFrame);
}

void HuarongRankPanel::onYesterday()
{
    QD_Message::sharedQD_Message()->showMessage("", kSwitchWait);
    // Showing this switch is what turns the panel to yesterday's view, so the reply's fill already
    // reads the other list.
    if (m_pTodayMenu) m_pTodayMenu->setVisible(true);
    if (m_pYesdayMenu) m_pYesdayMenu->setVisible(false);
    // Yesterday is requested for the star shown for today, so the level stays the same across the
    // switch. onToday does the reverse with yesterday's star.
    QD_EventManager::getInstence()->cs_hron_last_rank_list(huarongRecord()->getCurStar());
}

void HuarongRankPanel::onToday()
{
    QD_Message::sharedQD_Message()->showMessage("", kSwitchWait);
    if (m_pTodayMenu) m_pTodayMenu->setVisible(false);
    if (m_pYesdayMenu) m_pYesdayMenu->setVisible(true);
    QD_EventManager::getInstence()->cs_hron_cur_rank_list(huarongRecord()->getLastStar());
}

void HuarongRankPanel::close()
{
    if (m_pPanel) m_pPanel->removeFromParentAndCleanup(true);
    // The pointer is not retained, so it is cleared as soon as the panel is removed; isOpen turns
    // false and the next open reads the layout afresh.
    m_pPanel = nullptr;
    showWindowBelow();
    releaseMembers();
}

}  // namespace boss_detail
