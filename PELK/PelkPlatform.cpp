/*
 * Gives the game its entry points, which report refusals as codes: -5 without an online-game
 * project, -2 without a usable one, -4 without a user name. The project and recharge parameters
 * live in PelkConfig, the account in PelkUserService. A project comes from setaProject, or from
 * the bundled file when the login view is opened without one; setting it also fetches the
 * pay-cancel messages and, for a stand-alone game, logs in or registers. The game has to keep
 * calling runFrame, because replies wait in the main queue until it drains them.
 */
#include "PelkPlatform.h"

#include <map>
#include <memory>
#include <mutex>

#include "AlertService.h"
#include "DataModel/PelkUserDefaults.h"
#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "Model/PelkUserService.h"
#include "PelkProject.h"
#include "PelkRechargeParameters.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDevice.h"
#include "Utility/PelkDispatch.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"
#include "ViewControllers/UserLogin/PelkLoginViewController.h"

namespace {

/// A project file is three short ids; anything longer is not one.
constexpr unsigned long kMaxProjectFileBytes = 4096;

/// The project file's text; "" when it is missing, too long or not UTF-8.
std::string readProjectFile()
{
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename("RadudirRes.bundle/projectInfo.txt");
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(files->getFileData(path.c_str(), "rb", &size));
    if (!bytes) return "";
    if (size > kMaxProjectFileBytes) {
        engine::CCLog("sdk: the project file is %lu bytes long; not a project file", size);
        return "";
    }
    // Built with the explicit length, so the text does not depend on a terminating zero. A file of
    // 4096 bytes still gets here, one of 4097 does not.
    std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    if (!pelk::isUtf8(text)) {
        engine::CCLog("sdk: the project file is not UTF-8 text");
        return "";
    }
    return text;
}

}  // namespace

PelkPlatform* PelkPlatform::defaultPlatform()
{
    static std::mutex lock;
    static PelkPlatform* platform = nullptr;
    // Held over both the test and the creation, so two threads making the first call together get
    // one object.
    std::lock_guard<std::mutex> guard(lock);
    if (platform == nullptr) platform = new PelkPlatform();  // lives as long as the process
    return platform;
}

void PelkPlatform::setViewOrientation(unsigned mask) { PelkConfig::sharedInstance()->setOrientation(mask); }

unsigned PelkPlatform::viewOrientation() const { return PelkConfig::sharedInstance()->orientation(); }

bool PelkPlatform::setaProject(const PelkProject& project)
{
    // Refused before anything is stored, so an earlier project stays in force. standAloneGame()
    // reads the project back from PelkConfig and therefore has to follow setProject.
    if (!project.isUsable()) return false;
    PelkConfig::sharedInstance()->setProject(std::make_shared<const PelkProject>(project));
    standAloneGame();
    PelkDataInterface::sharedInstance()->getPayCancelUrlMessageWithCompletion([](const Json::Value& reply) {
        if (pelk::firstResultCode(reply) != 0) return;
        // Filled on a worker over its own copy, published whole on the main
        // thread: a reader never sees a half-filled table.
        PelkBackgroundQueue::shared().async([messages = reply["payMessages"]] {
            auto table = std::make_shared<std::map<std::string, std::string>>();
            if (messages.isArray()) {
                for (const Json::Value& entry : messages) {
                    // isObject() goes first because a keyed lookup on a string or number is an
                    // error in JsonCpp. Unfit entries are skipped one by one, and of two entries
                    // with the same url the later wins.
                    if (!entry.isObject() || !entry["url"].isString() || !entry["message"].isString()) continue;
                    (*table)[entry["url"].asString()] = entry["message"].asString();
                }
            }
            PelkMainQueue::shared().post(
                [table] { PelkConfig::sharedInstance()->publishPayCancelUrlMessage(table); });
        });
    });
    return true;
}

int PelkPlatform::enterLoginView()
{
    PelkConfig* config = PelkConfig::sharedInstance();
    if (!config->project()) {
        int fields = 0;
        const PelkProject project = PelkProject::fromProjectFileText(readProjectFile(), &fields);
        // Three fields show no alert, four show it and still go on to setaProject, two show it and
        // leave no project, which ends in -5 below.
        if (fields != 3) client::AlertService::shared().show("", "渠道信息不对", {"确定"}, 0, nullptr);
        // A file of fewer than three fields leaves no project.
        if (fields >= 3) setaProject(project);
    }
    // Read again because setaProject may just have stored one. It refuses an unusable project, so
    // a file with unusable ids also ends in -5, not -2.
    const auto project = config->project();
    if (!project || !project->isOnlineGame) return -5;
    if (!project->isUsable()) return -2;
    PelkLoginViewController::registerScreen();
    PelkKeyWindow::sharedInstance()->showWindow(kLoginScreen, false);
    return 0;
}

int PelkPlatform::logout()
{
    const auto project = PelkConfig::sharedInstance()->project();
    if (!project || !project->isOnlineGame) return -5;
    PelkUserService::sharedInstance()->logout();
    return 0;
}

int PelkPlatform::enterRechargeCenterView(std::shared_ptr<PelkRechargeParameters> parameters)
{
    const auto project = PelkConfig::sharedInstance()->project();
    if (!project || !project->isUsable()) return -2;
    // Tests the name, not isLogin(): a stand-alone game gets a name without the login flag and
    // still passes.
    if (PelkUserService::sharedInstance()->userName().empty()) return -4;
    PelkConfig::sharedInstance()->setRechargeParameters(std::move(parameters));
    PelkChooseRechargeTypeViewController::registerScreen();
    PelkKeyWindow::sharedInstance()->showWindow(kRechargeScreen, true);
    return 0;
}

std::string PelkPlatform::getUserName() const
{
    PelkUserService* service = PelkUserService::sharedInstance();
    // A name can be held without a login, after a failed login or in a stand-alone game; the flag
    // keeps it from being reported as a session.
    return service->isLogin() ? service->userName() : std::string();
}

std::string PelkPlatform::getSessionToken() const
{
    PelkUserService* service = PelkUserService::sharedInstance();
    return service->isLogin() ? service->sessionToken() : std::string();
}

namespace {

int usableProjectOrMinus2()
{
    const auto project = PelkConfig::sharedInstance()->project();
    return (project && project->isUsable()) ? 0 : -2;
}

}  // namespace

int PelkPlatform::loginWithUserName(const std::string&, const std::string&) const { return usableProjectOrMinus2(); }

int PelkPlatform::registerWithUserName(const std::string&, const std::string&) const
{
    return usableProjectOrMinus2();
}

int PelkPlatform::changePasswordWithUserName(const std::string&, const std::string&, const std::string&) const
{
    return usableProjectOrMinus2();
}

void PelkPlatform::standAloneGame()
{
    const auto project = PelkConfig::sharedInstance()->project();
    if (!project || project->isOnlineGame) return;
    const Json::Value name = PelkUserDefaults::standardUserDefaults().objectForKey("userName");
    const Json::Value password = PelkUserDefaults::secureStore().objectForKey("password");
    // A login needs both halves. If either is missing or empty, the account is registered under
    // the name built from the device and product ids.
    if (!name.isString() || name.asString().empty() || !password.isString() || password.asString().empty()) {
        standAloneGameAutoregist();
        return;
    }
    PelkUserService::sharedInstance()->setUserName(name.asString());
    // The reply is not needed: a stand-alone game stays logged out.
    PelkDataInterface::sharedInstance()->loginWithProjectId(
        project->projectId, project->productId, project->serverId, PelkDevice::sharedInstance()->deviceID(),
        name.asString(), password.asString(), PelkConfig::sharedInstance()->marketFlag(), nullptr);
}

void PelkPlatform::standAloneGameAutoregist()
{
    const auto project = PelkConfig::sharedInstance()->project();
    if (!project) return;
    // The device id, not the link address: every device would otherwise
    // share one account.
    PelkDevice* device = PelkDevice::sharedInstance();
    // Device id "D1" and product "7" give "D1_7", so one device has a separate account per product
    // and asks for the same name on each try.
    const std::string name = device->deviceID() + "_" + project->productId;
    PelkDataInterface::sharedInstance()->registerWithUserName(
        name, name, project->projectId, project->productId, project->serverId, device->deviceID(), device->imsi(),
        PelkConfig::sharedInstance()->marketFlag(), [this, name](const Json::Value& reply) {
            const int code = pelk::firstResultCode(reply);
            // Code 2 is handled like 0. Both halves are written out so that the next
            // standAloneGame() finds them and logs in instead of registering.
            if (code == 0 || code == 2) {
                PelkUserDefaults::standardUserDefaults().setObject("userName", name);
                PelkUserDefaults::standardUserDefaults().synchronize();
                PelkUserDefaults::secureStore().setObject("password", name);
                PelkUserDefaults::secureStore().synchronize();
                PelkUserService::sharedInstance()->setUserName(name);
                return;
            }
            // Counting from 0, a failure at 0 or 1 sends another request and one at 2 does not, so
            // at most three go out. Success does not set the counter back.
            if (m_standAloneRetries <= 1) {
                ++m_standAloneRetries;
                standAloneGameAutoregist();
            }
        });
}

void PelkPlatform::runFrame(float seconds)
{
    // Drained first, so a window that a reply shows or hides is advanced in this same frame.
    PelkMainQueue::shared().drain();
    PelkKeyWindow::sharedInstance()->advance(seconds);
}
