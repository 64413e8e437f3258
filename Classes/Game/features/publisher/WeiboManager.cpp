/*
 * Connects the game's windows with two microblog clients and the game server. The clients are
 * built on demand from the keys loadConfig reads, which is why the constructor calls it. Logins,
 * logouts and posts go out through m_viewController, and their results are handled by the on...
 * methods, which show toasts, update the stored kind and call the delegate window. After a login
 * by a role not yet marked bound, a small receiver object listens on the socket for the reward
 * reply.
 */
#include "features/publisher/WeiboManager.h"

#include <libxml/tree.h>

#include <memory>
#include <vector>

#include "Common/QD_XmlReader.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/detail/XmlRows.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboViewController.h"
#include "support/CCUserDefault.h"
#include "UIMessageComposeView.h"
#include "Utility/PelkDispatch.h"
#include "SinaWeiboClient.h"
#include "TencentWeiboClient.h"

namespace {

constexpr const char* kConfigFile = "xml/weiboconfig.xml";
constexpr const char* kTextsFile = "xml/role_weibo.xml";

engine::CCUserDefault* defaults() { return engine::CCUserDefault::sharedUserDefault(); }

/// The integer value of the element's first attribute; false without one.
bool firstAttributeNumber(const xmlNode* node, int* value)
{
    const xmlAttr* first = node->properties;
    if (first == nullptr) return false;
    const std::string text = playerxml::text(first);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12" passes and "12x" is refused.
    // Empty text needs its own test because there the end pointer already sits on the terminator.
    // On refusal *value keeps what the caller put in it.
    if (text.empty() || *end != '\0') return false;
    *value = static_cast<int>(number);
    return true;
}

/// The element child of `section` named `name` (the first), or null.
const xmlNode* child(const xmlNode* section, const char* name)
{
    // Only direct children are looked at, and isElement passes over nodes such as the whitespace
    // text between elements.
    for (const xmlNode* node = section->children; node != nullptr; node = node->next)
        if (playerxml::isElement(node, name)) return node;
    return nullptr;
}

/// Listens for the binding reward's reply from the claim until it comes.
class BindRewardReceiver : public engine::CCObject {
public:
    // Returns a reference to the one static slot, so that listen and stop can replace the pointer
    // in it.
    static BindRewardReceiver*& current()
    {
        static BindRewardReceiver* receiver = nullptr;
        return receiver;
    }
    /// Registers on the socket client of the moment, also when already
    /// listening: a new login may have replaced the client it listened on.
    static void listen()
    {
        // The reference from `new` belongs to this slot until stop gives it up.
        if (current() == nullptr) current() = new BindRewardReceiver();
        SocketClient::getInstance()->registerResponseObject(
            WeiboManager::kBindRewardReply,
            static_cast<engine::NodeDataSelector>(&BindRewardReceiver::onServerMsgRecv), current());
    }
    static void stop()
    {
        BindRewardReceiver* receiver = current();
        if (receiver == nullptr) return;
        current() = nullptr;
        if (SocketClient::isAlive())
            SocketClient::getInstance()->unregisterResponseObject(WeiboManager::kBindRewardReply, receiver);
        // Autorelease instead of release: stop is reached from inside the receiver's own
        // onServerMsgRecv, so the object has to outlive that call.
        receiver->autorelease();
    }
    void onServerMsgRecv(engine::CCNode*, void* response)
    {
        WeiboManager::getInstance()->onBindRewardMailed(static_cast<SocketResponse*>(response));
    }
};

}  // namespace

WeiboManager* WeiboManager::getInstance()
{
    static WeiboManager manager;
    return &manager;
}

WeiboManager::WeiboManager() : m_viewController(std::make_unique<WeiboViewController>()) { loadConfig(); }

// Defaulted here and not in the header, where the client and controller types are only declared;
// unique_ptr needs them complete to delete them.
WeiboManager::~WeiboManager() = default;

WeiboManager& WeiboManager::operator=(WeiboManager&&) noexcept = default;

void WeiboManager::setDelegate(QD_LayerWindow* delegate)
{
    m_delegate = delegate ? delegate->weakHandle() : std::weak_ptr<QD_LayerWindow* const>();
}

QD_LayerWindow* WeiboManager::getDelegate() const
{
    const std::shared_ptr<QD_LayerWindow* const> live = m_delegate.lock();
    // The lock ends when this returns, so the raw pointer is meant for immediate use and should
    // not be stored.
    return live ? *live : nullptr;
}

void WeiboManager::loadConfig()
{
    // Both entries are emptied first, so a missing file, platform or service entry leaves empty
    // strings and no values from an earlier read.
    m_sina = ServiceConfig();
    m_tc = ServiceConfig();
    xmlDoc* doc = QD_XmlReader::readXml(kConfigFile);
    if (doc == nullptr) return;
    if (const xmlNode* root = xmlDocGetRootElement(doc)) {
        for (const xmlNode* platform = root->children; platform != nullptr; platform = platform->next) {
            int number = -1;
            // The platform number must be the element's first attribute; its name is not checked,
            // so the attribute order in the XML matters. The first matching element ends the
            // search.
            if (!playerxml::isElement(platform, "platform") || !firstAttributeNumber(platform, &number) ||
                number != m_nPlatform)
                continue;
            auto read = [&](const char* name, ServiceConfig& into) {
                const xmlNode* entry = child(platform, name);
                if (entry == nullptr) return;
                into.appKey = playerxml::attribute(entry, "appkey");
                into.secret = playerxml::attribute(entry, "secret");
                into.url = playerxml::attribute(entry, "url");
                into.name = playerxml::attribute(entry, "name");
            };
            read("sina", m_sina);
            read("tc", m_tc);
            break;
        }
    }
    // The values were copied into the strings of ServiceConfig, so the document can go.
    xmlFreeDoc(doc);
}

void WeiboManager::lastUserCheck(const char* account)
{
    // The previous account has to be read before the next lines overwrite it.
    const std::string previous = defaults()->getStringForKey("LastLogin");
    const std::string now = account ? account : "";
    defaults()->setStringForKey("LastLogin", now);
    const int type = getWeiboType();
    if (previous == now) {
        // The bound client comes back with its saved authorisation.
        if (type == 1 && m_sinaClient == nullptr) initSina();
        if (type == 2 && m_tcClient == nullptr) initTC();
        return;
    }
    // A new game account never inherits the previous one's binding: the
    // saved Sina authorisation goes with the client.
    if (type == 1) {
        // After a restart the kind may be stored while no client exists, so one is made just to be
        // logged out. initSina also restores the saved authorisation into it.
        if (m_sinaClient == nullptr) initSina();
        m_sinaClient->logOut();
        m_sinaClient.reset();
        m_viewController->removeAuthData();
    }
    if (type == 2) {
        if (m_tcClient == nullptr) initTC();
        m_tcClient->logOut();
        m_tcClient.reset();
    }
    // Reached for a changed account only, after the clients are logged out. The flush also writes
    // out the new LastLogin.
    defaults()->setIntegerForKey("LastWeiboType", 0);
    defaults()->flush();
}

int WeiboManager::getWeiboType() const { return defaults()->getIntegerForKey("LastWeiboType"); }

std::string WeiboManager::getRandmessage(int index, int kind) const
{
    // This numbering is one lower than that of getWeiboType: a bound kind of 1 (Sina) needs 0
    // here, and 2 (Tencent) needs 1. Both early returns come before the document is opened, so
    // they have nothing to free.
    const char* attribute = kind == 0 ? "sina" : kind == 1 ? "tc" : nullptr;
    if (attribute == nullptr || index < 0) return " ";
    xmlDoc* doc = QD_XmlReader::readXml(kTextsFile);
    if (doc == nullptr) return " ";
    std::string text = " ";
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* section = root ? root->children : nullptr; section != nullptr; section = section->next) {
        int number = -1;
        if (!playerxml::isElement(section, "weibos") || !firstAttributeNumber(section, &number) ||
            number != m_nPlatform)
            continue;
        int row = 0;
        for (const xmlNode* node = section->children; node != nullptr; node = node->next) {
            if (!playerxml::isElement(node, "weibo")) continue;
            // Only "weibo" elements advance the row. For index 2, rows 0 and 1 are skipped and the
            // third is taken.
            if (row++ != index) continue;
            // A row without the wanted attribute leaves the text at " ".
            for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next)
                if (std::string(playerxml::name(attr)) == attribute) text = playerxml::text(attr);
            break;
        }
        break;
    }
    xmlFreeDoc(doc);
    return text;
}

void WeiboManager::initSina()
{
    // Dropping the old client first means two Sina clients never report to the controller at the
    // same time, as make_unique would otherwise build the new one while the old still lived.
    m_sinaClient.reset();
    // The client gets a raw pointer to the controller, which must therefore outlive it; the member
    // order in the class sees to that on destruction.
    m_sinaClient = std::make_unique<SinaWeiboClient>(m_sina.appKey, m_sina.secret, m_sina.url, m_viewController.get());
    WeiboViewController::restoreAuthData(*m_sinaClient);
}

void WeiboManager::initTC()
{
    m_tcClient.reset();
    m_tcClient = std::make_unique<TencentWeiboClient>(m_tc.appKey, m_tc.secret, m_tc.url);
}

bool WeiboManager::isSinaLogin() const { return m_sinaClient != nullptr && m_sinaClient->isLoggedIn(); }

bool WeiboManager::isSinaAuthorizeExpired() const
{
    // False without a client means "not expired", so this answer is useful only together with
    // isSinaLogin. The Tencent pair works the same way.
    return m_sinaClient != nullptr && m_sinaClient->isAuthorizeExpired();
}

bool WeiboManager::isTCLogin() const { return m_tcClient != nullptr && m_tcClient->isLoggedIn(); }

bool WeiboManager::isTCAuthorizeExpired() const { return m_tcClient != nullptr && m_tcClient->isAuthorizeExpired(); }

void WeiboManager::sinaLogin()
{
    // The kind is noted before the login starts, because onLoginSuccess stores this value and may
    // come at once when the authorisation is still good. The client must also exist before the
    // controller is asked to log in.
    m_nBindType = 1;
    if (m_sinaClient == nullptr) initSina();
    m_viewController->sinaLogin();
}

void WeiboManager::tcLogin()
{
    // As in sinaLogin, the kind and the client have to be in place before the controller starts.
    m_nBindType = 2;
    if (m_tcClient == nullptr) initTC();
    m_viewController->tcLogin();
}

void WeiboManager::sinaLogout() { m_viewController->sinaLogout(); }

void WeiboManager::tcLogout() { m_viewController->tcLogout(); }

namespace {

/// The text-message invitation's composer, from postSMS until it reports.
std::shared_ptr<uikit::UIMessageComposeView>& openSMSComposer()
{
    static std::shared_ptr<uikit::UIMessageComposeView> composer;
    return composer;
}

}  // namespace

void WeiboManager::postSMS(const char* text)
{
    if (!uikit::UIMessageComposeView::canSendText()) {
        QD_Message::toast("设备不支持短信");
        return;
    }
    std::shared_ptr<uikit::UIMessageComposeView>& composer = openSMSComposer();
    // A composer still open from an earlier call is dismissed before its slot is reused.
    if (composer) composer->dismiss();
    composer = std::make_shared<uikit::UIMessageComposeView>(
        std::vector<std::string>{}, text ? text : "",
        [](int result) { WeiboManager::getInstance()->onSMSFinished(result); });
    composer->present();
}

void WeiboManager::onSMSFinished(int result)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (result == uikit::UIMessageComposeView::Sent) QD_Message::toast("发送成功");
    else if (result == uikit::UIMessageComposeView::Failed) QD_Message::toast("发送失败");
    else QD_Message::toast("取消发送");
    // Moving the pointer out empties the slot, so smsComposer returns null from here on and a
    // second report finds nothing to dismiss. The copy captured by the posted task below keeps the
    // object alive until that task has run.
    std::shared_ptr<uikit::UIMessageComposeView> composer = std::move(openSMSComposer());
    if (!composer) return;
    composer->dismiss();
    // Released after this frame: the report runs inside one of its buttons.
    PelkMainQueue::shared().post([composer] {});
}

uikit::UIMessageComposeView* WeiboManager::smsComposer() const { return openSMSComposer().get(); }

void WeiboManager::postWithStringAndImage(const char* text, const char* imagePath)
{
    m_viewController->postString(text ? text : "", imagePath);
}

void WeiboManager::postWithStringAndImageTC(const char* text, const char* imagePath)
{
    m_viewController->postStringTC(text ? text : "", imagePath);
}

void WeiboManager::onLoginSuccess()
{
    QD_Message::toast("登录成功");
    // The kind is stored before the delegate is told, so a window that reads getWeiboType while
    // redrawing sees the new binding.
    defaults()->setIntegerForKey("LastWeiboType", m_nBindType);
    defaults()->flush();
    if (QD_LayerWindow* delegate = getDelegate()) delegate->onResetWnd();
    if (!QD_RoleData::getInstance()->getisBindWeibo()) cs_invite_bind_weibo();
}

void WeiboManager::onLoginFail() { QD_Message::toast("登录失败"); }

void WeiboManager::onLogOutSuccess()
{
    QD_Message::toast("解除绑定成功");
    // As on login, the stored kind changes before the delegate redraws.
    defaults()->setIntegerForKey("LastWeiboType", 0);
    defaults()->flush();
    if (QD_LayerWindow* delegate = getDelegate()) delegate->onResetWnd();
    m_nBindType = 0;
}

void WeiboManager::onLogOutFail() { QD_Message::toast("解除绑定失败"); }

void WeiboManager::onShareSuccess()
{
    // dynamic_cast of a null delegate is null too, so having no window and having a window of
    // another class both end in the plain toast.
    if (auto* share = dynamic_cast<QD_LayerWeiboShare*>(getDelegate())) {
        share->onSuccess();
        return;
    }
    QD_Message::toast("分享成功");
}

void WeiboManager::onShareFail(const char* text)
{
    // The share window shows its own failure message, so `text` is dropped in this branch.
    if (auto* share = dynamic_cast<QD_LayerWeiboShare*>(getDelegate())) {
        share->onFail();
        return;
    }
    QD_Message::toast(text != nullptr ? text : "分享失败");
}

int WeiboManager::cs_invite_bind_weibo()
{
    // Listening starts before the request is sent, so the reply cannot arrive without a receiver.
    // The return value is 1 in every case.
    BindRewardReceiver::listen();
    playermsg::send(kBindRewardRequest, kBindRewardReply);
    return 1;
}

void WeiboManager::onBindRewardMailed(SocketResponse* response)
{
    // Listening stops before the response is examined, so even a null or mismatched one ends it; a
    // later claim has to call listen again.
    BindRewardReceiver::stop();
    if (response == nullptr) return;
    SerBuffer* data = response->getData();
    if (playermsg::openReply(data) != kBindRewardReply) return;
    uint8_t result = 0;
    // The result is read and not judged: the reward is in the mail either way.
    if (!playermsg::WireReader(data).u8(result)) engine::CCLog("weibo: the binding reward reply has no result");
    QD_Message::toast("微博绑定成功，奖品已经发放到邮箱！");
}

void WeiboManager::resetForTests()
{
    BindRewardReceiver::stop();
    // The clients go first because the move assignment replaces members in declaration order,
    // which would destroy the old controller while they still pointed to it.
    m_tcClient.reset();
    m_sinaClient.reset();
    *this = WeiboManager();
}
