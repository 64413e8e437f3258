/*
 * Lets the player choose between two figures and a typed or random name, then takes the role
 * through its server steps. The next-step button checks the name locally and sends it to the
 * server; a good reply opens the starter choice. onMonsterSeleted keeps the starter id and sends
 * the create request, or goes straight to the starter request, which otherwise follows a
 * successful creation. When the starter is accepted, the player's data is requested and a loading
 * barrier added. Sex, starter id and name box are read again in later steps, so this layer must
 * live through them all.
 */
#include "features/login/QD_SceneRoleCreate.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/QD_DirtyWordsCheck.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCCallFunc.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/frame/MainSceneNavigator.h"
#include "model/login/QD_ServerList.h"
#include "ui/widgets/JN_LayerFlipWindow.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "features/login/JN_LayerSelectMonster.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/XmlRows.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"

namespace {

constexpr const char* kNameFile = "xml/role_name.xml";
constexpr const char* kIllegalName = "含有非法字符，请修改您的名字";

// One handler serves all three replies; onServerMsgRecv tells them apart by message id.
engine::NodeDataSelector roleCreateReplyHandler()
{
    return static_cast<engine::NodeDataSelector>(&QD_SceneRoleCreate::onServerMsgRecv);
}

/// The code points of a UTF-8 text; false for a malformed sequence.
bool decodeUtf8(const char* text, std::vector<uint32_t>& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        // The lead byte gives the number of bytes that follow and the top bits of the code. For E4
        // B8 AD the mask leaves 0x4, the second byte makes it 0x138 and the third 0x4E2D.
        uint32_t code = *p;
        int extra = 0;
        if (code < 0x80) {
            extra = 0;
        } else if ((code & 0xE0) == 0xC0) {
            code &= 0x1F;
            extra = 1;
        } else if ((code & 0xF0) == 0xE0) {
            code &= 0x0F;
            extra = 2;
        } else if ((code & 0xF8) == 0xF0) {
            code &= 0x07;
            extra = 3;
        } else {
            // Bytes 0x80 to 0xBF, which only continue a sequence, and those from 0xF8 up cannot
            // start one. On failure out keeps the code points found before the bad place.
            return false;
        }
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // Also stops at a text cut off inside a sequence: the closing zero byte is no
            // continuation byte, so the loop does not run past the end.
            if ((*p & 0xC0) != 0x80) return false;
            code = (code << 6) | (*p & 0x3F);
        }
        out.push_back(code);
    }
    return true;
}

// Chinese ideographs from U+4E00 to U+9FFF and ASCII letters and digits. Spaces, punctuation and
// full-width letters fall outside.
bool allowedInName(uint32_t code)
{
    return (code >= 0x4E00 && code <= 0x9FFF) || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
           (code >= '0' && code <= '9');
}

// Result 1 has no entry because sc_account_create handles success before it asks. Null for other
// unlisted results makes that caller show the bare number.
const char* createFailureText(int result)
{
    switch (result) {
    case 0: return "创建失败";
    case 2: return "未知错误";
    case 3: return "角色名称已经被使用";
    case 4: return "非法字符";
    case 5: return "角色名称长度为1~8个汉字";
    case 6: return "用户已经创建角色";
    default: return nullptr;
    }
}

}  // namespace

engine::CCScene* QD_SceneRoleCreate::scene()
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    if (QD_SceneRoleCreate* layer = create()) scene->addChild(layer);
    return scene;
}

QD_SceneRoleCreate* QD_SceneRoleCreate::create()
{
    auto* layer = new QD_SceneRoleCreate();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Sorts the name parts into four lists indexed by type, 0 to 3. An unreadable file gives four
// empty lists, with which randomName does nothing.
QD_SceneRoleCreate::NameLists QD_SceneRoleCreate::readNameLists(const char* file)
{
    NameLists lists;
    xmlDoc* doc = QD_XmlReader::readXml(file);
    if (!doc) {
        engine::CCLog("role names: %s cannot be read", file);
        return lists;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    int type = 1;
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "name")) continue;
        const xmlAttr* first = node->properties;
        // The type counts only as an element's first attribute; an element without it takes the
        // type last read, which starts at 1. So after an element of type 2, one without a type
        // also lands in list 2.
        if (first && std::strcmp(playerxml::name(first), "type") == 0) type = std::atoi(playerxml::text(first).c_str());
        // An out-of-range type is not reset, so untyped elements after it are skipped too, until a
        // valid type appears.
        if (type < 0 || type > 3) continue;
        const std::string part = playerxml::attribute(node, "name");
        if (!part.empty()) lists[static_cast<size_t>(type)].push_back(part);
    }
    // The lists hold their own string copies, so the document can go.
    xmlFreeDoc(doc);
    return lists;
}

// The create and starter replies are registered for the layer's whole life. Doing it here pairs
// them with the destructor even when init fails and create releases the layer. The name check is
// registered separately for each request.
QD_SceneRoleCreate::QD_SceneRoleCreate() : m_nameLists(readNameLists(kNameFile))
{
    SocketClient* client = SocketClient::getInstance();
    client->registerResponseObject(kCreateReply, roleCreateReplyHandler(), this);
    client->registerResponseObject(kSelectGerReply, roleCreateReplyHandler(), this);
}

QD_SceneRoleCreate::~QD_SceneRoleCreate()
{
    // The client may already be gone when the layer is destroyed, so it is asked for only while
    // alive.
    if (SocketClient::isAlive()) {
        SocketClient* client = SocketClient::getInstance();
        client->unregisterResponseObject(kCreateReply, this);
        client->unregisterResponseObject(kSelectGerReply, this);
        // The layer may go while a name check is still out; its handler must not stay registered
        // for a destroyed object.
        client->unregisterResponseObject(kNameCheckReply, this);
    }
    // As long as something else retains a box, it could still call its delegate, so the link is
    // cut before the references are dropped.
    if (m_pAccount) m_pAccount->setDelegate(nullptr);
    if (m_pKey) m_pKey->setDelegate(nullptr);
    releaseMember(m_pMale);
    releaseMember(m_pFemale);
    releaseMember(m_pSpriteMale);
    releaseMember(m_pSpriteFemale);
    releaseMember(m_pAccount);
    releaseMember(m_pKey);
    releaseMember(m_pTouchSize);
}

bool QD_SceneRoleCreate::init()
{
    if (!engine::CCLayer::init()) return false;
    const bool invite = QD_ServerList::getInstance()->getIsShowCode() == 1;
    // Loading the layout binds the members, so the steps below must follow it. They check for
    // null, since a missing layout or node does not make init fail.
    engine::CCNode* root =
        loadResource(invite ? "ccbfiles/gui_role_create_android.ccbi" : "ccbfiles/gui_role_create.ccbi");
    if (root) addChild(root);
    randomName();
    if (m_pMale) m_pMale->setIsScale(false);
    if (m_pFemale) m_pFemale->setIsScale(false);
    onFemaleClicked(nullptr);
    // Covers the case where the sex was 2 from the start: onFemaleClicked then returns before its
    // own swap. If it did start one, the counter is 0 and this call returns at once.
    swap(2);
    if (m_pTouchSize && m_pTouchSize->getParent()) {
        if (JN_LayerFlipWindow* flip = JN_LayerFlipWindow::create()) {
            flip->setCallBack(this, static_cast<engine::CallFuncSelector>(&QD_SceneRoleCreate::onFlipLeft),
                              static_cast<engine::CallFuncSelector>(&QD_SceneRoleCreate::onFlipRight));
            flip->setContentSize(m_pTouchSize->getContentSize());
            flip->setPosition(m_pTouchSize->getPosition());
            flip->setTouchEnabled(true);
            // The flip layer copies the place and size of m_pTouchSize, so it must share its
            // parent for the coordinates to match. Without that node there is no swiping, but the
            // buttons still work.
            m_pTouchSize->getParent()->addChild(flip);
        }
    }
    return true;
}

bool QD_SceneRoleCreate::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // Names must match the layout's exactly, "sprite_famale" included. One that matches nothing
    // here goes on to the base window.
    if (bindMember(name, "Male", node, m_pMale) || bindMember(name, "Female", node, m_pFemale) ||
        bindMember(name, "sprite_male", node, m_pSpriteMale) ||
        bindMember(name, "sprite_famale", node, m_pSpriteFemale) ||
        bindMember(name, "m_pTouchSize", node, m_pTouchSize))
        return true;
    // Points at whichever box was just bound, so both share one setup.
    engine::extension::CCEditBox** box = nullptr;
    if (bindMember(name, "Account", node, m_pAccount)) box = &m_pAccount;
    else if (bindMember(name, "key", node, m_pKey)) box = &m_pKey;
    if (box) {
        (*box)->setFontColor(engine::ccColor3B{255, 255, 255});
        (*box)->setDelegate(this);
        return true;
    }
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_SceneRoleCreate::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onMaleClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_SceneRoleCreate::onMaleClicked);
    if (std::strcmp(name, "onFemaleClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_SceneRoleCreate::onFemaleClicked);
    return nullptr;
}

engine::ControlSelector QD_SceneRoleCreate::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneRoleCreate::onCommitClicked);
    if (std::strcmp(name, "onRandomClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneRoleCreate::onRandomClicked);
    if (std::strcmp(name, "onNextStepClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_SceneRoleCreate::onNextStepClicked);
    return nullptr;
}

void QD_SceneRoleCreate::editBoxEditingDidBegin(engine::extension::CCEditBox* box)
{
    if (box) box->setPosition(box->getPosition());
}

void QD_SceneRoleCreate::editBoxEditingDidEnd(engine::extension::CCEditBox* box)
{
    if (!box) return;
    static const std::string kSixPerEmSpace = "\xE2\x80\x86";
    std::string text = box->getText();
    // The search resumes at the place of the erased text, because what followed has moved there.
    // In "a", two such spaces and "b", both are found at index 1 and "ab" remains.
    for (size_t at = text.find(kSixPerEmSpace); at != std::string::npos; at = text.find(kSixPerEmSpace, at))
        text.erase(at, kSixPerEmSpace.size());
    box->setText(text.c_str());
}

// With only two figures, a flip either way means the other one, so onFlipRight shares this code.
void QD_SceneRoleCreate::onFlipLeft()
{
    if (m_nSex == 1)
        onFemaleClicked(nullptr);
    else
        onMaleClicked(nullptr);
}

void QD_SceneRoleCreate::onFlipRight() { onFlipLeft(); }

// Joins one part from each of two lists: 0 and 2 for sex 1, otherwise 1 and 3. The result replaces
// whatever was typed in the box.
void QD_SceneRoleCreate::randomName()
{
    const std::vector<std::string>& first = m_nameLists[m_nSex == 1 ? 0 : 1];
    const std::vector<std::string>& second = m_nameLists[m_nSex == 1 ? 2 : 3];
    // Also guards the remainders below against division by zero.
    if (first.empty() || second.empty() || !m_pAccount) return;
    // The remainder keeps the index in range: a random 13 with 5 entries picks index 3.
    const std::string name = first[static_cast<size_t>(std::rand()) % first.size()] +
                             second[static_cast<size_t>(std::rand()) % second.size()];
    m_pAccount->setText(name.c_str());
}

void QD_SceneRoleCreate::onMaleClicked(engine::CCObject*)
{
    // The marks are set before the early return because a menu item loses its selected look when
    // the touch ends; a tap on the figure already chosen would otherwise leave it unmarked.
    if (m_pMale) m_pMale->selected();
    if (m_pFemale) m_pFemale->unselected();
    if (m_nSex == 1) return;
    // Must be set before randomName, which picks its lists by it.
    m_nSex = 1;
    swap(1);
    randomName();
}

void QD_SceneRoleCreate::onFemaleClicked(engine::CCObject*)
{
    if (m_pFemale) m_pFemale->selected();
    if (m_pMale) m_pMale->unselected();
    if (m_nSex == 2) return;
    m_nSex = 2;
    swap(2);
    randomName();
}

void QD_SceneRoleCreate::onRandomClicked(engine::CCObject*, unsigned int) { randomName(); }

// Makes the figure of the given sex the larger one by letting both trade scale and place. With
// male at 1.0, female at 0.6 and sex 2, the male shrinks to 0.6 at the female's place while she
// grows to 1.0 at his.
void QD_SceneRoleCreate::swap(uint8_t sex)
{
    // A counter below 2 means a swap is still running; the call is then dropped, not queued.
    if (m_nSwapCounter < 2 || !m_pSpriteMale || !m_pSpriteFemale) return;
    const float maleScale = m_pSpriteMale->getScale();
    const float femaleScale = m_pSpriteFemale->getScale();
    // Nothing to do when the wanted figure is already the larger, or when both are the same size.
    if (sex == 2 && !(femaleScale < maleScale)) return;
    if (sex == 1 && !(maleScale < femaleScale)) return;
    if (sex != 1 && sex != 2) return;
    const engine::CCPoint malePosition = m_pSpriteMale->getPosition();
    const engine::CCPoint femalePosition = m_pSpriteFemale->getPosition();
    auto move = [this](engine::CCSprite* figure, float scale, const engine::CCPoint& to) {
        figure->runAction(engine::CCSequence::create(
            engine::CCSpawn::create(engine::CCScaleTo::create(kSwapSeconds, scale),
                                    engine::CCMoveTo::create(kSwapSeconds, to), nullptr),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_SceneRoleCreate::onActionStop)),
            nullptr));
    };
    move(m_pSpriteMale, femaleScale, femalePosition);
    move(m_pSpriteFemale, maleScale, malePosition);
    // Closes the gate at the top. The two sequences each add 2 at their end through onActionStop,
    // so the counter goes to 2 and then 4.
    m_nSwapCounter = 0;
}

void QD_SceneRoleCreate::onActionStop()
{
    m_nSwapCounter = static_cast<uint8_t>(m_nSwapCounter + 2);
    markLargerFigure();
}

// Goes by the sizes on screen, not by m_nSex; equal sizes mark the male.
void QD_SceneRoleCreate::markLargerFigure()
{
    if (!m_pSpriteMale || !m_pSpriteFemale || !m_pMale || !m_pFemale) return;
    if (m_pSpriteFemale->getScale() > m_pSpriteMale->getScale()) {
        m_pFemale->selected();
        m_pMale->unselected();
    } else {
        m_pMale->selected();
        m_pFemale->unselected();
    }
}

void QD_SceneRoleCreate::refuseName(const char* text)
{
    QD_Message::sharedQD_Message()->showMessage("错误", text, "确定");
}

// Runs the checks in order: empty, too long, forbidden words, characters outside the set. The
// first to fail tells the player why and ends the check; only a null text is refused silently.
bool QD_SceneRoleCreate::checkUserName(const char* text)
{
    if (!text) return false;
    if (*text == '\0') {
        QD_Message::toast("名字不能为空");
        return false;
    }
    std::vector<uint32_t> codes;
    const bool wellFormed = decodeUtf8(text, codes);
    size_t units = 0;
    // Counts UTF-16 units: a code point above 0xFFFF counts as 2, any other as 1, whatever its
    // length in bytes.
    for (uint32_t code : codes) units += code > 0xFFFF ? 2 : 1;
    // For malformed text the codes stop at the bad byte and the count would mean nothing, so the
    // length test is left out; the character test below refuses such a name.
    if (wellFormed && units > static_cast<size_t>(kMaxNameUnits)) {
        refuseName("您的名字太长了");
        return false;
    }
    if (QD_DirtyWordsCheck::getInstance()->checkDatabuf(text)) {
        refuseName(kIllegalName);
        return false;
    }
    // Malformed UTF-8 and characters beyond the basic plane are refused as
    // characters outside the allowed set.
    bool allowed = wellFormed;
    for (uint32_t code : codes) allowed = allowed && allowedInName(code);
    if (!allowed) {
        refuseName(kIllegalName);
        return false;
    }
    return true;
}

void QD_SceneRoleCreate::onNextStepClicked(engine::CCObject*, unsigned int)
{
    if (!m_pAccount) return;
    const std::string name = m_pAccount->getText();
    if (!checkUserName(name.c_str())) return;
    // Stored before the server has judged the name; a new try that passes the local check
    // overwrites it.
    QD_RoleData::getInstance()->setName(name.c_str());
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    cs_rolename_check(name);
}

void QD_SceneRoleCreate::cs_rolename_check(const std::string& name)
{
    // Registered anew for each check, because sc_rolename_check removes the registration when the
    // reply arrives.
    SocketClient::getInstance()->registerResponseObject(kNameCheckReply, roleCreateReplyHandler(), this);
    playermsg::send(kNameCheckRequest, kNameCheckReply, [&name](SerBuffer& data) {
        // The size is in bytes, so two Chinese characters count 6. The name is captured by
        // reference, which requires send to run this writer before it returns.
        data.Write(name.data(), static_cast<uint32_t>(name.size()));
    });
}

void QD_SceneRoleCreate::onMonsterSeleted(uint16_t typeId)
{
    // Kept in a member because the starter request may go out only after the create reply has
    // come.
    m_nStarter = typeId;
    if (QD_ServerList::getInstance()->getisCreateRole())
        cs_role_select_ger();
    else
        cs_account_create();
}

void QD_SceneRoleCreate::cs_account_create()
{
    QD_Message::sharedQD_Message()->showMessage("", 30.0f);
    // The name is read from the box again, not from the role data; without a box it is empty.
    const std::string name = m_pAccount ? m_pAccount->getText() : "";
    const uint8_t sex = m_nSex;
    playermsg::send(kCreateRequest, kCreateReply, [&name, sex](SerBuffer& data) {
        data.Write(name.data(), static_cast<uint32_t>(name.size()));
        // The sex follows the name; the order of the writes is the order in the message.
        data.WriteUINT8(sex);
    });
}

void QD_SceneRoleCreate::cs_role_select_ger()
{
    QD_Message::sharedQD_Message()->showMessage("", 5.0f);
    const uint16_t starter = m_nStarter;
    playermsg::send(kSelectGerRequest, kSelectGerReply,
                    [starter](SerBuffer& data) { data.WriteUINT16(starter); });
}

void QD_SceneRoleCreate::onServerMsgRecv(engine::CCNode*, void* data)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    // A reply whose header cannot be read is dropped, and message ids other than the three below
    // are ignored.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kNameCheckReply)
        sc_rolename_check(body);
    else if (messageId == kCreateReply)
        sc_account_create(body);
    else if (messageId == kSelectGerReply)
        sc_role_select_ger(body);
}

void QD_SceneRoleCreate::sc_rolename_check(SerBuffer* buf)
{
    uint8_t result = 0;
    const bool read = buf && buf->ReadUINT8(&result);
    // Done before the read result is looked at, so that a broken reply does not leave the player
    // behind the waiting indicator.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kNameCheckReply, this);
    if (!read) return;
    switch (result) {
    case 1:
        // This layer is still needed while the starter is chosen: it holds the sex and the name
        // box and handles the next replies.
        if (JN_LayerSelectMonster* starter = JN_LayerSelectMonster::create()) pushLayer(starter, false);
        break;
    case 3: QD_Message::toast("角色名称已经被使用"); break;
    case 4: QD_Message::toast("非法字符"); break;
    case 5: QD_Message::toast("角色名称长度为1~8个汉字"); break;
    default: break;
    }
}

void QD_SceneRoleCreate::sc_account_create(SerBuffer* buf)
{
    uint8_t result = 0;
    const bool read = buf && buf->ReadUINT8(&result);
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!read) return;
    if (result == 1) {
        if (m_pKey) QD_ServerList::getInstance()->setInviteCode(m_pKey->getText());
        // Sends the starter id kept by onMonsterSeleted, so the player does not choose again. It
        // shows its own 5 s indicator first, and the 15 s one follows.
        cs_role_select_ger();
        QD_Message::sharedQD_Message()->showMessage("", 15.0f);
        return;
    }
    if (const char* text = createFailureText(result)) {
        QD_Message::toast(text);
        return;
    }
    // Reached for results from 7 to 255. The text takes 27 bytes in UTF-8, at most 3 digits and
    // the closing zero, 31 of the 64 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "训练师创建错误号：%d", static_cast<int>(result));
    QD_Message::toast(text);
}

void QD_SceneRoleCreate::sc_role_select_ger(SerBuffer* buf)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!buf || !buf->ReadUINT8(&result)) return;
    switch (result) {
    case 1:
        // The three data requests go out even when a barrier is already at work; only the adding
        // of a second barrier is skipped.
        QD_RoleData::getInstance()->cs_role_info();
        QD_GerManager::getInstance()->cs_ger_info();
        QD_TeamData::getInstance()->cs_ger_pos_list();
        if (MainSceneNavigator::loadingBarriers() > 0) {
            engine::CCLog("role creation: a loading barrier is already at work");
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
