#pragma once

// What the campaign record and interface tests share: the main-scene fixture
// (fake game server, running scene, reply feeding) plus data files written
// into the downloaded folder (read before the sample ones, with their ".xb"
// twins), reply bodies of the campaign messages, and the campaign's own
// singletons released before the leak check.

#include <cstdint>
#include <string>
#include <vector>

#include "../../../Common/DataFilesFixture.h"
#include "Classes/Game/features/main/MainSceneKit.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"

namespace campaigntest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// One progress record of reply 10202 (newer layout).
struct Progress {
    int type;
    int dungeonId;
    int chapterId;
    int dungeonCount;
};

/// One dungeon record of reply 10204.
struct Dungeon {
    int id;
    int restTimes;
    int bestScore;
};

/// Reply 10202, newer layout: the records, then the perfect chapter ids.
inline ByteVector progressBody(const std::vector<Progress>& records, const std::vector<int>& perfect)
{
    Body body;
    body.u16(records.size());
    for (const Progress& p : records) body.u8(p.type).u16(p.dungeonId).u16(p.chapterId).u16(p.dungeonCount);
    body.u16(perfect.size());
    for (int id : perfect) body.u16(id);
    return body.bytes;
}

/// Reply 10204: type, chapter, perfect, the dungeon records, total dungeons.
inline ByteVector battleInfoBody(int type, int chapterId, int perfect, const std::vector<Dungeon>& dungeons,
                                 int total)
{
    Body body;
    body.u8(type).u16(chapterId).u8(perfect).u16(dungeons.size());
    for (const Dungeon& d : dungeons) body.u16(d.id).u16(d.restTimes).u8(d.bestScore);
    body.u16(total);
    return body.bytes;
}

/// A reply body as a SerBuffer standing at its first byte.
inline SerBuffer bufferOf(const ByteVector& body)
{
    SerBuffer buffer;
    buffer.m_vecData = body;
    return buffer;
}

class CampaignTest : public mainscenetest::MainSceneTest {
protected:
    void TearDown() override
    {
        JN_AbsolvedConfigure::destroyInstance();
        MainSceneTest::TearDown();
    }

    /// Writes "xml/<name>" and its scrambled twin into the downloaded folder.
    void table(const std::string& name, const std::string& xml)
    {
        writable.write("Res/xml/" + name, xml);
        writable.write("Res/xml/" + name.substr(0, name.size() - 4) + ".xb", datafiles::scrambled(xml));
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    /// A table whose rows stand inside `root`.
    void rows(const std::string& name, const std::string& root, const std::string& inner)
    {
        table(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + inner + "</" + root + ">\n");
    }

    /// The registry's campaign interface (the registry made on first use).
    static JN_AbsolvedInterface* campaign()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbsolvedInterface>(303);
    }

    /// Title and text of the one box on the scene; empty when none.
    std::pair<std::string, std::string> boxTexts() const
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
        if (!box) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    bool waiting() const { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    std::string toastText() const
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
        frame();
    }
};

}  // namespace campaigntest
