/*
 * Draws a chapter's button by comparing the chapter's id with the id the role's progress has
 * reached. setDataSource has to come before init, which fails without an interface; the layout
 * load then binds the nodes, and onResetWnd sets icon, stars, glow, name and tap state from the
 * data. A tap goes back to the same interface, which decides what to open.
 */
#include "features/campaign/JN_NodeChapterEntry.h"

#include <cstring>

#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

// Only the nodes bound from the layout are released here; m_pInterface belongs to the base's hold
// on the data source.
JN_NodeChapterEntry::~JN_NodeChapterEntry()
{
    releaseMember(MenuIcon);
    releaseMember(ttf_chaptername);
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(effect_activate_1);
    releaseMember(effect_activate_2);
}

bool JN_NodeChapterEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // The cast also gives null for a null source, and a rejected source leaves the earlier one in
    // place.
    auto* chapter = dynamic_cast<JN_ChapterInterface*>(source);
    if (!chapter) return false;
    m_pInterface = chapter;
    holdDataSource(source);
    return true;
}

bool JN_NodeChapterEntry::init()
{
    if (!QD_LayerWindow::init() || !m_pInterface) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Stops the particles up front, because onResetWnd returns early when the interface has no
    // chapter data and would leave them as the layout started them.
    activate(false);
    onResetWnd();
    return true;
}

void JN_NodeChapterEntry::onResetWnd()
{
    JN_ChapterData* chapter = m_pInterface ? m_pInterface->getChapterData() : nullptr;
    if (!chapter) return;
    JN_ChapterProgress* progress = m_pInterface->getChapterProgress();
    // No progress counts as 0, so chapters with a positive id are closed. With 5 reached, chapter
    // 6 is closed with no stars, chapter 5 has one star and the glow, and chapter 4 has two stars
    // and no glow.
    const int reached = progress ? progress->getChapterId() : 0;
    const int id = chapter->getChapterId();
    if (reached < id) {
        setChapterIcon(chapter->getDisableIcon().c_str());
        setStar(0);
        activate(false);
    } else {
        setChapterIcon(chapter->getActovateIcon().c_str());
        auto* campaign = JN_FunctionManager::hasInstance()
                             ? JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbsolvedInterface>(
                                   JN_AbsolvedInterface::kType)
                             : nullptr;
        // A perfect chapter gets three stars even if it is the current one. Without the campaign
        // interface the stars rest on progress alone, so at most two show.
        if (campaign && campaign->isDungeonPerfect(static_cast<uint16_t>(id)))
            setStar(3);
        else
            setStar(reached > id ? 2 : 1);
        activate(reached == id);
    }
    if (ttf_chaptername) ttf_chaptername->setString(chapter->getName().c_str());
    // A chapter not reached yet shows its closed icon and takes no tap.
    if (MenuIcon) MenuIcon->setEnabled(reached >= id);
}

void JN_NodeChapterEntry::setChapterIcon(const char* frameName)
{
    if (!MenuIcon || !frameName) return;
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    // A frame missing from the cache leaves the previous icon standing. Otherwise all three states
    // share the frame, so pressing or disabling the button doesn't change its picture.
    if (!frame) return;
    MenuIcon->setNormalSpriteFrame(frame);
    MenuIcon->setSelectedSpriteFrame(frame);
    MenuIcon->setDisabledSpriteFrame(frame);
}

void JN_NodeChapterEntry::setStar(int n)
{
    for (int i = 0; i < 3; ++i)
        if (m_pStars[i]) m_pStars[i]->setVisible(i < n);
}

void JN_NodeChapterEntry::activate(bool on)
{
    // The flag is stored even if the layout supplied neither effect.
    m_bActive = on;
    for (engine::CCParticleSystemQuad* effect : {effect_activate_1, effect_activate_2}) {
        if (!effect) continue;
        if (on)
            NSGameHelper::BeginAllParticle(effect);
        else
            NSGameHelper::stopAllParticle(effect);
    }
}

void JN_NodeChapterEntry::onChapterClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // The page window (and this entry with it) may be replaced inside the call.
    if (m_pInterface) m_pInterface->onEntryClicked(this);
}

bool JN_NodeChapterEntry::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base gets the first chance at a name; after that the first binding that matches ends the
    // chain, and an unknown name returns false.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "MenuIcon", node, MenuIcon) || bindMember(name, "ttf_chaptername", node, ttf_chaptername) ||
           bindNumbered(name, "sp_star", node, m_pStars) ||
           bindMember(name, "effect_activate_1", node, effect_activate_1) ||
           bindMember(name, "effect_activate_2", node, effect_activate_2);
}

engine::CallFuncOSelector JN_NodeChapterEntry::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChapterClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeChapterEntry::onChapterClicked);
    return nullptr;
}
