/*
 * Posts a text message to the gateway peer as JSON and reduces the answer to one boolean; install
 * makes send the composer's sender.
 */
#include "TextMessageGateway.h"

#include <json/value.h>

#include <memory>
#include <utility>

#include "ClientSettings.h"
#include "PeerRequest.h"
#include "UIMessageComposeView.h"

void TextMessageGateway::send(const std::vector<std::string>& recipients, const std::string& body,
                              std::function<void(bool sent)> done)
{
    Json::Value message(Json::objectValue);
    // Set to an array first, so an empty recipient list still goes out as [] and not null.
    Json::Value& to = message["recipients"] = Json::Value(Json::arrayValue);
    for (const std::string& recipient : recipients) to.append(recipient);
    message["body"] = body;
    peerservice::post(client::ClientSettings::shared().textMessageServer, "send", message,
                      [done = std::move(done)](bool ok, const Json::Value& answer) {
                          // isObject comes first because JsonCpp refuses a lookup by name on, say,
                          // an array. {"sent": 1} counts as not sent, being no boolean.
                          const bool sent = ok && answer.isObject() && answer["sent"].isBool() &&
                                            answer["sent"].asBool();
                          if (done) done(sent);
                      });
}

void TextMessageGateway::install() { uikit::UIMessageComposeView::setSender(&TextMessageGateway::send); }
