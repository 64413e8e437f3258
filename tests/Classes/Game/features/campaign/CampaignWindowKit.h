#pragma once

// What the campaign window tests share: the real main scene running with the
// feature registry, a socket client connected to a fake game server, the
// campaign's replies fed straight into their handlers, a battle launcher that
// keeps the decoded fight instead of playing it, and readers of the pop-ups
// the windows leave on the scene or in the modal queue.

#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterPage.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "features/campaign/JN_LayerChapterWnd.h"
#include "features/campaign/JN_LayerStoryPlayer.h"
#include "model/campaign/JN_SynopsisConfig.h"
#include "model/campaign/QD_DungeonData.h"
#include "features/campaign/QD_NodeDungeonUnit.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "model/base/QD_Message.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "support/GameTestSeams.h"

namespace campaignwindowtest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// One dungeon record of a battle info: id, attempts left, best score.
struct Record {
    uint16_t dungeon;
    uint16_t rest;
    uint8_t best;
};

/// The 10207 body of the sample record with the given score; `won` false
/// makes the fight a loss (fight result 0).
inline ByteVector fightBody(uint8_t score, bool won = true)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/worked_10207.hex");
    std::string line;
    ByteVector bytes;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    // Drop the frame head (length, flag, id).
    ByteVector body(bytes.begin() + 5, bytes.end());
    // From the end: score, general list, item list, reserved, experience
    // entries, presence with coin and experience, then the fight result.
    body.back() = score;
    body[body.size() - 40] = won ? 1 : 0;
    return body;
}

class CampaignWindowTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        QD_NetStructFight::setBattleLauncher(
            [this](sc_fight* fight, p_reward* reward, unsigned short, const char* background, bool) {
                launched.emplace_back(fight, reward);
                lastBackground = background ? background : "";
                return true;
            });
        main = runMainScene();
        ASSERT_NE(main, nullptr);
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setLevel(5);
        role->setEnergy(30);
        engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("PreLevel", 5);
    }
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        for (auto& [fight, reward] : launched) {
            freeFightRecord(fight);
            freeRewardRecord(reward);
        }
        launched.clear();
        installGameTestSeams();  // the game's own battle launcher again
        JN_SynopsisConfig::destroyInstance();
        MainSceneTest::TearDown();
    }

    JN_AbsolvedInterface* campaign()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbsolvedInterface>(JN_AbsolvedInterface::kType);
    }
    /// Reply 10202 (newer layout) with one progress record per (type,
    /// dungeon, chapter) and the perfect chapter ids.
    void progress(const std::vector<std::tuple<uint8_t, uint16_t, uint16_t>>& records,
                  const std::vector<uint16_t>& perfect = {})
    {
        Body body;
        body.u16(records.size());
        for (const auto& [type, dungeon, chapter] : records) body.u8(type).u16(dungeon).u16(chapter).u16(0);
        body.u16(perfect.size());
        for (uint16_t id : perfect) body.u16(id);
        mainscenetest::deliver(campaign(), 10202, body.bytes);
    }
    /// The cached interface of chapter `id` of difficulty `type`.
    static JN_ChapterInterface* chapter(int id, int type = 1)
    {
        JN_ChapterInterface* found = nullptr;
        JN_AbsolvedConfigure* configure = JN_AbsolvedConfigure::getInstance();
        JN_ChapterPage* page = nullptr;
        const int pageId = configure->queryPageByTypeAndChapterId(type, id, &page) ? page->getPageId() : 0;
        configure->queryChapterInterface(type, pageId, id, &found);
        return found;
    }
    /// The 10204 body of a chapter.
    static ByteVector battleInfo(uint16_t chapterId, const std::vector<Record>& records, uint16_t total,
                                 uint8_t perfect = 0, uint8_t type = 1)
    {
        Body body;
        body.u8(type).u16(chapterId).u8(perfect).u16(records.size());
        for (const Record& r : records) body.u16(r.dungeon).u16(r.rest).u8(r.best);
        body.u16(total);
        return body.bytes;
    }
    /// Opens the chapter through its interface with that battle info; the
    /// chapter window in the main scene's content slot.
    JN_LayerChapterWnd* openChapter(uint16_t chapterId, const std::vector<Record>& records, uint16_t total,
                                    uint8_t perfect = 0)
    {
        JN_ChapterInterface* interface = chapter(chapterId);
        if (!interface) return nullptr;
        interface->onEntryClicked(nullptr);
        mainscenetest::deliver(interface, 10204, battleInfo(chapterId, records, total, perfect));
        frame();
        if (auto* window = dynamic_cast<JN_LayerChapterWnd*>(openedWindow(main))) return window;
        // The interface does not build its window yet: the same steps here.
        clearPopups();
        JN_LayerChapterWnd* window = buildWindow(interface);
        if (!window) return nullptr;
        NSGameFunction::CCFunctionInterface::replaceMainSceneSubLayer(window);
        window->goMessageShow();
        frame();
        return dynamic_cast<JN_LayerChapterWnd*>(openedWindow(main));
    }

    /// The chapter's window as its interface builds it (autoreleased), or null.
    static JN_LayerChapterWnd* buildWindow(JN_ChapterInterface* interface)
    {
        if (auto* built = dynamic_cast<JN_LayerChapterWnd*>(interface->createFunctionDialog())) return built;
        auto* window = new JN_LayerChapterWnd();
        if (!window->setDataSource(interface) || !window->init()) {
            window->release();
            return nullptr;
        }
        window->autorelease();
        return window;
    }
    /// The row of the table's cell `idx` (0 is the bottom row), or null.
    static QD_NodeDungeonUnit* row(JN_LayerChapterWnd* window, unsigned int idx)
    {
        engine::extension::CCTableViewCell* cell = window->getTable()->cellAtIndex(idx);
        if (!cell || cell->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<QD_NodeDungeonUnit*>(cell->getChildren()->objectAtIndex(0));
    }
    static QD_DungeonData* dungeon(JN_LayerChapterWnd* window, uint16_t id) { return window->queryDungeonDataById(id); }

    /// Title and text of the box tagged as boxes are on the scene; empty when none.
    std::pair<std::string, std::string> boxTexts()
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
        if (!box) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    QD_MessageBox2* box() { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        while (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
        frame();
    }
    /// The titles of the queued windows, front first, each shown and closed in turn.
    std::vector<std::string> drainQueueTitles()
    {
        std::vector<std::string> titles;
        JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
        while (queue->msgCount() > 0) {
            queue->popFront();
            engine::CCNode* shown = scene->getChildByTag(popup::kBoxTag);
            auto* box = dynamic_cast<QD_MessageBox2*>(shown);
            if (!box) {
                // Not a box: a plot or a reward pop-up, the last child added.
                engine::CCArray* children = scene->getChildren();
                shown = static_cast<engine::CCNode*>(children->objectAtIndex(children->count() - 1));
                titles.push_back(dynamic_cast<JN_LayerStoryPlayer*>(shown)  ? "plot"
                                 : dynamic_cast<QD_LayerRewardMore*>(shown) ? "rewards"
                                                                            : "other");
            } else {
                titles.push_back(box->getTitleLabel()->getString());
            }
            shown->removeFromParentAndCleanup(true);
        }
        return titles;
    }
    /// Frame ids the server received so far, without the marker.
    std::vector<uint16_t> sent() { return sentSoFar(); }
    static std::string title(engine::extension::CCControlButton* button)
    {
        engine::CCString* text = button ? button->getTitleForState(engine::extension::CCControlStateNormal) : nullptr;
        return text ? text->getCString() : "";
    }

    QD_SceneMain* main = nullptr;
    std::vector<std::pair<sc_fight*, p_reward*>> launched;
    std::string lastBackground;
};

}  // namespace campaignwindowtest
