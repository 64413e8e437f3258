/*
 * Shows one page of chapters for one difficulty and moves between pages and difficulties. Tabs,
 * arrows and swipes merely pick a type and a page id; setData stores both, tells the campaign
 * interface, rebuilds the chapter interfaces, puts their entries into the holders and redraws.
 * setDataSource has to succeed before init, which fails without the campaign interface. The art of
 * a page sits in the shared sprite frame cache: it is loaded when the page is shown and dropped
 * when the difficulty changes or the window is destroyed.
 */
#include "features/campaign/JN_LayerAbsolvedPage.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/MemberBinding.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "model/base/QD_Message.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"

namespace {
/// Tag of an entry inside its holder.
constexpr int kEntryTag = 0;
// Bounds of the difficulty numbers: setData refuses a type outside them, and onResetWnd walks the
// tabs from the first to the last.
constexpr int kFirstType = 1;
constexpr int kLastType = 3;
/// The shown difficulty's tab keeps its art's colours; the others are dimmed.
constexpr engine::ccColor3B kChosenTab = {255, 255, 255};
constexpr engine::ccColor3B kOtherTab = {110, 110, 120};
/// Told when a difficulty with no progress yet is tapped.
constexpr const char* kDifficultyClosed = "该难度尚未开启";

// Null when the configuration has no such page. The arrows use this to learn whether a
// neighbouring page exists.
JN_ChapterPage* pageOf(int type, int pageId)
{
    JN_ChapterPage* page = nullptr;
    return JN_AbsolvedConfigure::getInstance()->queryChapterPage(type, pageId, &page) ? page : nullptr;
}

// Turns a chapter id into the page that lists it. Given the chapter of a difficulty's progress, it
// yields the furthest page the player has reached there.
JN_ChapterPage* pageHolding(int type, int chapterId)
{
    JN_ChapterPage* page = nullptr;
    return JN_AbsolvedConfigure::getInstance()->queryPageByTypeAndChapterId(type, chapterId, &page) ? page : nullptr;
}
}  // namespace

JN_LayerAbsolvedPage::~JN_LayerAbsolvedPage()
{
    if (m_pInterfaces) m_pInterfaces->release();
    releaseMember(sprite_bg);
    releaseMember(btn_left);
    releaseMember(btn_right);
    releaseMember(node_chapter_node);
    for (auto*& holder : m_pHolders) releaseMember(holder);
    releaseMember(tutorial);
    for (auto*& tab : m_pTabs) releaseMember(tab);
    if (m_pInterface) m_pInterface->resetCurrentPageId();
    // Goes by this window's own type and page id, so resetting the campaign interface's page id
    // just before does not change which page is unloaded.
    removeCurrentPageResource();
}

bool JN_LayerAbsolvedPage::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another kind leaves the window without an interface, and init then returns
    // false.
    auto* function = dynamic_cast<JN_AbsolvedInterface*>(source);
    if (!function) return false;
    m_pInterface = function;
    holdDataSource(source);
    return true;
}

bool JN_LayerAbsolvedPage::init()
{
    if (!QD_LayerWindow::init() || !m_pInterface) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_pInterfaces = new engine::CCArray();
    m_pInterfaces->init();
    // Opens on the difficulty the campaign interface remembers, at the page holding the chapter of
    // its progress. Without progress, or when no page lists that chapter, the interface's
    // remembered page is used.
    const int type = m_pInterface->getCurrentType();
    JN_ChapterProgress* progress = m_pInterface->getChapterProgressByType(type);
    JN_ChapterPage* page = progress ? pageHolding(type, progress->getChapterId()) : nullptr;
    setData(type, page ? page->getPageId() : m_pInterface->getCurrentPage());
    setTouchEnabled(true);
    // The chapter window reads this key when it opens and takes a difference from the role's level
    // for a level-up, so its comparison starts from the level stored here.
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("PreLevel", QD_RoleData::getInstance()->getLevel());
    return true;
}

bool JN_LayerAbsolvedPage::setData(int type, int pageId)
{
    // Checked before anything is stored, so a refused type leaves the shown page as it was. The
    // page id is not checked: an unknown page yields no chapters and all holders are hidden.
    if (type < kFirstType || type > kLastType) return false;
    m_nType = type;
    m_nPageId = pageId;
    if (m_pInterface) {
        m_pInterface->setCurrentPage(pageId);
        m_pInterface->setCurrentType(type);
    }
    // Loaded before the entries are created and before onResetWnd looks up the background frame by
    // name.
    if (JN_ChapterPage* page = pageOf(type, pageId)) page->loadResource2SpriteCache();
    initChapterInterface();
    resetChapters();
    onResetWnd();
    // Runs last, when the new background and entries are in place, so that the frames they show
    // are in use by the time unused ones are dropped.
    NSGameFunction::CCFunctionInterface::removeUnusedResource();
    return true;
}

// Keeps the order of the page's chapter array, which resetChapters relies on: the first interface
// goes to the first holder and sets the tutorial anchor.
void JN_LayerAbsolvedPage::initChapterInterface()
{
    if (!m_pInterfaces) return;
    m_pInterfaces->removeAllObjects();
    JN_ChapterPage* page = pageOf(m_nType, m_nPageId);
    engine::CCArray* chapters = page ? page->getChapterArray() : nullptr;
    for (unsigned int i = 0; chapters && i < chapters->count(); ++i) {
        auto* chapter = static_cast<JN_ChapterData*>(chapters->objectAtIndex(i));
        JN_ChapterInterface* found = nullptr;
        // A chapter without an interface is left out, and the chapters after it move up one
        // holder.
        if (JN_AbsolvedConfigure::getInstance()->queryChapterInterface(m_nType, m_nPageId, chapter->getChapterId(),
                                                                       &found) &&
            found)
            m_pInterfaces->addObject(found);
    }
}

void JN_LayerAbsolvedPage::resetChapters()
{
    const engine::CCSize area = node_chapter_node ? node_chapter_node->getContentSize() : engine::CCSize();
    int placed = 0;
    for (unsigned int i = 0; m_pInterfaces && i < m_pInterfaces->count() && placed < kHolderCount; ++i) {
        auto* chapter = static_cast<JN_ChapterInterface*>(m_pInterfaces->objectAtIndex(i));
        QD_LayerWindow* entry = chapter->createEntryDialog();
        JN_ChapterData* data = chapter->getChapterData();
        const engine::CCPoint location = data ? data->getLocation() : engine::CCPoint();
        // Locations are percentages of the chapter area: (25, 50) in an area of 800 by 400 becomes
        // the point (200, 200).
        const engine::CCPoint point(location.x * area.width / 100, location.y * area.height / 100);
        if (placed == 0 && tutorial) tutorial->setPosition(point);
        engine::CCNode* holder = m_pHolders[placed];
        // Counted before the null test, so a holder the layout lacks costs its own entry but does
        // not shift the later ones.
        ++placed;
        if (!holder) continue;
        holder->setPosition(point);
        // Holders are reused from page to page; the previous page's entry has to go before the new
        // one is added under the same tag.
        holder->removeAllChildrenWithCleanup(true);
        holder->setVisible(true);
        if (entry) holder->addChild(entry, 0, kEntryTag);
    }
    m_nPlaced = placed;
    for (int k = placed; k < kHolderCount; ++k)
        if (m_pHolders[k]) m_pHolders[k]->setVisible(false);
}

// Refreshes what is on show without creating entries anew. It can run apart from setData, so it
// loads the page's frames itself before asking for the background.
void JN_LayerAbsolvedPage::onResetWnd()
{
    if (JN_ChapterPage* page = pageOf(m_nType, m_nPageId)) {
        page->loadResource2SpriteCache();
        if (sprite_bg)
            if (engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                    page->getBackground().c_str()))
                sprite_bg->setDisplayFrame(frame);
    }
    for (int k = 0; k < m_nPlaced; ++k)
        if (m_pHolders[k])
            if (auto* entry = dynamic_cast<QD_LayerWindow*>(m_pHolders[k]->getChildByTag(kEntryTag))) entry->onResetWnd();
    for (int type = kFirstType; type <= kLastType; ++type) {
        engine::CCMenuItemImage* tab = getTab(type);
        auto* art = tab ? dynamic_cast<engine::CCNodeRGBA*>(tab->getNormalImage()) : nullptr;
        if (art) art->setColor(type == m_nType ? kChosenTab : kOtherTab);
        // The shown difficulty's tab is chosen already: it takes no tap.
        if (tab) tab->setEnabled(type != m_nType);
    }
    // The left arrow needs just an existing previous page. The right arrow also depends on
    // progress: with the current chapter on page 3 it shows on pages 1 and 2 and is hidden on page
    // 3.
    if (btn_left) btn_left->setVisible(pageOf(m_nType, m_nPageId - 1) != nullptr);
    if (btn_right) {
        JN_ChapterProgress* progress = m_pInterface ? m_pInterface->getChapterProgressByType(m_nType) : nullptr;
        JN_ChapterPage* furthest = progress ? pageHolding(m_nType, progress->getChapterId()) : nullptr;
        btn_right->setVisible(furthest && furthest->getPageId() > m_nPageId);
    }
}

void JN_LayerAbsolvedPage::onNormalClicked(engine::CCObject*)
{
    // A tap on the difficulty already shown is ignored, since selecting it again would jump from
    // an earlier page to the furthest one.
    if (m_nType != 1) selectChapterDiffcuty(1);
}

void JN_LayerAbsolvedPage::onHardClicked(engine::CCObject*)
{
    if (m_nType != 2) selectChapterDiffcuty(2);
}

void JN_LayerAbsolvedPage::onGodClicked(engine::CCObject*)
{
    if (m_nType != 3) selectChapterDiffcuty(3);
}

void JN_LayerAbsolvedPage::selectChapterDiffcuty(int type)
{
    JN_ChapterProgress* progress = m_pInterface ? m_pInterface->getChapterProgressByType(type) : nullptr;
    if (!progress) {
        // No progress of that difficulty yet: the player is told it is still closed.
        QD_Message::sharedQD_Message()->showMessage(kDifficultyClosed);
        return;
    }
    // Has to come before setData, which overwrites the type and page id that tell which frames to
    // drop.
    removeCurrentPageResource();
    if (JN_ChapterPage* page = pageHolding(type, progress->getChapterId())) setData(type, page->getPageId());
}

void JN_LayerAbsolvedPage::onTurnleftClicked(engine::CCObject*, unsigned int)
{
    if (pageOf(m_nType, m_nPageId - 1)) setData(m_nType, m_nPageId - 1);
}

void JN_LayerAbsolvedPage::onTurnRightClicked(engine::CCObject*, unsigned int)
{
    // Tests that the page exists, not how far the player has come; that limit lies in the
    // visibility of btn_right, set in onResetWnd.
    if (pageOf(m_nType, m_nPageId + 1)) setData(m_nType, m_nPageId + 1);
}

// Swipes obey the arrows' visibility, so a swipe cannot reach a page whose arrow is hidden.
void JN_LayerAbsolvedPage::onFlipLeft()
{
    if (btn_left && btn_left->isVisible()) onTurnleftClicked(nullptr, 0);
}

void JN_LayerAbsolvedPage::onFlipRight()
{
    if (btn_right && btn_right->isVisible()) onTurnRightClicked(nullptr, 0);
}

void JN_LayerAbsolvedPage::removeCurrentPageResource()
{
    // The destructor comes through here too, possibly after the configuration is gone, so its
    // existence is tested before pageOf asks for the instance.
    if (!JN_AbsolvedConfigure::hasInstance()) return;
    if (JN_ChapterPage* page = pageOf(m_nType, m_nPageId)) page->removeResourceFromSpriteCache();
}

bool JN_LayerAbsolvedPage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target == this && name && std::strcmp(name, "tutorial") == 0) {
        // Kept here to follow the first entry, and offered to the base as an anchor.
        bindMember(name, "tutorial", node, tutorial);
        QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
        return true;
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // "node_chapter_node" shares the prefix of the numbered holders and must be kept out of this
    // branch, or it would be parsed as a holder and the chapter area would stay unbound.
    if (std::strncmp(name, "node_", 5) == 0 && std::strcmp(name, "node_chapter_node") != 0)
        return bindNumbered(name, "node_", node, m_pHolders);
    return bindMember(name, "sprite_bg", node, sprite_bg) || bindMember(name, "btn_left", node, btn_left) ||
           bindNumbered(name, "tab_", node, m_pTabs) ||
           bindMember(name, "btn_right", node, btn_right) ||
           bindMember(name, "node_chapter_node", node, node_chapter_node);
}

// Matches the selector names in the layout to the tab handlers; null means that this window has no
// handler of that name.
engine::CallFuncOSelector JN_LayerAbsolvedPage::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onNormalClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAbsolvedPage::onNormalClicked);
    if (std::strcmp(name, "onHardClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAbsolvedPage::onHardClicked);
    if (std::strcmp(name, "onGodClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAbsolvedPage::onGodClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerAbsolvedPage::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTurnleftClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerAbsolvedPage::onTurnleftClicked);
    if (std::strcmp(name, "onTurnRightClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerAbsolvedPage::onTurnRightClicked);
    return nullptr;
}
