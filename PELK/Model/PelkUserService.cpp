/*
 * Turns account requests into posts through PelkDataInterface and keeps what the replies yield:
 * the account in use in members, the saved accounts in two stores. A successful registration runs
 * on into login(), whose reply ends in handleLoginReply; that fills the members, extends the saved
 * lists, then tells the caller and closes the window. Names and passwords are matched by position,
 * so the code here changes them as a pair through updateSavedAccounts. The members have no lock
 * and belong to the main thread.
 */
#include "Model/PelkUserService.h"

#include <algorithm>

#include "DataModel/PelkFolderLock.h"
#include "DataModel/PelkUserDefaults.h"
#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDevice.h"
#include "Utility/PelkDispatch.h"
#include "platform/CCCommon.h"

namespace {

// Keeps a slot for an item that is not a string, so later positions still match the other list:
// ["a", 5, "b"] gives "a", "", "b". A value that is not an array gives an empty list.
std::vector<std::string> stringsOf(const Json::Value& list)
{
    std::vector<std::string> out;
    if (!list.isArray()) return out;
    for (const Json::Value& item : list) out.push_back(item.isString() ? item.asString() : std::string());
    return out;
}

Json::Value arrayOf(const std::vector<std::string>& items)
{
    Json::Value list(Json::arrayValue);
    for (const std::string& item : items) list.append(item);
    return list;
}

std::function<void()>& betweenWritesHook()
{
    static std::function<void()> hook;
    return hook;
}

/// The project's ids, "" each without a project (the request then returns -2).
PelkProject currentProject()
{
    const auto project = PelkConfig::sharedInstance()->project();
    return project ? *project : PelkProject();
}

}  // namespace

PelkUserService* PelkUserService::sharedInstance()
{
    // Never deleted, so the reply handlers that capture the bare `this` still find the object
    // however late they run.
    static PelkUserService* service = new PelkUserService();  // lives as long as the process
    return service;
}

std::vector<std::string> PelkUserService::savedUserNames()
{
    return stringsOf(PelkUserDefaults::standardUserDefaults().objectForKey(PelkUserDefaults::kUserNameList));
}

std::vector<std::string> PelkUserService::savedPasswords()
{
    return stringsOf(PelkUserDefaults::secureStore().objectForKey(PelkUserDefaults::kPasswordList));
}

void PelkUserService::setBetweenWritesHookForTests(std::function<void()> hook)
{
    betweenWritesHook() = std::move(hook);
}

void PelkUserService::updateSavedAccounts(const AccountsChange& change)
{
    updateSavedAccounts(PelkUserDefaults::standardUserDefaults(), PelkUserDefaults::secureStore(), change);
}

void PelkUserService::updateSavedAccounts(PelkJsonFileStore& defaults, PelkJsonFileStore& secure,
                                          const AccountsChange& change)
{
    // Names and passwords live in two files: one lock over both, from the
    // reading to the second write, or another client's save falls between.
    PelkFolderLock lock;
    if (!lock.take(defaults.path() + ".accounts.lock"))
        engine::CCLog("sdk store: the saved accounts could not be locked; saving unlocked");
    // The stores may hold lists read before another client saved. Without both reloads the change
    // would start from those, and the writes would drop the other client's account.
    defaults.reload();
    secure.reload();
    std::vector<std::string> names = stringsOf(defaults.objectForKey(PelkUserDefaults::kUserNameList));
    std::vector<std::string> passwords = stringsOf(secure.objectForKey(PelkUserDefaults::kPasswordList));
    change(names, passwords);
    defaults.setObject(PelkUserDefaults::kUserNameList, arrayOf(names));
    secure.setObject(PelkUserDefaults::kPasswordList, arrayOf(passwords));
    secure.synchronize();
    if (betweenWritesHook()) betweenWritesHook()();
    defaults.synchronize();
}

void PelkUserService::storeSavedAccounts(const std::vector<std::string>& names,
                                         const std::vector<std::string>& passwords)
{
    // Whatever was read from the files is discarded, so both arguments must have the same length
    // and order.
    updateSavedAccounts([&](std::vector<std::string>& n, std::vector<std::string>& p) {
        n = names;
        p = passwords;
    });
}

int PelkUserService::login(const std::string& name, const std::string& userPwd, Completion comple)
{
    const PelkProject project = currentProject();
    const unsigned generation = m_generation;
    return PelkDataInterface::sharedInstance()->loginWithProjectId(
        project.projectId, project.productId, project.serverId, PelkDevice::sharedInstance()->deviceID(), name,
        userPwd, PelkConfig::sharedInstance()->marketFlag(),
        [this, name, userPwd, comple, generation](const Json::Value& reply) {
            // A request sent at generation 0 and answered after resetForTests has made it 1
            // changes no state, and its completion is not called.
            if (generation != m_generation) return;
            handleLoginReply(name, userPwd, reply, comple);
        });
}

void PelkUserService::handleLoginReply(const std::string& name, const std::string& password,
                                       const Json::Value& reply, const Completion& comple)
{
    // Any code but 0 lands here, the [-1] of a failed request included. The name, password and
    // token already held stay; only the flag drops.
    if (pelk::firstResultCode(reply) != 0) {
        if (comple) comple(reply);
        m_isLogin = false;
        return;
    }
    setUserName(name);
    m_password = password;
    // JsonCpp's keyed lookup accepts only an object or null, hence the check. nullSingleton() is a
    // static value, so the reference stays valid; a token that is missing or not a string replaces
    // the old one with "".
    const Json::Value& token = reply.isObject() ? reply["token"] : Json::Value::nullSingleton();
    m_sessionToken = token.isString() ? token.asString() : std::string();
    m_isLogin = true;
    updateSavedAccounts([&](std::vector<std::string>& names, std::vector<std::string>& passwords) {
        // With either list empty there is nothing to pair by position, so both restart with this
        // account. Otherwise a new name goes to the front of both: names {a, b} with passwords {1,
        // 2} become {c, a, b} with {3, 1, 2}. A name already listed changes neither.
        if (names.empty() || passwords.empty()) {
            names = {name};
            passwords = {password};
        } else if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.insert(names.begin(), name);
            passwords.insert(passwords.begin(), password);
        }
    });
    PelkUserDefaults::standardUserDefaults().synchronize();
    // The members and saved lists are filled by now, so the completion and the observers of the
    // notification can read the new session.
    if (comple) comple(Json::Value());
    PelkPostNotification(kNotificationUserLoginSuccess);
    PelkKeyWindow::sharedInstance()->hideWindowAnimated();
}

int PelkUserService::regist(const std::string& name, const std::string& userPwd, Completion comple)
{
    m_registerUserName = name;
    m_registerUserPwd = userPwd;
    const PelkProject project = currentProject();
    PelkDevice* device = PelkDevice::sharedInstance();
    const unsigned generation = m_generation;
    return PelkDataInterface::sharedInstance()->registerWithUserName(
        name, userPwd, project.projectId, project.productId, project.serverId, device->deviceID(), device->imsi(),
        PelkConfig::sharedInstance()->marketFlag(), [this, comple, generation](const Json::Value& reply) {
            if (generation != m_generation) return;
            if (pelk::firstResultCode(reply) != 0) {
                if (comple) comple(reply);
                return;
            }
            // `comple` moves on with the login, so the caller hears of success only after the
            // login's reply. The int returned by regist() speaks for the registration request
            // alone.
            login(m_registerUserName, m_registerUserPwd, comple);
        });
}

int PelkUserService::autoRegist(Completion comple)
{
    const PelkProject project = currentProject();
    PelkDevice* device = PelkDevice::sharedInstance();
    return PelkDataInterface::sharedInstance()->registerFastWithProjectId(
        project.projectId, project.productId, project.serverId, device->deviceID(), device->imsi(),
        PelkConfig::sharedInstance()->marketFlag(), [comple](const Json::Value& reply) {
            if (!comple) return;
            comple(pelk::firstResultCode(reply) == 0 ? reply : Json::Value());
        });
}

int PelkUserService::changePasswordWithUserName(const std::string& name, const std::string& oldPassword,
                                                const std::string& newPassword, Completion comple)
{
    return PelkDataInterface::sharedInstance()->changePasswordWithUserName(
        name, oldPassword, newPassword, [comple](const Json::Value& reply) {
            if (!comple) return;
            comple(pelk::firstResultCode(reply) == 0 ? Json::Value() : reply);
        });
}

void PelkUserService::logout()
{
    m_userName.clear();
    m_password.clear();
    m_sessionToken.clear();
    m_isLogin = false;
}

void PelkUserService::setUserName(const std::string& name)
{
    // Repeating the current name ends here. After logout() the same name passes again, and the
    // stored marker then decides whether a record goes out.
    if (name == m_userName) return;
    m_userName = name;
    if (name.empty()) return;
    const std::string marker = std::string(PelkUserDefaults::kDeviceRecordPrefix) + name;
    const Json::Value sent = PelkUserDefaults::standardUserDefaults().objectForKey(marker);
    if (sent.isString() && !sent.asString().empty()) return;
    PelkDevice* device = PelkDevice::sharedInstance();
    const unsigned generation = m_generation;
    // The returned code is ignored: without a usable project nothing is sent and no marker is set.
    // The two empty strings are the latitude and longitude.
    PelkDataInterface::sharedInstance()->commitDeviceInfoWithProjectId(
        currentProject().projectId, name, device->systemVersion(), device->deviceType(), device->imei(),
        device->imsi(), device->deviceID(), "", "", device->networkInfo(), device->sdkVersion(),
        [marker, generation, this](const Json::Value& reply) {
            if (generation != m_generation) return;
            // Marked only on code 0, so a failed send for "bob" leaves "pelk_devrec/bob" unset,
            // and the record is tried again when that name is next set anew.
            if (pelk::firstResultCode(reply) == 0) PelkUserDefaults::standardUserDefaults().setObject(marker, "yes");
        });
}

void PelkUserService::resetForTests()
{
    ++m_generation;
    m_userName.clear();
    m_password.clear();
    m_sessionToken.clear();
    m_isLogin = false;
    m_registerUserName.clear();
    m_registerUserPwd.clear();
}
