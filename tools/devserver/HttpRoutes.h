#pragma once

// The dev server's HTTP port in one object, without the socket: which
// service answers which path (the text gateway, the microblog peers, the SDK
// server and its payment pages, the phone store and messaging app, and the
// account server for the rest), and the activation port's one route. What a
// handler throws is answered 500 and logged in one line.

#include "AccountService.h"
#include "CreationBudget.h"
#include "ExplorerReads.h"
#include "GameService.h"
#include "MicroblogService.h"
#include "SdkService.h"
#include "TextGatewayService.h"
#include "WorldState.h"
#include "net/HttpServer.h"

namespace devserver {

class HttpRoutes {
public:
    /// `game` serves the store and messaging peers; `gamePort` is the game
    /// port the account server's replies name; `explorerKey` opens the
    /// explorer's read of a role (empty: closed).
    HttpRoutes(WorldState& state, GameService& game, int gamePort, LogSink log, std::string explorerKey = "");

    /// Answers one request of the HTTP port.
    peernet::HttpReply answer(const peernet::HttpRequest& request);
    /// Answers one request of the activation port.
    peernet::HttpReply answerActivation(const peernet::HttpRequest& request);

    SdkService& sdk() { return m_sdk; }
    TextGatewayService& textGateway() { return m_textGateway; }
    MicroblogService& microblog() { return m_microblog; }

private:
    peernet::HttpReply route(const peernet::HttpRequest& request);
    peernet::HttpReply guarded(const peernet::HttpRequest& request, bool activation);

    GameService& m_game;
    LogSink m_log;
    /// What each source may create, over the game's accounts and the SDK's.
    CreationBudget m_budget;
    AccountService m_accounts;
    SdkService m_sdk;
    TextGatewayService m_textGateway;
    MicroblogService m_microblog;
    ExplorerReads m_explorerReads;
};

}  // namespace devserver
