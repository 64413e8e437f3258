/*
 * Opens the login background and decides whether the player must visit the store before the
 * resource update window appears. After the layout is loaded, an action starts the version check,
 * which is skipped once a stored flag says it was done. The reply leads either to an update box or
 * straight to the update window. A failed check shows a message and also goes on to that window.
 */
#include "features/login/QD_SceneLoginBackground.h"

#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ClientSettings.h"
#include "OCandCppHelper.h"
#include "actions/CCCallFunc.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_LayerVersionCheck.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "support/CCUserDefault.h"

namespace {

constexpr const char* kUpdateTitle = "更新";
constexpr const char* kUpdateText =
    "训练师，当前游戏需要更新后才能进入游戏。请点击更新切换到应用商店进行更新。如果更新中后登录存在问题，请卸载游戏后，"
    "再重新下载并安装。";
constexpr const char* kCheckFailed = "版本检测连接超时，检查网路";

bool isWebLink(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

engine::CCScene* QD_SceneLoginBackground::scene() {
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    // A layer that cannot be made still gives a scene, only an empty one.
    if (QD_SceneLoginBackground* layer = create()) scene->addChild(layer);
    return scene;
}

QD_SceneLoginBackground* QD_SceneLoginBackground::create() {
    auto* layer = new QD_SceneLoginBackground();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QD_SceneLoginBackground::~QD_SceneLoginBackground() { releaseMember(m_pLabelVersion); }

bool QD_SceneLoginBackground::init() {
    if (!engine::CCLayer::init()) return false;
    engine::CCNode* root = loadResource("ccbfiles/gui_login_main.ccbi");
    if (root) addChild(root);
    // The label is bound during loadResource, so the version can only be written after it; a
    // layout without the label is accepted.
    if (m_pLabelVersion) m_pLabelVersion->setString(OCandCppHelper::getVervion());
    // Run as an action, the check does not start inside init but once the layer is on stage in a
    // running scene.
    runAction(engine::CCCallFunc::create(
        this, static_cast<engine::CallFuncSelector>(&QD_SceneLoginBackground::sendMainVersionCheck)));
    return true;
}

bool QD_SceneLoginBackground::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node) {
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    bindMember(name, "m_pLabelVersion", node, m_pLabelVersion);
    return true;
}

void QD_SceneLoginBackground::sendMainVersionCheck() {
    // The flag lives in the user defaults and so outlasts this layer. While it is set, no request
    // is sent.
    if (engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate")) {
        pushUpdateWindow();
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
    // The whole URL is sent; nothing is cut.
    std::string url = client::ClientSettings::shared().versionServer;
    url += "update_info?name=";
    url += OCandCppHelper::getProjectName();
    url += "&projectID=";
    url += OCandCppHelper::getProjectID();
    engine::CCLog("sendMainVersionCheck:%s", url.c_str());

    auto* request = new engine::extension::CCHttpRequest();
    request->setRequestType(engine::extension::CCHttpRequest::kHttpGet);
    request->setUrl(url.c_str());
    request->setTag(kVersionCheckTag);
    request->setResponseCallback(this,
                                 static_cast<engine::NodeDataSelector>(&QD_SceneLoginBackground::onHttpMsgRecv));
    engine::extension::CCHttpClient::getInstance()->send(request);
    // The client holds its own reference to the request after send, so the one from new is given
    // up here.
    request->release();
}

void QD_SceneLoginBackground::onHttpMsgRecv(engine::CCNode*, void* data) {
    // Written before the reply is looked at, so a failed check counts as done too.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    auto* response = static_cast<engine::extension::CCHttpResponse*>(data);
    std::string type;
    std::string version;
    std::string url;
    // The order matters: the null test and the status test guard the reads of the response data
    // after them.
    const bool read = response && response->getResponseCode() == 200 &&
                      readGateReply(response->getResponseData()->data(), response->getResponseData()->size(), type,
                                    version, url);
    if (!read) {
        if (response && response->getResponseCode() == 200) engine::CCLog("version check: the reply is not understood");
        QD_Message::sharedQD_Message()->showMessage(kCheckFailed);
        pushUpdateWindow();
        return;
    }
    // Text that is not a number gives 0 and, like any kind other than 1 or 2, goes straight to the
    // update window.
    m_nUpdateKind = std::atoi(type.c_str());
    if (m_nUpdateKind != 1 && m_nUpdateKind != 2) {
        pushUpdateWindow();
        return;
    }
    // Stored before the box is shown, because onUpdateClick reads it later, when this reply is
    // gone.
    m_strUpdateUrl = url;
    if (needsUpdate(version, OCandCppHelper::getVervion()))
        showUpdateBox();
    else
        pushUpdateWindow();
}

void QD_SceneLoginBackground::onUpdateClick(engine::CCObject*) {
    // Only web links leave the game; the store page is one.
    if (isWebLink(m_strUpdateUrl))
        OCandCppHelper::goUpdate(m_strUpdateUrl.c_str());
    else
        engine::CCLog("version check: not opening \"%s\" (not an http or https link)", m_strUpdateUrl.c_str());
    // The box is put up again after each click, so coming back from the store does not let the
    // player past it. With kind 2 the cancel button is still the way on.
    showUpdateBox();
}

void QD_SceneLoginBackground::onCancel(engine::CCObject*) { pushUpdateWindow(); }

// Compares character by character, not number by number, skipping the dots of local only. Server
// "130" against local "1.2.9" matches on 1, then 3 beats 2 and the answer is true. Server "12"
// runs out with everything equal, which gives false, as does an empty string on either side.
bool QD_SceneLoginBackground::needsUpdate(const std::string& server, const std::string& local) {
    size_t i = 0;
    for (size_t j = 0; j < local.size(); ++j) {
        if (i >= server.size() || local[j] == '.') continue;
        const auto s = static_cast<signed char>(server[i]);
        const auto l = static_cast<signed char>(local[j]);
        if (s > l) return true;
        if (s < l) return false;
        ++i;
    }
    return false;
}

// The three outputs are written only when all members are present as strings; on false they are
// unchanged. A reply with "type": 1 as a number is refused, while "type": "1" is accepted.
bool QD_SceneLoginBackground::readGateReply(const char* body, size_t length, std::string& type, std::string& version,
                                            std::string& url) {
    if (!body) return false;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string error;
    // Members are type-checked before any conversion, so no reply can throw
    // past here; the reader itself is guarded too.
    try {
        if (!reader->parse(body, body + length, &root, &error)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Must come before the lookups, since asking an array or a plain value for a named member
    // throws. A missing member reads as null and fails the string test.
    if (!root.isObject()) return false;
    const Json::Value& typeValue = root["type"];
    const Json::Value& versionValue = root["version"];
    const Json::Value& urlValue = root["url"];
    if (!typeValue.isString() || !versionValue.isString() || !urlValue.isString()) return false;
    type = typeValue.asString();
    version = versionValue.asString();
    url = urlValue.asString();
    return true;
}

void QD_SceneLoginBackground::pushUpdateWindow() {
    if (QD_LayerVersionCheck* window = QD_LayerVersionCheck::create()) pushLayer(window, false);
}

void QD_SceneLoginBackground::showUpdateBox() {
    const auto update = static_cast<engine::CallFuncOSelector>(&QD_SceneLoginBackground::onUpdateClick);
    // Kind 2 is the optional update, with a cancel button that leads on to the update window. Kind
    // 1 offers the update button alone.
    if (m_nUpdateKind == 2) {
        QD_Message::sharedQD_Message()->showMessage(kUpdateTitle, kUpdateText, "更新", "取消", this, update,
                                                    static_cast<engine::CallFuncOSelector>(&QD_SceneLoginBackground::onCancel));
    } else {
        QD_Message::sharedQD_Message()->showMessage(kUpdateTitle, kUpdateText, "更新", this, update);
    }
}
