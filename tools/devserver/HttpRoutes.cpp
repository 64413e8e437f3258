/*
 * Builds the services of the HTTP side around one shared world state and game, and picks the
 * service for a request by its path. Both public entries pass through guarded, which turns an
 * exception into a plain 500. The SDK service reaches the state and the game through callbacks set
 * in the constructor, so the state and the game must outlive this object.
 */
#include "HttpRoutes.h"

#include <exception>
#include <utility>
#include <mutex>

namespace devserver {

HttpRoutes::HttpRoutes(WorldState& state, GameService& game, int gamePort, LogSink log, std::string explorerKey)
    : m_game(game),
      m_log(log),
      m_accounts(state, gamePort, log, &m_budget),
      m_sdk(state.world().sdk, log,
            [&state](const std::string& name, const std::string& token) {
                // The session and account callbacks run while a request is being handled, so they
                // take the state's mutex themselves.
                std::lock_guard<std::mutex> lock(state.mutex);
                state.openSdkSession(name, token);
            },
            [&game](uint32_t roleId, uint32_t yuan) { game.creditPayment(roleId, yuan); },
            [&state](const std::string& loginName) -> uint32_t {
                std::lock_guard<std::mutex> lock(state.mutex);
                const AccountEntry* entry = state.findSdkAccount(loginName);
                // A login without an account entry, or whose account has no role yet, yields 0.
                return entry != nullptr && entry->account.role ? entry->account.accid : 0;
            },
            &m_budget),
      m_textGateway(log),
      m_microblog(state.world().sharing, log),
      m_explorerReads(state, std::move(explorerKey)) {}

peernet::HttpReply HttpRoutes::answer(const peernet::HttpRequest& request) { return guarded(request, false); }

peernet::HttpReply HttpRoutes::answerActivation(const peernet::HttpRequest& request) {
    return guarded(request, true);
}

peernet::HttpReply HttpRoutes::route(const peernet::HttpRequest& request) {
    // A request that carries an error goes to the account service before its path is looked at.
    if (!request.error.empty()) return m_accounts.handle(request);
    const std::string path = request.path();
    // The first match wins, so the order of these tests decides between overlapping paths.
    if (path.rfind(TextGatewayService::kBase, 0) == 0) return m_textGateway.handle(request);
    if (MicroblogService::handles(path)) return m_microblog.handle(request);
    if (path.rfind(SdkService::kBase, 0) == 0) return m_sdk.handle(request);
    if (SharingService::handles(path)) return m_game.sharing().handle(request);
    if (SdkService::isPaymentPath(path)) return m_sdk.handlePayment(request);
    if (ExplorerReads::handles(path)) return m_explorerReads.handle(request);
    return m_accounts.handle(request);
}

peernet::HttpReply HttpRoutes::guarded(const peernet::HttpRequest& request, bool activation) {
    try {
        return activation ? m_accounts.handleActivation(request) : route(request);
    } catch (const std::exception& e) {
        m_log("http " + request.method + " " + request.path() + ": answered 500: " + e.what());
    } catch (...) {
        m_log("http " + request.method + " " + request.path() + ": answered 500");
    }
    // Reached only from a catch block; the exception's text stays in the log and the reply body is
    // fixed.
    peernet::HttpReply reply;
    reply.status = 500;
    reply.body = "the request could not be answered";
    return reply;
}

}  // namespace devserver
