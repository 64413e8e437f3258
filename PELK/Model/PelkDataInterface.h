#pragma once

// The SDK's only client of the publisher's account and payment server. Every
// operation is one form POST to base + endpoint, run on a background worker,
// whose answer becomes a reply dictionary ("result": the server's codes,
// first code 0 meaning success; {"result": [-1]} for any failure) handed to
// the completion exactly once, on the main queue. Guarded operations return
// -2 and send nothing without a usable project, else 0.
//
// Over a plain-http base whose host is not loopback, the operations that
// carry a password or card secret ("lgn.lg", "reg.lg", "cpd.do", "alg.lg",
// "pyee.lg") send nothing and complete with [-1]. Logs name the endpoint and
// the result codes, never a value.

#include <json/value.h>

#include <functional>
#include <string>

#include "Utility/PelkFormData.h"

using PelkCompletion = std::function<void(const Json::Value& reply)>;

class PelkDataInterface {
public:
    static PelkDataInterface* sharedInstance();

    int loginWithProjectId(const std::string& projectId, const std::string& productId, const std::string& serverId,
                           const std::string& deviceId, const std::string& userName, const std::string& password,
                           const std::string& market, PelkCompletion completion);
    int registerWithUserName(const std::string& userName, const std::string& password, const std::string& projectId,
                             const std::string& productId, const std::string& serverId, const std::string& deviceId,
                             const std::string& imsi, const std::string& market, PelkCompletion completion);
    int changePasswordWithUserName(const std::string& userName, const std::string& oldPassword,
                                   const std::string& newPassword, PelkCompletion completion);
    int registerFastWithProjectId(const std::string& projectId, const std::string& productId,
                                  const std::string& serverId, const std::string& deviceId, const std::string& imsi,
                                  const std::string& market, PelkCompletion completion);
    int alipayRechargeWithRechargeProjectId(const std::string& rechargeProjectId, const std::string& serverId,
                                            const std::string& userName, const std::string& roleName,
                                            const std::string& paymentAccount, int requestId,
                                            PelkCompletion completion);
    int tenpayRechargeWithRechargeProjectId(const std::string& rechargeProjectId, const std::string& serverId,
                                            const std::string& userName, const std::string& roleName,
                                            const std::string& paymentAccount, int requestId,
                                            PelkCompletion completion);
    int uppayRechargeWithRechargeProjectId(const std::string& rechargeProjectId, const std::string& serverId,
                                           const std::string& userName, const std::string& roleName,
                                           const std::string& paymentAccount, int requestId,
                                           PelkCompletion completion);
    int yeepayRechargeWithRechargeProjectId(const std::string& rechargeProjectId, const std::string& serverId,
                                            const std::string& userName, const std::string& roleName,
                                            const std::string& paymentAccount, int requestId, int type,
                                            const std::string& carNumber, const std::string& carPassword,
                                            PelkCompletion completion);
    int getMessageListWithProjectId(const std::string& projectId, const std::string& serverId,
                                    const std::string& userName, const std::string& roleName,
                                    const std::string& imsi, int requestId, PelkCompletion completion);
    int notifiedServerWithUserName(const std::string& userName, const std::string& messageOrderId,
                                   const std::string& serverType, int status, const std::string& amountMoney,
                                   const std::string& imsi, PelkCompletion completion);
    int commitUserBehaviorWithProjectId(const std::string& projectId, const std::string& serverId,
                                        const std::string& userName, const std::string& actionType,
                                        const std::string& extraInfo, PelkCompletion completion);
    int queryPaymentChannelWithServerId(const std::string& serverId, PelkCompletion completion);
    int commitDeviceInfoWithProjectId(const std::string& projectId, const std::string& userName,
                                      const std::string& systemVersion, const std::string& deviceType,
                                      const std::string& imei, const std::string& imsi, const std::string& deviceID,
                                      const std::string& latitude, const std::string& longtitude,
                                      const std::string& networkType, const std::string& sdkVersion,
                                      PelkCompletion completion);
    void queryRechargeStatusWithRechargeId(const std::string& rechargeId, PelkCompletion completion);
    void getPayCancelUrlMessageWithCompletion(PelkCompletion completion);
    void commitPayCancelUrlMessageWithOrderId(const std::string& orderId, const std::string& message,
                                              const std::string& account, PelkCompletion completion);

    /// The common send path: the pairs form the body (`hasBody` false sends
    /// none and no "Content-Length"); `carriesSecret` withholds the request
    /// from a plain-http base that is not loopback.
    void addRequest(const pelk::FormPairs& pairs, const std::string& endpoint, PelkCompletion completion,
                    bool hasBody = true, bool carriesSecret = false);

    /// Whether secrets may go to this base: https, or http to 127.0.0.0/8,
    /// ::1 or "localhost".
    static bool secretsMayTravelTo(const std::string& base);

    /// Largest answer taken; a longer one is a failure.
    static constexpr size_t kMaxAnswerBytes = 1024 * 1024;

private:
    PelkDataInterface() = default;
    /// -2 unless the project is usable, else 0.
    static int guard();
    /// The order requests of the web and plug-in channels: the same six pairs.
    int orderRequest(const std::string& endpoint, const std::string& rechargeProjectId, const std::string& serverId,
                     const std::string& userName, const std::string& roleName, const std::string& paymentAccount,
                     int requestId, PelkCompletion completion);
};
