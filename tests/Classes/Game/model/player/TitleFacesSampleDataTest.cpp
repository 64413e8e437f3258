// The sample title table and the portrait sheets agree: every window that
// shows a player by title (tournament brackets, bets, rankings, the role
// header) loads only the face sheet "pic_2.plist", so each title's face of
// either sex must be a frame of that sheet, not of a sheet some other
// window may or may not have loaded first.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "cocoa/CCDictionary.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"

namespace {

using TitleFacesSampleData = gametest::GameWindowTest;

TEST_F(TitleFacesSampleData, EveryTitlesFacesAreFramesOfTheFaceSheet)
{
    const std::string sheet = engine::CCFileUtils::sharedFileUtils()->fullPathForFilename("pic_2.plist");
    engine::CCDictionary* plist = engine::CCDictionary::createWithContentsOfFile(sheet.c_str());
    ASSERT_NE(nullptr, plist) << sheet;
    auto* frames = dynamic_cast<engine::CCDictionary*>(plist->objectForKey("frames"));
    ASSERT_NE(nullptr, frames);

    QD_TitleManager* titles = QD_TitleManager::getInstance();
    ASSERT_GT(titles->count(), 0u);
    std::size_t seen = 0;
    for (int id = 0; id < 256; ++id) {
        const QD_TitleTemplete* title = titles->getTitleByID(static_cast<uint8_t>(id));
        if (!title) continue;
        ++seen;
        EXPECT_NE(nullptr, frames->objectForKey(title->getMFaceFrame())) << "title " << id << " male face";
        EXPECT_NE(nullptr, frames->objectForKey(title->getFFaceFrame())) << "title " << id << " female face";
    }
    EXPECT_EQ(titles->count(), seen);
}

}  // namespace
