/*
 * Polls a VersionManager each frame while it compares and downloads resource files, shows its
 * progress, and replaces this window with the first-login panel once it has finished. When the
 * list of files is ready, the download starts at once on wifi; otherwise a question with the size
 * waits for onCommit or onCancel. m_bAsked keeps that step from repeating on every frame, and
 * m_bDownloading decides whether progress is shown. onResetWnd starts a new round with a new
 * manager.
 */
#include "features/login/QD_LayerVersionCheck.h"

#include <cstdio>
#include <string>

#include "ClientSettings.h"
#include "OCandCppHelper.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/VersionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "ui/widgets/NodeText.h"

namespace {

// 1024 * 1024, so 5242880 bytes are shown as 5.0MB.
constexpr float kBytesPerMegabyte = 1048576.0f;

/// part * 100 / whole as "%.1f%%"; "0.0%" when whole is 0.
std::string percentText(float part, float whole) {
    // For example, 3 of 8 gives "37.5%". The test for 0 avoids a division by zero while no total
    // is known.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", whole != 0 ? part * 100.0f / whole : 0.0f);
    return text;
}

}  // namespace

QD_LayerVersionCheck* QD_LayerVersionCheck::create() {
    auto* window = new QD_LayerVersionCheck();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerVersionCheck::~QD_LayerVersionCheck() {
    // Gives back the reference taken in onResetWnd.
    if (m_pManager) m_pManager->release();
    releaseMember(m_pDescription);
    releaseMember(m_pPercent);
    releaseMember(m_pInitButton);
}

bool QD_LayerVersionCheck::init() {
    if (!engine::CCLayer::init()) return false;
    if (engine::CCNode* root = loadResource("ccbfiles/gui_start_launcher.ccbi")) addChild(root);
    // Scheduled without an interval, so updateStatus runs every frame. onResetWnd follows the
    // layout loading because it writes to the bound labels and the button.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerVersionCheck::updateStatus));
    onResetWnd();
    return true;
}

void QD_LayerVersionCheck::onResetWnd() {
    nodetext::setText(m_pPercent, "0%");
    nodetext::setText(m_pDescription, "检查文件中,请稍后...");
    m_bAsked = false;
    m_bDownloading = false;
    // The button restarts the check, so it stays disabled until a failure or a cancel enables it.
    if (m_pInitButton) m_pInitButton->setEnabled(false);
    if (m_pManager) m_pManager->release();
    m_pManager = engine::VersionManager::create(client::ClientSettings::shared().resourceServer);
    // Each round uses a new manager and the previous one is released above. The retain keeps the
    // new one past the current frame; the destructor or the next reset releases it.
    m_pManager->retain();
    m_pManager->init();
}

bool QD_LayerVersionCheck::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node) {
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "description", node, m_pDescription) || bindMember(name, "percent", node, m_pPercent) ||
           bindMember(name, "m_pInitButton", node, m_pInitButton);
}

engine::CallFuncOSelector QD_LayerVersionCheck::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name) {
    if (target != this || !name) return nullptr;
    if (std::string(name) == "onInitClicked")
        return static_cast<engine::CallFuncOSelector>(&QD_LayerVersionCheck::onInitClicked);
    return nullptr;
}

void QD_LayerVersionCheck::updateStatus(float) {
    if (!m_pManager) return;
    // Tested before the status, so a finished manager leads straight to the next window and no
    // text is updated any more.
    if (m_pManager->isFinished()) {
        // Replacing removes this window; the frame's pool keeps it alive
        // until its scheduler call has returned.
        retain();
        autorelease();
        replaceLayer(QD_LayerFirstLogin::create(), false);
        return;
    }
    switch (m_pManager->getStatus()) {
    case engine::VersionManager::kComparing:
        nodetext::setText(m_pDescription, "检查文件中,请稍后...");
        // With 30 of 120 files checked this shows "25.0%".
        nodetext::setText(m_pPercent, percentText(static_cast<float>(m_pManager->getCheckedCount()),
                                        static_cast<float>(m_pManager->getTotalCount())));
        break;
    case engine::VersionManager::kListReady: {
        // The manager keeps reporting this status, so the flag lets the wifi test and the question
        // happen once per round.
        if (!m_bAsked) {
            m_bAsked = true;
            if (OCandCppHelper::isconnectWIFI()) {
                m_bDownloading = true;
                m_pManager->download();
            } else {
                char text[512];
                std::snprintf(text, sizeof text,
                              "您当前未使用wifi连接，2G网络更新较慢，此次更新的大小为%.1fMB，请问您是否需要继续更新？",
                              static_cast<float>(m_pManager->getTotalSize()) / kBytesPerMegabyte);
                QD_Message::sharedQD_Message()->showMessage(
                    "", text, "继续更新", "稍后更新", this,
                    static_cast<engine::CallFuncOSelector>(&QD_LayerVersionCheck::onCommit),
                    static_cast<engine::CallFuncOSelector>(&QD_LayerVersionCheck::onCancel));
                // Leaves the switch without progress texts, as nothing is downloading until the
                // player answers.
                break;
            }
        }
        // Also holds after a cancel: without it, the next frame would overwrite the text onCancel
        // has set.
        if (!m_bDownloading) break;
        // With 2621440 of 10485760 bytes done, the labels show "25.0%" and 2.5MB/10.0MB.
        const float complete = static_cast<float>(m_pManager->getCompleteSize());
        const float total = static_cast<float>(m_pManager->getTotalSize());
        nodetext::setText(m_pPercent, percentText(complete, total));
        char text[128];
        std::snprintf(text, sizeof text, "下载中，进度：%.1fMB/%.1fMB。", complete / kBytesPerMegabyte,
                      total / kBytesPerMegabyte);
        nodetext::setText(m_pDescription, text);
        break;
    }
    // Runs on each frame while the failure lasts; repeating it changes nothing. The enabled button
    // is the way to a new attempt.
    case engine::VersionManager::kFailed:
        m_bDownloading = false;
        nodetext::setText(m_pDescription, "请检查您的网络,点击屏幕任意位置可尝试重新连接");
        if (m_pInitButton) m_pInitButton->setEnabled(true);
        break;
    default:
        break;
    }
}

void QD_LayerVersionCheck::onInitClicked(engine::CCObject*) { dirty(); }

void QD_LayerVersionCheck::onCommit(engine::CCObject*) {
    // Lets updateStatus show progress from the next frame on; the wifi path sets the same flag
    // itself.
    m_bDownloading = true;
    if (m_pManager) m_pManager->download();
}

// m_bAsked stays set, so the question does not come back on the next frame while the manager still
// reports a ready list. Only onResetWnd clears it.
void QD_LayerVersionCheck::onCancel(engine::CCObject*) {
    m_bDownloading = false;
    nodetext::setText(m_pDescription, "更新暂未进行，点击屏幕任意位置，重新检查更新。");
    if (m_pInitButton) m_pInitButton->setEnabled(true);
}
