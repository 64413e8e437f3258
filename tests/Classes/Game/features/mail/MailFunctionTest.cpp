// The mail function (107): the system-mail templates, the system rows with
// the mail's parameters kept as text, the window's two row kinds and its
// take, and the entrance's unread badge.

#include <gtest/gtest.h>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "MailFixture.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/mail/JN_LayerMailView.h"
#include "features/mail/JN_LayerSystemMailDetail.h"
#include "features/mail/JN_NodeMailSystem.h"
#include "features/mail/QD_MailSubItem.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/social/JN_SystemDataManager.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Letter;

/// One string parameter as a mail carries it.
void textParam(Letter& letter, const std::string& text)
{
    // The layout is a tag byte, the length as two bytes with the high one first, then the raw
    // UTF-8 bytes. "Wren" becomes 246, 0, 4 and its four letters. The length counts bytes, not
    // characters, and a text above 65535 bytes would lose its upper bits here.
    letter.params.push_back(246);
    letter.params.push_back(static_cast<uint8_t>(text.size() >> 8));
    letter.params.push_back(static_cast<uint8_t>(text.size()));
    letter.params.insert(letter.params.end(), text.begin(), text.end());
    // params is one flat byte run, so the count has to grow with each appended parameter; the
    // bytes alone do not tell how many there are.
    ++letter.paramCount;
}

/// One 32-bit number parameter.
void numberParam(Letter& letter, uint32_t value)
{
    // The value follows its tag byte with the highest byte first, so 42 is written as 243, 0, 0,
    // 0, 42.
    letter.params.insert(letter.params.end(), {243, static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                               static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    ++letter.paramCount;
}

// Gives each test a fresh template table with the awkward rows the tests rely on, and a short way
// to put one letter into the model and get the model's own cell back.
class MailFunction : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        // The rows cover a title with two placeholders, a second row with the same id 3, an id
        // that is not a number, and a title whose second brace is never closed.
        templates("<content tid=\"3\" title=\"{prop ff80e0ff-24}@(0)@{prop fffff00f-24}问候 @(1)@\" content=\"c\"/>"
                  "<content tid=\"3\" title=\"second\" content=\"d\"/>"
                  "<content tid=\"x9\" title=\"not a number\" content=\"e\"/>"
                  "<content tid=\"5\" title=\"{prop fffff00f-24}open {brace\" content=\"f\"/>");
    }
    void TearDown() override
    {
        MailTest::TearDown();
        // The template manager is a singleton, so without this the rows of one test would still be
        // loaded in the next.
        JN_SystemDataManager::destroyInstance();
    }
    void templates(const std::string& rows)
    {
        // The loaded instance is dropped so that the next getInstance() starts from the rows
        // written below, not from those already in memory.
        JN_SystemDataManager::destroyInstance();
        table("email_system.xml", "email", rows);
    }
    const sMailCell* store(const Letter& letter, uint8_t table = 1)
    {
        // The letter goes in through the model's reply handler, as a list of one for the given
        // table. The returned cell belongs to the model, and is null if the model did not take the
        // letter.
        deliver(mail(), 11402, mailInfo(table, 1, {letter}, {}));
        return mail()->queryMail(letter.uid);
    }
};

TEST_F(MailFunction, TheFirstTemplateOfAnIdServesAndANonNumericIdCountsAsZero)
{
    JN_SystemDataManager* templates = JN_SystemDataManager::getInstance();
    ASSERT_NE(templates->queryMailDataByMailTid(3), nullptr);
    // Two rows carry id 3, with contents "c" and "d"; the earlier one wins.
    EXPECT_EQ(templates->queryMailDataByMailTid(3)->getContent(), "c");
    ASSERT_NE(templates->queryMailDataByMailTid(0), nullptr);
    EXPECT_EQ(templates->queryMailDataByMailTid(0)->getTitle(), "not a number");
    EXPECT_EQ(templates->queryMailDataByMailTid(7), nullptr);
}

TEST_F(MailFunction, WithoutItsFileTheTableIsEmptyAndRowsTakeTheFixedTitles)
{
    // SetUp has already written a good table, so the file is broken first and the instance dropped
    // after it; a manager loaded earlier would still answer for id 3.
    brokenTable("email_system.xml");
    JN_SystemDataManager::destroyInstance();
    EXPECT_EQ(JN_SystemDataManager::getInstance()->queryMailDataByMailTid(3), nullptr);
    Letter reward, notice;
    reward.uid = 1;
    reward.type = 2;
    reward.templ = 3;
    notice.uid = 2;
    notice.type = 6;
    notice.templ = 3;
    // Both letters name template 3, which can no longer be found, so the title falls back on the
    // letter's type: 2 gives the reward title, 6 the information title.
    EXPECT_EQ(JN_NodeMailSystem::titleText(*store(reward)), "<prop fffff00f-26>系统奖励");
    EXPECT_EQ(JN_NodeMailSystem::titleText(*store(notice)), "<prop fffff00f-26>系统信息");
}

TEST_F(MailFunction, APlayersNameInAParameterStaysTextWhileTheTemplatesBracesBecomeMarkup)
{
    // In a parameter an opening "<" or "{" is shown as its full-width twin, so it cannot start
    // markup, while closing brackets stay as they are. A parameter that looks like a placeholder
    // is not expanded a second time.
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"Wren", "Wren"},
        {"<prop ff0000-99>Boss", "＜prop ff0000-99>Boss"},
        {"{prop ff0000-99}x}", "｛prop ff0000-99}x}"},
        {"@(0)@", "@(0)@"},
    };
    for (const Case& c : cases) {
        Letter letter;
        letter.templ = 3;
        textParam(letter, c.name);
        numberParam(letter, 42);
        const sMailCell* cell = store(letter);
        ASSERT_NE(cell, nullptr);
        // The template's "{prop ...}" becomes "<prop ...>", @(0)@ takes the name and @(1)@ the
        // number, so the colours come from the template and the name adds none.
        EXPECT_EQ(JN_NodeMailSystem::titleText(*cell), "<prop ff80e0ff-24>" + c.shown + "<prop fffff00f-24>问候 42")
            << c.name;
    }
    // A brace the template leaves open is still only a bracket.
    Letter open;
    open.templ = 5;
    numberParam(open, 1);
    // The first brace pair turns into markup and the lone "{" into "<" without a closing partner.
    // The parameter has no placeholder in this title and leaves no trace.
    EXPECT_EQ(JN_NodeMailSystem::titleText(*store(open)), "<prop fffff00f-24>open <brace");
}

TEST_F(MailFunction, ASystemRowShowsTheSenderTheDateAndItsTitleOnlyForAMailTheModelHolds)
{
    // No mail with uid 99 was delivered, so create() answers null instead of building an empty
    // row.
    EXPECT_EQ(JN_NodeMailSystem::create(99), nullptr);
    Letter letter;
    letter.uid = 7;
    letter.templ = 3;
    letter.time = kNow - 86400;
    textParam(letter, "Wren");
    store(letter);
    JN_NodeMailSystem* row = JN_NodeMailSystem::create(7);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->labelMember("m_pSourceText")->getString(), "系统");
    EXPECT_EQ(row->labelMember("m_pTimeText")->getString(), NSGameHelper::getDataTimeByUnixStamp(letter.time));
    // Just one parameter was sent, so @(1)@ is replaced by nothing and the title ends with the
    // blank before it.
    EXPECT_EQ(row->getTitleText(), "<prop ff80e0ff-24>Wren<prop fffff00f-24>问候 ");
    ASSERT_NE(row->member("m_pMailTitle")->getChildren(), nullptr);
    EXPECT_EQ(row->member("m_pMailTitle")->getChildren()->count(), 1u) << "one rich box";
    EXPECT_GT(JN_NodeMailSystem::getNodeSize().height, 0);
}

TEST_F(MailFunction, TheSystemTabHoldsSystemRowsThePersonalTabLetterCellsAndATakeOnlyRefreshes)
{
    Letter system, personal;
    system.uid = 1;
    system.templ = 3;
    personal.uid = 2;
    personal.type = 1;
    personal.sender = 9;
    personal.name = "Wren";
    store(system, 1);
    store(personal, 2);
    JN_LayerMailView* view = JN_LayerMailView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    frame();
    frame();
    // The window asks the row class for its height, so the system tab's cells and rows stay the
    // same size.
    EXPECT_FLOAT_EQ(view->cellSizeForTable(view->getTableView()).height, JN_NodeMailSystem::getNodeSize().height);
    engine::extension::CCTableViewCell* cell = view->tableCellAtIndex(view->getTableView(), 0);
    ASSERT_NE(cell->getChildren(), nullptr);
    EXPECT_NE(dynamic_cast<JN_NodeMailSystem*>(cell->getChildren()->objectAtIndex(0)), nullptr);

    view->OnSelectPreson(nullptr);
    frame();
    cell = view->tableCellAtIndex(view->getTableView(), 0);
    ASSERT_NE(cell->getChildren(), nullptr);
    EXPECT_NE(dynamic_cast<QD_MailSubItem*>(cell->getChildren()->objectAtIndex(0)), nullptr);

    view->OnSelectUnion(nullptr);
    frame();
    cell = view->tableCellAtIndex(view->getTableView(), 0);
    EXPECT_TRUE(!cell->getChildren() || cell->getChildren()->count() == 0) << "other tables get empty cells";

    // The reply reaches the window alone, with the success result 1. The window marks itself for a
    // refresh, and the loop below checks that no reward pop-up was added.
    deliver(view, 11407, Bytes().u8(1));
    EXPECT_TRUE(view->isDirty());
    for (unsigned int i = 0; i < view->getChildrenCount(); ++i)
        EXPECT_EQ(dynamic_cast<QD_LayerRewardMore*>(view->getChildren()->objectAtIndex(i)), nullptr);
}

TEST_F(MailFunction, ADoubleClickOnViewOpensOneLetterAndAfterItClosesViewOpensItAgain)
{
    Letter system;
    system.uid = 1;
    system.templ = 3;
    store(system, 1);
    JN_LayerMailView* view = JN_LayerMailView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    frame();
    // The row of the first letter as the table shows it now (the table
    // rebuilds its rows as the window refreshes).
    const auto row = [view]() -> JN_NodeMailSystem* {
        // The row is looked up anew at each call, because a pointer kept across a refresh could
        // name a row the table has since replaced.
        engine::extension::CCTableViewCell* cell = view->getTableView()->cellAtIndex(0);
        if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<JN_NodeMailSystem*>(cell->getChildren()->objectAtIndex(0));
    };
    ASSERT_NE(row(), nullptr);
    const auto openLetters = [view] {
        int count = 0;
        for (unsigned int i = 0; i < view->getChildrenCount(); ++i)
            count += dynamic_cast<JN_LayerSystemMailDetail*>(view->getChildren()->objectAtIndex(i)) != nullptr;
        return count;
    };
    // Both clicks go to the same row with no frame between them, as a quick double tap would, so
    // the second arrives before any refresh.
    JN_NodeMailSystem* pressed = row();
    pressed->onViewEmailClicked(nullptr, 0);
    pressed->onViewEmailClicked(nullptr, 0);
    frame();
    EXPECT_EQ(openLetters(), 1) << "one window for a double click";
    auto* detail = dynamic_cast<JN_LayerSystemMailDetail*>(view->getSubLayer());
    ASSERT_NE(detail, nullptr);
    detail->onCloseClick(nullptr);
    frame();
    EXPECT_EQ(openLetters(), 0);
    ASSERT_NE(row(), nullptr);
    // The click goes to the row as it stands after closing, not to the earlier pointer, and must
    // not be blocked by the first opening.
    row()->onViewEmailClicked(nullptr, 0);
    frame();
    EXPECT_EQ(openLetters(), 1) << "closed, the letter opens again";
}

}  // namespace
