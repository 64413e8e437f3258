/*
 * Plays one recorded reply as a battle and keeps a text trace of its phases and action rows.
 * readRecord turns a file into a frame; run picks a reader by the message id in that frame, gets a
 * battle scene running, then steps it until a phase, a time or the frame budget is reached. The
 * frame count serves as the clock and stamps the trace lines, so timing follows steps taken and
 * not real time. Neither the count nor the trace is reset by run, so both carry on if it is called
 * again on the same Runner.
 */
#include "FightRunner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "shell/GameSeams.h"
#include "features/battle/QD_ActionManager.h"
#include "features/battle/QD_LayerResultPve.h"
#include "features/login/QD_SceneStory.h"
#include "features/battle/QD_LayerResultRepLay.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_NodeShow.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "features/team3/JN_GroupPvpFightScene.h"
#include "features/team3/JN_Layer3v3MatchResult.h"

namespace fightplay {

namespace {

// Digits pair up across spaces, line breaks and comments, so "1 2" gives the single byte 0x12. An
// odd number of digits fails, because `high` is then still waiting for its partner; text without
// digits succeeds with no bytes.
bool fromHex(const std::vector<uint8_t>& text, std::vector<uint8_t>& out)
{
    out.clear();
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(text[i]);
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            // `i` now stands on the line break or at the end of the text, and the loop's own
            // increment moves past it.
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return high < 0;
}

/// The battle layer of the running scene, if it is a battle.
QD_SceneGame* runningBattle()
{
    // Only direct children of the scene are searched, and the first match wins. A scene without
    // children may give a null array, which the loop condition covers.
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCArray* children = scene ? scene->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* layer = dynamic_cast<QD_SceneGame*>(children->objectAtIndex(i))) return layer;
    return nullptr;
}

/// Whether `layer` is a 3v3 chain whose result window shows.
bool chainResultShown(QD_SceneGame* layer)
{
    if (!dynamic_cast<JN_GroupPvpFightScene*>(layer)) return false;
    engine::CCArray* children = layer->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (dynamic_cast<JN_Layer3v3MatchResult*>(children->objectAtIndex(i))) return true;
    return false;
}

}  // namespace

bool readRecord(const std::vector<uint8_t>& file, std::vector<uint8_t>& frame, std::string& error)
{
    // The first two bytes are a big-endian length that counts the whole frame, itself included: 01
    // 2C announces 300 bytes. A file whose size agrees is taken as binary before hexadecimal is
    // tried.
    if (file.size() >= 5 && ((file[0] << 8) | file[1]) == static_cast<int>(file.size())) {
        frame = file;
        return true;
    }
    if (!fromHex(file, frame)) {
        error = "the record is neither a binary frame nor hexadecimal text";
        return false;
    }
    // The size test comes first so that the two length bytes are read only when they exist.
    if (frame.size() < 5 || ((frame[0] << 8) | frame[1]) != static_cast<int>(frame.size())) {
        error = "the frame's length field (" + std::to_string(frame.size() >= 2 ? (frame[0] << 8) | frame[1] : 0)
                + ") does not match its " + std::to_string(frame.size()) + " bytes";
        return false;
    }
    return true;
}

// `drawn` may be empty, as it is tested before use; `step` is called untested and must hold a
// function.
Runner::Runner(Options options, std::function<void()> step, std::function<void(int)> drawn)
    : m_options(std::move(options)), m_step(std::move(step)), m_drawn(std::move(drawn))
{
}

int Runner::run(const std::vector<uint8_t>& frame, std::string& error)
{
    // Seeding comes before any battle object is made, so every std::rand() draw from then on
    // repeats for the same seed.
    std::srand(m_options.seed);
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setUID(m_options.uid);
    role->setLevel(m_options.level);
    role->setVipLevel(m_options.vip);
    char key[32];
    std::snprintf(key, sizeof key, "speedup%d", m_options.uid);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey(key, m_options.speedup);
    installGameSeams();

    if (frame.size() < 5) {
        error = "the frame has no header";
        return 1;
    }
    SerBuffer buffer;
    buffer.m_vecData = frame;
    // Reading starts after the two length bytes and one more; the id takes bytes 3 and 4, hence
    // the minimum of five.
    buffer.m_nReadPos = 3;
    uint16_t id = 0;
    buffer.ReadUINT16(&id);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // Kept for comparison: a pushed scene becomes the running one only on a later step, so a
    // change from `before` is the sign that a battle started.
    engine::CCScene* before = director->getRunningScene();
    QD_NetStructFight reader(m_options.level, 0, nullptr, 0, 0, 1, 1);
    if (id == 10207) {
        if (!reader.sc_battle_challenge(&buffer, nullptr)) {
            error = "reply 10207 was refused or is incomplete";
            return 1;
        }
    } else if (id == 10508) {
        if (!reader.sc_explore_challenge_encounter(&buffer)) {
            error = "reply 10508 was refused or is incomplete";
            return 1;
        }
    } else if (id == 10185) {
        // The demo fight: the story's own read of the reply.
        int result = 0;
        sc_fight* fight = nullptr;
        p_reward* reward = nullptr;
        if (!QD_SceneStory::readDemoFight(&buffer, result, fight, reward)) {
            error = result == 1 ? "the demo fight reply 10185 is incomplete"
                                : "the demo fight reply 10185 was refused (result " + std::to_string(result) + ")";
            return 1;
        }
        // The scene is built here from what the read filled in; the two branches above leave that
        // to the reader.
        engine::CCScene* scene = QD_SceneGame::scene(fight, reward, 0, nullptr, false);
        if (!scene) {
            error = "the battle could not be made";
            return 1;
        }
        director->pushScene(scene);
    } else if (id == 13508 || id == 13524 || id == 13526) {
        // A 3v3 match (a fight result or either replay): the registry's 3v3
        // interface reads the reply and pushes the chain, which ends at
        // "result" when its result window shows.
        auto* match = JN_FunctionManager::getInstance()->queryFunctionByType<JN_3v3MatchInterface>(
                JN_3v3MatchInterface::kType);
        if (!match) {
            error = "there is no 3v3 match to read reply " + std::to_string(id);
            return 1;
        }
        match->onMsgDeliver(id, &buffer);
        // This extra step lets the pushed scene take over, so that a refused reply can be told
        // apart here. Such a match has therefore run two frames, not one, when the observer is
        // attached.
        m_step();
        ++m_frame;
        if (director->getRunningScene() == before) {
            error = "reply " + std::to_string(id) + " was refused or is incomplete";
            return 1;
        }
    } else {
        // Any other id is read as a bare fight body. Only on this path does the `kind` option
        // apply, and it is set before the scene is built from the fight.
        sc_fight* fight = reader.sc_fight_request(&buffer);
        if (!fight) {
            error = "the fight body of reply " + std::to_string(id) + " is incomplete";
            return 1;
        }
        fight->kind = m_options.kind;
        engine::CCScene* scene = QD_SceneGame::scene(fight, "attacker", "defender", 0ULL, 0, 255);
        if (!scene) {
            error = "the battle could not be made";
            return 1;
        }
        director->pushScene(scene);
    }

    m_step();
    ++m_frame;
    QD_SceneGame* layer = runningBattle();
    if (!layer || director->getRunningScene() == before) {
        error = "no battle is running";
        return 1;
    }
    bool reached = false;
    layer->setPhaseObserver([this, layer, &reached](const char* phase, const p_action* row) {
        char line[160];
        if (row) {
            const int p = row->position;
            // Positions 1 to 6 are actors 0 to 5 of type 1, and -1 to -6 the same indexes of type
            // 0: -3 asks for index 2, type 0. Zero or anything beyond gives no node, and the line
            // then shows zeros for hp, sp and death.
            const QD_NodeShow* node =
                p != 0 && p <= 6 && p >= -6 ? layer->getActorByindexAndType(std::abs(p) - 1, p >= 1 ? 1 : 0) : nullptr;
            // Row index: count of rows so far.
            int rows = 0;
            for (const std::string& l : m_trace)
                if (l.find(" row ") != std::string::npos) ++rows;
            // Fields in order: frame, row index from 0, position, action id, hp, sp, dead flag.
            std::snprintf(line, sizeof line, "%d row %d %d %d %d %d %d", m_frame, rows, p, fightActionId(row),
                          node ? node->getFighter()->hp : 0, node ? node->getFighter()->sp : 0,
                          node && node->getActionPlayer()->isDead() ? 1 : 0);
        } else {
            std::snprintf(line, sizeof line, "%d %s", m_frame, phase);
        }
        m_trace.push_back(line);
        // A time limit of zero or more switches the phase test off, so the run then ends by time
        // alone.
        if (m_options.untilSeconds < 0 && m_options.untilPhase == phase) reached = true;
    });
    // A 3v3 chain with nothing to play shows its result window while it is built.
    if (m_options.untilSeconds < 0 && m_options.untilPhase == "result" && chainResultShown(layer)) reached = true;
    // Steps may replace the scene and drop its layer; this reference keeps the layer valid for the
    // calls made after the loop.
    layer->retain();
    bool skipped = false;
    while (!reached) {
        // Sixty frames count as one second, so frame 90 is 1.5 seconds.
        const double seconds = m_frame / 60.0;
        if (m_options.untilSeconds >= 0 && seconds >= m_options.untilSeconds) break;
        if (m_frame > m_options.frameBudget) {
            layer->release();
            error = "the battle did not reach \"" + m_options.untilPhase + "\" within "
                    + std::to_string(m_options.frameBudget) + " frames";
            return 1;
        }
        // Fires once, on the first frame at or past the chosen time; a negative `skipAt` turns it
        // off.
        if (!skipped && m_options.skipAt >= 0 && seconds >= m_options.skipAt) {
            skipped = true;
            layer->onMainMenuClick(nullptr);
        }
        m_step();
        ++m_frame;
        // The number passed already includes the step just made. Frames stepped before this loop
        // are not reported.
        if (m_drawn) m_drawn(m_frame);
    }
    m_trace.push_back("end kind " + std::to_string(layer->getFight() ? layer->getFight()->kind : 0));
    // The observer refers to the local `reached`, so it is taken off before this return ends that
    // variable's life, and while the layer is still retained.
    layer->setPhaseObserver(nullptr);
    layer->release();
    return 0;
}

}  // namespace fightplay
