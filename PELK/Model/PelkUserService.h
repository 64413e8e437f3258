#pragma once

// The publisher account logged in on this device and the four account
// operations: login, registration (followed by a login), quick guest
// registration and password change. The names used on the device are kept
// in the user defaults ("userNameList"); their passwords, index for index, in
// the secure store ("passwordList"). Setting a name sends the device record
// once per name ("pelk_devrec/<name>" marks it sent). A successful login
// posts "kNotificationUserLoginSuccess" and slides the SDK window out.
//
// Completions: login, registration and password change get null for success
// and the reply for failure; the guest registration the reverse. Main thread.

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

class PelkJsonFileStore;

class PelkUserService {
public:
    static constexpr const char* kNotificationUserLoginSuccess = "kNotificationUserLoginSuccess";

    /// Called with the reply, or with a null value.
    using Completion = std::function<void(const Json::Value& replyOrNull)>;

    static PelkUserService* sharedInstance();

    int login(const std::string& name, const std::string& userPwd, Completion comple);
    int regist(const std::string& name, const std::string& userPwd, Completion comple);
    int autoRegist(Completion comple);
    int changePasswordWithUserName(const std::string& name, const std::string& oldPassword,
                                   const std::string& newPassword, Completion comple);
    /// Forgets the account in use; the saved lists stay.
    void logout();

    /// "" when logged out.
    const std::string& userName() const { return m_userName; }
    /// Sets the account in use and sends its device record when not yet sent.
    void setUserName(const std::string& name);
    /// Kept in memory only; never written or logged.
    const std::string& password() const { return m_password; }
    void setPassword(const std::string& password) { m_password = password; }
    /// The session token of the latest successful login ("token" of its
    /// reply; "" without one): what the game's account server checks a
    /// session by. Kept in memory only; never written or logged.
    const std::string& sessionToken() const { return m_sessionToken; }
    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }
    const std::string& registerUserName() const { return m_registerUserName; }

    /// The saved names and passwords (strings only; anything else reads "").
    static std::vector<std::string> savedUserNames();
    static std::vector<std::string> savedPasswords();
    /// Changes the saved lists as `change` says, as one step for every client
    /// of the data folder: under one lock over both stores
    /// ("pelk_defaults.json.accounts.lock"), the lists are read from the files
    /// again, changed and both written, so two clients saving at once keep
    /// both accounts, each name with its own password.
    using AccountsChange = std::function<void(std::vector<std::string>& names, std::vector<std::string>& passwords)>;
    static void updateSavedAccounts(const AccountsChange& change);
    /// The same on given stores (the user defaults and the secure store of one folder).
    static void updateSavedAccounts(PelkJsonFileStore& defaults, PelkJsonFileStore& secure, const AccountsChange& change);
    /// Writes both lists together (an update that replaces them).
    static void storeSavedAccounts(const std::vector<std::string>& names, const std::vector<std::string>& passwords);
    /// Called between the update's two writes, the lock held (tests).
    static void setBetweenWritesHookForTests(std::function<void()> hook);

    /// Logged out, nothing pending (tests).
    void resetForTests();

private:
    PelkUserService() = default;
    void handleLoginReply(const std::string& name, const std::string& password, const Json::Value& reply,
                          const Completion& comple);

    std::string m_userName;
    std::string m_password;
    std::string m_sessionToken;
    bool m_isLogin = false;
    std::string m_registerUserName;
    std::string m_registerUserPwd;
    /// Bumped by resetForTests so replies of an earlier test are dropped.
    unsigned m_generation = 0;
};
