#pragma once

// The general growth tests: tables of their own (kinds of every star, an
// experience card, a rising experience table, rank costs and god costs), the
// owned generals and line-up written through the stores' own replies, and
// the role's level and purse.

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "support/FramesUntil.h"
#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/base/QD_Audio.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TeamData.h"
#include "support/HangBound.h"

namespace growthtest {

using playertest::Bytes;
using playertest::deliver;

// Kinds: 3 an experience card of star 1; 10 star 1 (attack 1000, HP 2000);
// 11 star 2; 12 star 3; 22, 30, 41 star 4; 20 star 5 (god cost 7, saint
// cost 8); 60 star 6.
inline const char kGenerals[] =
    "<general gertypeid=\"3\" gername=\"Nibble\" gestar=\"1\"/>\n"
    "<general gertypeid=\"10\" gername=\"Sprout\" gername2=\"Bloom\" gername3=\"Grove\" gestar=\"1\" "
    "gerAttack=\"1000\" gerHpMax=\"2000\"/>\n"
    "<general gertypeid=\"11\" gername=\"Pip\" gestar=\"2\" gerAttack=\"100\" gerHpMax=\"200\"/>\n"
    "<general gertypeid=\"12\" gername=\"Tumble\" gestar=\"3\" gerAttack=\"100\" gerHpMax=\"200\"/>\n"
    "<general gertypeid=\"22\" gername=\"Quill\" gestar=\"4\" gerAttack=\"100\" gerHpMax=\"200\"/>\n"
    "<general gertypeid=\"30\" gername=\"Marrow\" gestar=\"4\" gerAttack=\"100\" gerHpMax=\"200\"/>\n"
    "<general gertypeid=\"41\" gername=\"Fennick\" gestar=\"4\" gerAttack=\"100\" gerHpMax=\"200\"/>\n"
    "<general gertypeid=\"20\" gername=\"Ember\" gername2=\"Blaze\" gername3=\"Inferno\" gestar=\"5\" "
    "gerAttack=\"500\" gerHpMax=\"900\" rankgod=\"7\" ranksaint=\"8\"/>\n"
    "<general gertypeid=\"60\" gername=\"Lumen\" gestar=\"6\"/>\n";

/// Level L ends at 100 x L x (L + 1) / 2 experience, up to level 30.
inline std::string risingExp()
{
    std::string rows;
    for (int level = 0; level <= 30; ++level)
        rows += "<level value=\"" + std::to_string(level) + "\" exp=\"" + std::to_string(50 * level * (level + 1)) +
                "\"/>";
    return rows;
}

/// An audio engine that records the effects it is asked to play.
class RecordingAudio : public roletest::SilentAudio {
public:
    unsigned int playEffect(const char* path, bool) override
    {
        played.push_back(path ? path : "");
        return static_cast<unsigned int>(played.size());
    }
    std::vector<std::string> played;
};

class GrowthTest : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        QD_Audio::getInstance()->setEngine(&audio);
        table("general.xml", "generals", kGenerals);
        table("general_exp.xml", "exp", risingExp());
        table("ger_rank.xml", "ranks",
              "<rank star=\"4\" quality=\"2\" coin=\"1000\"/><rank star=\"4\" quality=\"1\" coin=\"400\"/>"
              "<rank star=\"4\" quality=\"4\" coin=\"3000\"/><rank star=\"4\" quality=\"3\" coin=\"1200\"/>"
              "<rank star=\"4\" quality=\"0\" coin=\"100\"/>");
        table("ger_rank_god.xml", "gods",
              "<ger id=\"7\"><item typeid=\"20007\" num=\"5000\"/><item typeid=\"20008\" num=\"30\"/>"
              "<item typeid=\"21001\" num=\"2\"/></ger><ger id=\"8\"><item typeid=\"20006\" num=\"10\"/></ger>");
        role()->setLevel(20);
    }

    struct Ger {
        uint64_t uid;
        uint16_t type, rank, level;
        uint64_t exp = 0;
    };
    /// The owned generals, in the order given (the store sorts them; tests
    /// that need an order read it back with order()).
    static void own(const std::vector<Ger>& generals)
    {
        Bytes body;
        body.u16(generals.size());
        for (const Ger& g : generals) playertest::gerRecord(body, g.uid, g.type, g.rank, g.level, 100, 1000, 0, g.exp);
        deliver(QD_GerManager::getInstance(), 10402, body);
    }
    /// Puts the generals in the line-up at positions 1, 2, ...
    static void lineUp(const std::vector<uint64_t>& uids)
    {
        Bytes list;
        list.u16(uids.size());
        uint8_t pos = 1;
        for (uint64_t uid : uids) list.u64(uid).u8(pos++).u16(0);
        deliver(QD_TeamData::getInstance(), 10412, list);
    }
    static GerData* ger(uint64_t uid) { return QD_GerManager::getInstance()->getGerDataByUID(uid); }
    static std::vector<uint64_t> uids(engine::CCArray* array)
    {
        std::vector<uint64_t> out;
        for (unsigned int i = 0; array && i < array->count(); ++i)
            out.push_back(static_cast<GerData*>(array->objectAtIndex(i))->getGerID());
        return out;
    }
    /// The owned generals in the store's order.
    static std::vector<uint64_t> order() { return uids(QD_GerManager::getInstance()->getGerDataArray()); }
    static std::vector<uint64_t> reversed(std::vector<uint64_t> v) { return {v.rbegin(), v.rend()}; }
    /// Frames until `done` holds, letting the network threads work between
    /// frames; whether it held (false only on a hang).
    bool pumpUntil(const std::function<bool()>& done)
    {
        return undrawn([&] { return testsupport::framesUntil(done, [this] { frame(); }); });
    }
    /// A host window on the scene with `window` pushed over it.
    template <typename W>
    W* openOver(W* window)
    {
        EXPECT_NE(nullptr, window);
        host = QD_LayerWindow::create();
        scene->addChild(host, 0, 101);
        if (window) host->pushLayer(window, true);
        return window;
    }
    /// Whether the waiting indicator is up.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        JN_RoleSoundSystem::destroyInstance();
        RoleTest::TearDown();
    }

    QD_LayerWindow* host = nullptr;
    RecordingAudio audio;

    static std::vector<uint64_t> without(std::vector<uint64_t> v, const std::vector<uint64_t>& gone)
    {
        std::vector<uint64_t> out;
        for (uint64_t uid : v)
            if (std::find(gone.begin(), gone.end(), uid) == gone.end()) out.push_back(uid);
        return out;
    }
};

}  // namespace growthtest
