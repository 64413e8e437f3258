/*
 * Lets the player pick a starter from the candidates listed in an XML file and passes the pick on.
 * A button opens the confirmation window, which calls back onMonsterSelectConfirmed; from there
 * the type id goes either to the role creation scene or to the server. On the server path the
 * window registers for the reply, sends the request and unregisters when the reply arrives or the
 * window dies. The getisCreateRole flag decides both the path taken and whether the player may go
 * back.
 */
#include "features/login/JN_LayerSelectMonster.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/frame/MainSceneNavigator.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "model/login/QD_ServerList.h"
#include "platform/CCCommon.h"
#include "features/login/JN_LayerSelectGerConfirm.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/XmlRows.h"

JN_LayerSelectMonster* JN_LayerSelectMonster::create()
{
    auto* window = new JN_LayerSelectMonster();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

engine::CCScene* JN_LayerSelectMonster::scene()
{
    // The window comes first, so a failed init leaves no empty scene behind.
    JN_LayerSelectMonster* window = create();
    if (!window) return nullptr;
    engine::CCScene* scene = engine::CCScene::create();
    if (scene) scene->addChild(window);
    return scene;
}

JN_LayerSelectMonster::~JN_LayerSelectMonster()
{
    // The socket client holds a registration that names this window, so it has to go before the
    // window does. The isAlive check keeps the destructor from reaching for a client that is
    // already gone.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSelectGerReply, this);
}

bool JN_LayerSelectMonster::init()
{
    if (!engine::CCLayer::init()) return false;
    if (engine::CCNode* root = loadResource("ccbfiles/gui_role_chooseger.ccbi")) {
        if (QD_MessageBox3* blocker = NSGameHelper::createDisableTouchLayer()) addChild(blocker);
        addChild(root);
    }
    // The candidates decide the result: without them no button could lead to a choice, so create()
    // returns null.
    return initConfig();
}

bool JN_LayerSelectMonster::initConfig()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/chooseger.xml");
    if (!doc) {
        engine::CCLog("starter choice: xml/chooseger.xml cannot be read");
        return false;
    }
    // Collected in a local list and moved into the member only on success, so a failed read leaves
    // m_candidates as it was.
    std::vector<int> candidates;
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (playerxml::isElement(root, "gerlist"))
        for (const xmlNode* node = root->children; node; node = node->next)
            if (playerxml::isElement(node, "ger"))
                candidates.push_back(std::atoi(playerxml::attribute(node, "typeid").c_str()));
    // Freed before the empty check, so both exits below release the document; the type ids are
    // already plain ints by now.
    xmlFreeDoc(doc);
    if (candidates.empty()) {
        engine::CCLog("starter choice: xml/chooseger.xml names no candidate");
        return false;
    }
    m_candidates = std::move(candidates);
    return true;
}

engine::CallFuncOSelector JN_LayerSelectMonster::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickOne") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSelectMonster::onClickOne);
    if (std::strcmp(name, "onClickTwo") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSelectMonster::onClickTwo);
    if (std::strcmp(name, "onClickThree") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSelectMonster::onClickThree);
    return nullptr;
}

engine::ControlSelector JN_LayerSelectMonster::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name || std::strcmp(name, "onBackClicked") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&JN_LayerSelectMonster::onBackClicked);
}

void JN_LayerSelectMonster::goConfirm(uint16_t index)
{
    if (index > 3) return;
    JN_LayerSelectGerConfirm* confirm = JN_LayerSelectGerConfirm::create(index);
    if (!confirm) {
        engine::CCLog("[Error]::Can not create confirm window");
        return;
    }
    pushLayer(confirm, false);
}

void JN_LayerSelectMonster::onBackClicked(engine::CCObject*, unsigned int)
{
    // With the flag set the window stays open and a toast asks for a choice; otherwise it closes
    // without one.
    if (QD_ServerList::getInstance()->getisCreateRole()) {
        QD_Message::toast("请带上一个精灵吧");
        return;
    }
    // Popping may drop the last reference, so the window holds itself until the handler is done.
    retain();
    popLayer(false);
    release();
}

void JN_LayerSelectMonster::onMonsterSelectConfirmed(uint16_t index)
{
    // The file may list fewer candidates than there are buttons; with two entries, index 2 ends
    // here and nothing is sent.
    if (index >= m_candidates.size()) return;
    // The request carries the id as 16 bits, so the ids in the file must lie between 0 and 65535.
    const auto typeId = static_cast<uint16_t>(m_candidates[index]);
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        if (auto* roleCreate = dynamic_cast<QD_SceneRoleCreate*>(node)) {
            // Below the role creation scene the flag picks the path: set, the monster is requested
            // from the server; not set, the scene receives the type id and no request goes out
            // from here.
            if (QD_ServerList::getInstance()->getisCreateRole())
                cs_role_select_ger(typeId);
            else
                roleCreate->onMonsterSeleted(typeId);
            return;
        }
    }
    // No role creation scene above this window, so the server is asked directly.
    cs_role_select_ger(typeId);
}

void JN_LayerSelectMonster::cs_role_select_ger(uint16_t typeId)
{
    // Registered before sending, so that the reply finds its handler in place.
    SocketClient::getInstance()->registerResponseObject(
        kSelectGerReply, static_cast<engine::NodeDataSelector>(&JN_LayerSelectMonster::onServerMsgRecv), this);
    QD_Message::sharedQD_Message()->showMessage("", 5.0f);
    playermsg::send(kSelectGerRequest, kSelectGerReply, [typeId](SerBuffer& data) { data.WriteUINT16(typeId); });
}

void JN_LayerSelectMonster::onServerMsgRecv(engine::CCNode*, void* data)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kSelectGerReply) sc_role_select_ger(body);
}

void JN_LayerSelectMonster::sc_role_select_ger(SerBuffer* buf)
{
    // Ends the registration made by cs_role_select_ger; another request registers again.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSelectGerReply, this);
    // The waiting indicator goes before the reply is read, so an empty or unreadable reply does
    // not leave it standing.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!buf || !buf->ReadUINT8(&result)) return;
    switch (result) {
    case 1:
        // Only one loading barrier may run at a time, so a success that arrives while one is
        // active adds no second.
        if (MainSceneNavigator::loadingBarriers() > 0) {
            engine::CCLog("starter choice: a loading barrier is already at work");
            break;
        }
        if (engine::CCNode* barrier = MainSceneNavigator::newLoadingBarrier()) addChild(barrier);
        break;
    case 2: QD_Message::toast("已经领取过了."); break;
    case 3: QD_Message::toast("该精灵不能领取."); break;
    case 4: QD_Message::toast("未知错误."); break;
    default: break;
    }
}
