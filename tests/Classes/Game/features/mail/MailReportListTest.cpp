/*
 * Checks the fight report list: how many rows it shows, where it is scrolled after each reply, and
 * how two reports and the next-page row look on screen. Replies go to the model first and then to
 * the list, which shows what the model holds, and frames are run before anything is read back. The
 * row count includes the next-page row, so an empty table still has one cell. The screenshot test
 * compares the drawn frame with one painted from the layout's rectangles, after both have had
 * their texts and edges masked.
 */
#include "features/mail/QD_MailList.h"

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "MailFixture.h"
#include "MailPalette.h"
#include "features/mail/QD_MailReportSubItem.h"
#include "features/mail/QD_MailSelectMore.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using mailtest::Bytes;
using mailtest::deliver;
using mailtest::Report;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class ReportList : public mailtest::MailTest {
protected:
    // Callers must check for null: the failed expectation is recorded here but does not stop the
    // test. The table is chosen before the list joins the scene, so its first refresh already
    // works on the right one.
    QD_MailList* open(int table)
    {
        QD_MailList* list = QD_MailList::create();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        list->setCurrentTable(table);
        scene->addChild(list);
        frame();
        frame();
        return list;
    }
    void both(QD_MailList* list, uint16_t id, const Bytes& body)
    {
        // The model has to take the reply before the list does, or the list would refresh from the
        // old rows.
        deliver(mail(), id, body);
        deliver(list, id, body);
        frame();
        frame();
    }
    static std::vector<Report> reports(int n, uint64_t firstUid)
    {
        std::vector<Report> out;
        for (int i = 0; i < n; ++i) {
            Report r;
            // Uids fall from firstUid and the flags alternate, starting with 0xD0: reports(2, 20)
            // gives uid 20 with 0xD0 and uid 19 with 0x90. n must not exceed firstUid + 1, or the
            // unsigned uid would wrap around.
            r.uid = firstUid - i;
            r.flags = i % 2 ? 0x90 : 0xD0;
            r.name = "Rook";
            r.value = 12;
            r.time = kNow - 600;
            out.push_back(r);
        }
        return out;
    }
    static Bytes page(uint8_t table, const std::vector<Report>& list)
    {
        // A page is the table, a 16-bit count, the reports themselves and a closing 16-bit zero.
        // An empty list still gives a valid body with count 0.
        Bytes body;
        body.u8(table).u16(list.size());
        for (const Report& r : list) r.write(body);
        body.u16(0);
        return body;
    }
};

TEST_F(ReportList, AnEmptyTableShowsOnlyTheNextPageRowWithItsButtonHidden)
{
    QD_MailList* list = open(4);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), 1u);
    ASSERT_NE(list->getMoreRow(), nullptr);
    EXPECT_EQ(list->getMoreRow()->getCurrentTable(), 4);
    frame();
    EXPECT_FALSE(list->getMoreRow()->getMoreButton()->isVisible());
    both(list, 11502, histList(4, 1, reports(2, 20), 0));
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), 3u) << "two reports and the next-page row";
    frame();
    EXPECT_TRUE(list->getMoreRow()->getMoreButton()->isVisible());
}

TEST_F(ReportList, RepliesReloadAtTheTopAndAnEmptyPageToastsAndKeepsThePlace)
{
    QD_MailList* list = open(5);
    ASSERT_NE(list, nullptr);
    both(list, 11502, histList(5, 1, reports(8, 100), 0));
    engine::extension::CCTableView* table = list->getTableView();
    // In this table view the lowest container offset shows the first row, and raising the offset
    // scrolls towards the last.
    const float top = table->minContainerOffset().y;
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "the top after 11502";
    // The list is moved away from the top first; otherwise a reload to the top and a kept place
    // would look the same.
    table->setContentOffset(engine::CCPoint(0, top + 200), false);
    both(list, 11511, page(5, {}));
    EXPECT_EQ(toastText(), "没有更多内容了");
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top + 200) << "the place kept";
    // The earlier toast is cleared so that the empty text expected at the end speaks for the
    // second page alone.
    clearPopups();
    both(list, 11511, page(5, reports(2, 50)));
    // Eight reports from 11502, two from the page and the next-page row make eleven.
    EXPECT_EQ(list->numberOfCellsInTableView(table), 11u);
    // The lowest offset is read again because two more rows made the content taller; the old value
    // of top no longer marks the first row.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y) << "the top again";
    EXPECT_EQ(toastText(), "");
}

TEST_F(ReportList, SetScrollSizeBeforeTheTableExistsChangesNothingAndAfterItSizesTheViewAtTheTop)
{
    // Built with new and never initialised, so there is no table view to size. The test owns this
    // reference and gives it back with release().
    QD_MailList* early = new QD_MailList();
    early->setScrollSize(engine::CCSize(100, 100));  // no table view yet
    EXPECT_EQ(early->getTableView(), nullptr);
    early->release();
    QD_MailList* list = open(4);
    ASSERT_NE(list, nullptr);
    both(list, 11502, histList(4, 1, reports(6, 30), 0));
    list->setScrollSize(engine::CCSize(580, 300));
    EXPECT_FLOAT_EQ(list->getTableView()->getViewSize().height, 300);
    EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, list->getTableView()->minContainerOffset().y);
}

TEST_F(ReportList, ScreenshotOfTwoReportsAndTheNextPageRow)
{
    // The reports are in the model before the list is opened, so this picture also depends on the
    // list filling itself without a reply of its own.
    deliver(mail(), 11502, histList(4, 1, reports(2, 20), 0));
    QD_MailList* list = open(4);
    ASSERT_NE(list, nullptr);
    frames(0.5);
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // The list (gui_main_pvprc_1): "layout" (30, 160, 580 x 480), rows
    // filled from its top: reports (576 x 104 inside 580 x 110) centred at
    // (320, 585) and (320, 475), the next-page row (576 x 74 inside 580 x
    // 110) at (320, 365) with its button (200 x 56). The reports' buttons
    // (84 x 46) stand at (+150 | +240, -24), clear of the row's bottom
    // border: replay and strike back for the first (0xD0), replay alone for
    // the second (0x90).
    using namespace mailtest::palette;
    const Rgba8 background = kBackground, rowFill = kRow, moreFill = kMore, blue = kBlue, orange = kOrange;
    const Rgba8 mask = kMask;
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    // Painted from back to front: the row's ground first, then its buttons over it. Their centre
    // lies 24 below the row's, 585 - 24 = 561.
    paint(expected, Box{320, 585, 576, 104}, 0, rowFill);
    paint(expected, Box{470, 561, 84, 46}, 0, blue);
    paint(expected, Box{560, 561, 84, 46}, 0, orange);
    paint(expected, Box{320, 475, 576, 104}, 0, rowFill);
    paint(expected, Box{470, 451, 84, 46}, 0, blue);
    paint(expected, Box{320, 365, 576, 74}, 0, moreFill);
    paint(expected, Box{320, 365, 200, 56}, 0, blue);
    // The same rectangles are painted over in both frames, so whatever lies under them cannot make
    // the comparison fail.
    auto maskBoth = [&](testsupport::Frame& frame) {
        for (int y : {585, 475}) {
            maskEdges(frame, Box{320, y, 576, 104}, 12, mask);
            paint(frame, Box{222, y + 10, 380, 84}, 0, mask);  // the report's text
            paint(frame, Box{560, y + 35, 80, 26}, 0, mask);   // its age
            for (int x : {470, 560}) {
                maskEdges(frame, Box{x, y - 24, 84, 46}, 8, mask);
                paint(frame, Box{x, y - 24, 50, 28}, 0, mask);
            }
        }
        maskEdges(frame, Box{320, 365, 576, 74}, 12, mask);
        maskEdges(frame, Box{320, 365, 200, 56}, 10, mask);
        paint(frame, Box{320, 365, 70, 34}, 0, mask);  // "更多"
    };
    // Ink is looked for before masking, since the mask paints over these very texts.
    EXPECT_TRUE(hasInk(shot, Box{150, 610, 200, 30}, rowFill)) << "the first report's text";
    EXPECT_TRUE(hasInk(shot, Box{320, 365, 50, 28}, blue)) << "the next-page button's title";
    maskBoth(shot);
    maskBoth(expected);
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
}

}  // namespace
