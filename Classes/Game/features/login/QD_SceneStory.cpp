/*
 * Plays one opening story part as a sequence of callbacks. The end of the layout's animation calls
 * actionOver, which shows the part's line in a dialogue box; closing the box, or having no line,
 * calls onStoryOver, which branches on m_nPart. The demo fight takes a longer way: its reply
 * pushes a battle over this scene, and m_bDemoDone then lets onResetWnd move on to the loading
 * part when the player returns. The animation callback is cleared at each later stage so that the
 * sequence does not start twice.
 */
#include "features/login/QD_SceneStory.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/frame/MainSceneNavigator.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "features/login/JN_LayerSelectMonster.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"

namespace {

constexpr const char* kStoryFile = "xml/tutorial/tutorial_init.xml";
// Puts the dialogue box above the story layer, which is added to its scene with the default order.
constexpr int kPopupZOrder = 4;

}  // namespace

engine::CCScene* QD_SceneStory::scene(int part)
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    if (QD_SceneStory* layer = create(part)) scene->addChild(layer);
    return scene;
}

QD_SceneStory* QD_SceneStory::create(int part)
{
    auto* layer = new QD_SceneStory();
    if (!layer->init(part)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The manager is reference counted and may outlive this layer, so its callback is cleared before
// the layer's own reference is released.
QD_SceneStory::~QD_SceneStory()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kDemoFightReply, this);
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
}

// Registration comes first; if a later step fails, create releases the layer and the destructor
// undoes it. A part outside 1 to 4 still succeeds, but has no layout and therefore no animation
// end to start the sequence.
bool QD_SceneStory::init(int part)
{
    SocketClient::getInstance()->registerResponseObject(
        kDemoFightReply, static_cast<engine::NodeDataSelector>(&QD_SceneStory::onServerMsgRecv), this);
    if (!QD_LayerWindow::init()) return false;
    m_nPart = part;
    if (part < kStoryPart_RoleCreate || part > kStoryPart_Loading) return true;
    static const char* const kLayouts[] = {"ccbfiles/dlg_start_1.ccbi", "ccbfiles/dlg_start_2.ccbi",
                                           "ccbfiles/dlg_start_3.ccbi", "ccbfiles/dlg_start_4.ccbi"};
    // Parts count from 1 and the array from 0, so part 3 takes kLayouts[2], "dlg_start_3".
    engine::CCNode* root = readLayout(kLayouts[part - 1], this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    if (m_pAnimationManager)
        m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_SceneStory::actionOver));
    return true;
}

// Runs on the first entry too; the refresh then has no effect because m_bDemoDone is still false.
void QD_SceneStory::onEnterTransitionDidFinish()
{
    // Back from the demo battle: refresh on the next tick.
    dirty();
    QD_LayerWindow::onEnterTransitionDidFinish();
}

void QD_SceneStory::onExit()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

// Both tests are needed: refreshes also come before the battle has been shown, and the other parts
// move on through onStoryOver.
void QD_SceneStory::onResetWnd()
{
    if (m_nPart != kStoryPart_DemoFight || !m_bDemoDone) return;
    if (engine::CCScene* next = scene(kStoryPart_Loading)) engine::CCDirector::sharedDirector()->replaceScene(next);
}

void QD_SceneStory::actionOver()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    getMessageByStory(m_nPart);
}

// The first row with the part's id and a text wins; a matching row without text is passed over.
// The outputs are written only on success, so the caller's values survive a false return.
bool QD_SceneStory::findLine(int part, std::string& text, bool& left)
{
    xmlDoc* doc = QD_XmlReader::readXml(kStoryFile);
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    bool found = false;
    for (xmlNode* row = root ? root->children : nullptr; row && !found; row = row->next) {
        if (row->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(row->name), "tutorial") != 0)
            continue;
        bool samePart = false;
        bool hasText = false;
        bool isLeft = false;
        std::string line;
        for (xmlAttr* attribute = row->properties; attribute; attribute = attribute->next) {
            // libxml returns an allocated copy, or null for an empty attribute, which is read as
            // an empty string. The copy is freed below before the early break, so a skipped row
            // does not leak it.
            xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1);
            const char* v = value ? reinterpret_cast<const char*>(value) : "";
            const char* name = reinterpret_cast<const char*>(attribute->name);
            bool stop = false;
            if (std::strcmp(name, "id") == 0) {
                samePart = std::atoi(v) == part;
                stop = !samePart;
            } else if (!samePart) {
                stop = true;  // the id comes first; without it the row is not the part's
            } else if (std::strcmp(name, "isleft") == 0) {
                isLeft = std::atoi(v) == 1;
            } else if (std::strcmp(name, "text") == 0) {
                line = v;
                hasText = true;
            }
            if (value) xmlFree(value);
            if (stop) break;
        }
        if (samePart && hasText) {
            // A longer line keeps its first 1023 bytes, cut at a character boundary.
            if (line.size() > kMaxLineBytes) {
                // line[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte,
                // the cut moves back to the character's lead byte: a three-byte character starting
                // at 1022 moves the cut from 1023 to 1022 and is dropped whole.
                size_t cut = kMaxLineBytes;
                while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
                line.resize(cut);
            }
            text = line;
            left = isLeft;
            found = true;
        }
    }
    if (doc) xmlFreeDoc(doc);
    return found;
}

void QD_SceneStory::getMessageByStory(int part)
{
    std::string text;
    bool left = false;
    if (!findLine(part, text, left)) {
        onStoryOver();
        return;
    }
    QD_LayerTutorialDialog* box = QD_LayerTutorialDialog::create(text.c_str(), left);
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    // Without a box or a scene to hold it nobody could close the dialogue, so the follow-up runs
    // directly and the story does not stall.
    if (!box || !running) {
        onStoryOver();
        return;
    }
    box->setPosition(engine::CCPoint(0, 0));
    box->setCallBack(this, static_cast<engine::CallFuncSelector>(&QD_SceneStory::onStoryOver));
    // The box belongs to the running scene, not to this layer, so hiding the layer would not hide
    // it.
    running->addChild(box, kPopupZOrder);
}

void QD_SceneStory::onStoryOver()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    switch (m_nPart) {
    case kStoryPart_RoleCreate:
        if (engine::CCScene* next = QD_SceneRoleCreate::scene()) director->replaceScene(next);
        break;
    case kStoryPart_SelectMonster:
        if (engine::CCScene* next = JN_LayerSelectMonster::scene()) director->replaceScene(next);
        break;
    case kStoryPart_DemoFight:
        // The layer stays hidden while the reply is awaited and also when the player comes back
        // from the battle.
        setVisible(false);
        cs_role_demo_fight();
        break;
    case kStoryPart_Loading:
        if (engine::CCNode* loading = MainSceneNavigator::newLoadingBarrier()) addChild(loading);
        break;
    default: break;
    }
}

void QD_SceneStory::cs_role_demo_fight()
{
    playermsg::send(kDemoFightRequest, kDemoFightReply, [](SerBuffer& data) { data.WriteUINT8(1); });
}

void QD_SceneStory::onServerMsgRecv(engine::CCNode*, void* data)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kDemoFightReply) sc_role_demo_fight(body);
}

// Reads in stream order: result byte, fight, reward, score. A false return with result 1 means the
// body was cut short, which lets the caller tell it from a refusal.
bool QD_SceneStory::readDemoFight(SerBuffer* buffer, int& result, sc_fight*& fight, p_reward*& reward)
{
    fight = nullptr;
    reward = nullptr;
    uint8_t byte = 0;
    if (!buffer || !buffer->ReadUINT8(&byte)) {
        result = -1;
        return false;
    }
    result = byte;
    if (byte != 1) return false;
    QD_NetStructFight reader;
    fight = reader.sc_fight_request(buffer);
    reward = fight ? reader.sc_fight_reward(buffer) : nullptr;
    if (!fight || !reward || !reader.sc_fight_sore(buffer, reward)) {
        // Any of the three reads may have failed, so either pointer can be null here. Clearing
        // both afterwards keeps the caller from seeing freed records.
        freeFightRecord(fight);
        freeRewardRecord(reward);
        fight = nullptr;
        reward = nullptr;
        return false;
    }
    // Set after all reads, so these values replace whatever the reply put in the fields.
    reward->score = 0;
    reward->bestScoreBefore = -1;
    reward->coin = 0;
    reward->reserved = 0;
    reward->levelBefore = -1;
    reward->expBefore = ~0ULL;
    reward->energyBefore = -1;
    fight->kind = 1;
    return true;
}

void QD_SceneStory::sc_role_demo_fight(SerBuffer* buffer)
{
    int result = 0;
    sc_fight* fight = nullptr;
    p_reward* reward = nullptr;
    if (!readDemoFight(buffer, result, fight, reward)) {
        // The layer stays hidden; nothing is shown to the player.
        if (result == 1)
            engine::CCLog("story: demo fight reply is incomplete");
        else
            engine::CCLog("story: demo fight refused with result %d", result);
        return;
    }
    engine::CCScene* battle = QD_SceneGame::scene(fight, reward, 0, nullptr, false);
    if (!battle) return;
    // Pushed rather than replaced, because this layer must stay alive beneath the battle to start
    // part 4 afterwards. The flag is set only once a battle is really on the stack.
    engine::CCDirector::sharedDirector()->pushScene(battle);
    m_bDemoDone = true;
}
