// The line-up screens and an open tutorial step: which buttons complete the
// step and which leave it open; the suit effect on the equipment page; the
// lists growing with a taller screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CCBReader/CCBLiveNodes.h"
#include "LineUpFixture.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "features/team/JN_CommandFormation.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "features/growth/QD_NodeGerList.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "platform/linux/CCEGLView.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/team/QD_LayerGerEquipment.h"
#include "features/team/QD_LayerGerTeam.h"
#include "features/team/QD_LayerListEquipChange.h"
#include "features/team/QD_NodeGerAid.h"
#include "model/player/JN_SuitEquipmentMgr.h"

namespace {

using lineuptest::Bytes;

// Opens the line-up pages on a small set of generals and equipment, calls their handlers directly
// and checks what follows: whether a tutorial step is completed, how many nodes an equipment slot
// holds, how high the lists are and how long a wait lasts. The tests fill the stores first,
// through twoGenerals() or own() and lineUp(), and create the pages afterwards. In the tutorial
// tests openStep() has to come before the press, since the press is judged by the step's passed
// and open flags. The tutorial manager is a singleton, so a test that tries several presses
// destroys it between them.
class LineUpSteps : public lineuptest::LineUpTest {
protected:
    /// Level 12; generals 1 (type 10) and 2 (type 11) at positions 1 and 3;
    /// general 1 wears the sword 11 (slot 1) and the helm 12 (slot 3), both
    /// parts of suit 1.
    void twoGenerals()
    {
        role()->setLevel(12);
        // General 3 is owned but stands at no position, which leaves the general list one to bring
        // into the line-up.
        own({{1, 10, 0, 7, 150, 1500, 777}, {2, 11, 0, 8, 100, 1000, 200}, {3, 12, 0, 1}});
        // Each entry reads item, item type, wearing general, slot; an unworn item has 0 for the
        // last two, like {21, 1001, 0, 0} in later tests. The item numbers come again in the
        // lineUp() call, so the two lists have to agree.
        wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}});
        lineUp({{1, 1, {11, 12}}, {2, 3, {}}});
    }
    /// Step 3 (anchor tag 1200) is current and shown.
    static QD_TutorialManager* openStep()
    {
        QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
        tutorial->addTemplete(QD_TutorialTemplete::create(3, 1200));
        tutorial->setCurTypeID(3);
        tutorial->setIsOpen(true);
        return tutorial;
    }
    // Only EXPECT can be used here, because a fatal ASSERT needs a function that returns void. A
    // failed create is recorded and comes back as null.
    QD_LayerGerEquipment* openEquipment(unsigned long long uid)
    {
        QD_LayerGerEquipment* page = QD_LayerGerEquipment::create(uid);
        EXPECT_NE(nullptr, page);
        if (page) scene->addChild(page);
        return page;
    }
    // Follows the tags down: the strip in its host, holder i in the strip, the portrait in the
    // holder. The index starts at 0 and counts generals, not positions: with generals at positions
    // 1 and 3, slot 1 is general 2's portrait and slot 2 is already the add slot. The result is
    // null when the strip or the holder is missing or the portrait is of another type.
    static QD_NodeGerAid* stripSlot(QD_LayerGerEquipment* page, int i)
    {
        engine::CCNode* strip = page->getStripHost()->getChildByTag(QD_LayerGerEquipment::kStripTag);
        engine::CCNode* holder = strip ? strip->getChildByTag(i) : nullptr;
        return holder ? dynamic_cast<QD_NodeGerAid*>(holder->getChildByTag(QD_LayerGerEquipment::kPortraitTag))
                      : nullptr;
    }
    /// The line-up page held by a command page opened on it.
    QD_LayerGerTeam* openTeamPage()
    {
        QD_LayerGerCommand* command = QD_LayerGerCommand::create(QD_LayerGerCommand::kTeamPage);
        EXPECT_NE(nullptr, command);
        if (!command) return nullptr;
        scene->addChild(command);
        team()->setCurIndex(0);
        // The cast gives null when the command page holds some other sub layer, so the check also
        // proves that kTeamPage led to the line-up page.
        auto* page = dynamic_cast<QD_LayerGerTeam*>(command->getSubLayer());
        EXPECT_NE(nullptr, page);
        frames(0.3);  // the "open" timeline ends before a pushed list covers the page
        return page;
    }
};

// Each case gets its own tutorial and its own page or row. No frame runs between the handler and
// the checks, so a handler has to complete the step within the call itself.
TEST_F(LineUpSteps, ButtonsThatCompleteAnOpenStepAndButtonsThatLeaveItOpen)
{
    // The sample suit table would light the worn sword and helm; the steps
    // here do not depend on it.
    table("item/suit.xml", "suits", "<set id=\"1\" group=\"1001,1002\"/>\n");
    twoGenerals();
    // The press function creates its page as well as pressing on it, and it is called only after
    // openStep(), so the page is built with the step already open.
    struct Case {
        const char* name;
        bool completes;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"weapon 1", true, [&] { openEquipment(1)->openSlot(1); }},
        {"weapon 2", true, [&] { openEquipment(1)->openSlot(2); }},
        {"weapon 3", false, [&] { openEquipment(1)->openSlot(3); }},
        {"weapon 5", false, [&] { openEquipment(1)->openSlot(5); }},
        {"level up", true, [&] { openEquipment(1)->onLevelUpClick(nullptr, 0); }},
        {"quality up", false, [&] { openEquipment(1)->onQualityUpClick(nullptr, 0); }},
        {"change general", true, [&] { openEquipment(1)->onChangeClick(nullptr, 0); }},
        {"page turned", true, [&] { openEquipment(1)->moveToIndex(1); }},
        {"page kept", false, [&] { openEquipment(1)->moveToIndex(0); }},
        {"strip portrait", true, [&] { stripSlot(openEquipment(1), 1)->onIconClick(nullptr); }},
        {"strip add slot", true, [&] { stripSlot(openEquipment(1), 2)->onIconClick(nullptr); }},
        {"strip locked slot", true, [&] { stripSlot(openEquipment(1), 4)->onIconClick(nullptr); }},
        {"team: equipment", true, [&] { openTeamPage()->onEquipClicked2(nullptr); }},
        {"team: level", true, [&] { openTeamPage()->onLevelClicked(nullptr); }},
        {"team: general list", true, [&] { openTeamPage()->onGerClicked(nullptr); }},
        {"team: quality", false, [&] { openTeamPage()->onQualityClicked(nullptr); }},
        {"list row: stand up", true,
         [&] {
             QD_NodeGerUnit* row = QD_NodeGerUnit::create(3, false, false);
             scene->addChild(row);
             row->onChangeClick(nullptr);
         }},
        {"formation entrance", true,
         [&] {
             JN_CommandFormation formation;
             formation.onEntryClicked(nullptr);
         }},
    };
    for (const Case& c : cases) {
        QD_TutorialManager* tutorial = openStep();
        c.press();
        EXPECT_EQ(c.completes, tutorial->isPassed(3)) << c.name;
        // Completing a step also closes the tutorial, so the two flags are opposites: "weapon 1"
        // expects passed and not open, "weapon 3" not passed and still open.
        EXPECT_EQ(!c.completes, tutorial->getIsOpen()) << c.name;
        // The nodes go first, then a frame runs, and the manager goes last. A new manager per case
        // matters: the passed mark from "weapon 2" could otherwise still stand when "weapon 3"
        // expects step 3 not to be passed.
        scene->removeAllChildrenWithCleanup(true);
        frame();
        QD_TutorialManager::destroyInstance();
    }
    // A closed tutorial is never completed.
    QD_TutorialManager* tutorial = openStep();
    // The same press completed the step in the first case; here step 3 is still current and only
    // the open flag differs.
    tutorial->setIsOpen(false);
    openEquipment(1)->openSlot(1);
    EXPECT_FALSE(tutorial->isPassed(3));
}

TEST_F(LineUpSteps, TheChangeReplyCompletesAnOpenStep)
{
    connect();
    twoGenerals();
    // The spare sword 21 has the worn sword's type 1001 but no general, so there is an item to
    // offer in place of 11.
    wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}, {21, 1001, 0, 0}});
    QD_LayerWindow* host = QD_LayerWindow::create();
    scene->addChild(host);
    QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, 11, 1);
    ASSERT_NE(nullptr, list);
    host->pushLayer(list, true);
    QD_TutorialManager* tutorial = openStep();
    // The cell is dereferenced right below, so the table is filled by hand instead of waiting for
    // a frame.
    list->getTable()->reloadData();
    auto* cell = dynamic_cast<QD_NodeItemUnit*>(list->getTable()->cellAtIndex(0)->getChildByTag(1));
    ASSERT_NE(nullptr, cell);
    cell->onChangeClicked(nullptr);  // opens the connection
    ASSERT_EQ(1u, receivedFrames(1).size());
    EXPECT_TRUE(tutorial->getIsOpen()) << "sending the change completes nothing";
    // The reply takes the list off its host, which may drop the last reference; this one keeps the
    // pointer valid while the wait below still asks for its parent.
    list->retain();
    ASSERT_TRUE(server.push(10612, Bytes().u8(1).data));
    ASSERT_TRUE(pumpUntil([&] { return list->getParent() == nullptr; }));
    EXPECT_TRUE(tutorial->isPassed(3));
    EXPECT_FALSE(tutorial->getIsOpen());
    list->release();
}

TEST_F(LineUpSteps, SuitEffectJoinsTheItemsOfAnActiveSuit)
{
    twoGenerals();
    struct Case {
        int needed;
        unsigned int children;  // per worn slot: the icon, plus the effect when active
    };
    // General 1 wears exactly two parts of the suit. A first step at 2 is reached and gives icon
    // plus effect; a step at 3 is not (2 < 3) and leaves the icon alone.
    for (const Case& c : {Case{2, 2u}, Case{3, 1u}}) {
        // Suit 1 (the sword and the helm) with its first step at c.needed parts.
        table("item/suit.xml", "suits",
              "<set id=\"1\" group=\"1001,1002\"><activate needAmount=\"" + std::to_string(c.needed) +
                  "\"/></set>\n");
        // The suit manager is a singleton and could still hold the table of the pass before; a new
        // one makes the second pass count against 3 instead of 2.
        JN_SuitEquipmentMgr::destroyInstance();
        QD_LayerGerEquipment* page = openEquipment(1);
        ASSERT_NE(nullptr, page);
        // Holders count from 0: 0 is slot 1 with the sword, 2 is slot 3 with the helm.
        for (int k : {0, 2}) {
            engine::CCNode* holder = page->getItemHolder(k);
            // Fatal on purpose, since the lines below read the children by index.
            ASSERT_EQ(c.children, holder->getChildrenCount()) << "slot " << k + 1 << " needing " << c.needed;
            EXPECT_NE(nullptr, dynamic_cast<QD_NodeItem*>(holder->getChildren()->objectAtIndex(0)));
            if (c.children == 2) {
                auto* effect = static_cast<engine::CCNode*>(holder->getChildren()->objectAtIndex(1));
                EXPECT_EQ(nullptr, dynamic_cast<QD_NodeItem*>(effect)) << "the second child is the effect";
                EXPECT_NE(nullptr, engine::extension::CCBLiveNodes::find(effect)) << "a glow that never rests";
            }
        }
        for (int k : {1, 3, 4, 5}) EXPECT_EQ(0u, page->getItemHolder(k)->getChildrenCount()) << k;
        page->removeFromParentAndCleanup(true);
    }
    // General 2 wears nothing: no effect anywhere.
    QD_LayerGerEquipment* second = openEquipment(2);
    ASSERT_NE(nullptr, second);
    // An effect would be the second child, as in the passes above, so at most one child per holder
    // means there is none.
    for (int k = 0; k < 6; ++k) EXPECT_LE(second->getItemHolder(k)->getChildrenCount(), 1u) << k;
}

TEST_F(LineUpSteps, ListsGrowWithATallerScreen)
{
    twoGenerals();
    wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}, {21, 1001, 0, 0}});
    // The view is shared, so its size and policy are kept here and put back once the tall lists
    // are measured.
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    const engine::CCSize design = view->getDesignResolutionSize();
    const engine::ResolutionPolicy policy = view->getResolutionPolicy();
    struct Heights {
        float worn, empty, generals;
    };
    // Makes new lists on each call, so that they are created under the screen size then in force.
    // The first starts from the worn sword 11, the second from 0, as general 1 wears nothing in
    // slot 4.
    auto measure = [&] {
        Heights h{};
        QD_LayerListEquipChange* worn = QD_LayerListEquipChange::create(4, 1, 11, 1);
        QD_LayerListEquipChange* empty = QD_LayerListEquipChange::create(7, 4, 0, 1);
        QD_NodeGerList* generals = QD_NodeGerList::create(7, 1, 0);
        EXPECT_TRUE(worn && empty && generals);
        if (!worn || !empty || !generals) return h;
        h.worn = worn->getArea()->getContentSize().height;
        h.empty = empty->getArea()->getContentSize().height;
        h.generals = generals->getScrollSize()->getContentSize().height;
        EXPECT_FLOAT_EQ(h.worn, worn->getTable()->getViewSize().height) << "the table fills its area";
        return h;
    };
    // The growth expected below rests on this starting height: 1136 - 960 = 176.
    ASSERT_EQ(960, director()->getWinSize().height);
    const Heights base = measure();
    EXPECT_FLOAT_EQ(630, base.empty);
    view->setDesignResolutionSize(640, 1136, engine::kResolutionFit);
    ASSERT_EQ(1136, director()->getWinSize().height);
    const Heights tall = measure();
    view->setDesignResolutionSize(design.width, design.height, policy);
    ASSERT_EQ(960, director()->getWinSize().height);
    EXPECT_FLOAT_EQ(base.worn + 176, tall.worn);
    // The whole extra height goes to the list: this one grows from 630 to 806.
    EXPECT_FLOAT_EQ(base.empty + 176, tall.empty);
    EXPECT_FLOAT_EQ(base.generals + 176, tall.generals);
}

// The server never answers here, so only time can end the wait.
TEST_F(LineUpSteps, WaitingIndicatorsLastFifteenSeconds)
{
    connect();
    role()->setLevel(12);
    own({{1, 10, 0, 7}, {2, 11, 0, 8}, {3, 12, 0, 9}});
    lineUp({{1, 1, {}}, {2, 2, {}}});
    // The pop-up service's timed box takes the wait's text but shows none.
    auto waiting = [&] { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; };
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"a drag onto another position",
         [&] {
             QD_LayerGerTeam* page = QD_LayerGerTeam::create(1);
             ASSERT_NE(nullptr, page);
             scene->addChild(page);
             frame();
             // From position 1's centre to position 2's (GL points of the sample layout).
             touchBegin(0, 125, 625);
             // The drag passes a halfway point: 125, 225, 325, as the positions are 200 apart.
             touchMove(0, 225, 625);
             touchMove(0, 325, 625);
             touchEnd(0, 325, 625);
         }},
        {"a stand-up from the general list",
         [&] {
             QD_LayerWindow* host = QD_LayerWindow::create();
             scene->addChild(host);
             QD_NodeGerList* list = QD_NodeGerList::create(1, 2, 0);
             ASSERT_NE(nullptr, list);
             host->pushLayer(list, true);
             list->cs_ger_standup(3);
         }},
    };
    // The server's frames add up over the cases: one after the drag, two after the stand-up.
    size_t sent = 0;
    for (const Case& c : cases) {
        c.start();
        ++sent;
        EXPECT_EQ(sent, receivedFrames(sent).size()) << c.name;
        EXPECT_TRUE(waiting()) << c.name;
        // Quarter-second frames: the wait is about time, not about drawing.
        frames(14.5, 0.25);
        EXPECT_TRUE(waiting()) << c.name << ": still waiting after 14.5 s";
        // 58 frames of 0.25 s have passed; four more make 15.5 s, so the limit of 15 lies between
        // the two checks.
        frames(1.0, 0.25);
        EXPECT_FALSE(waiting()) << c.name << ": gone after 15 s";
        scene->removeAllChildrenWithCleanup(true);
        frame();
    }
}

}  // namespace
