// The store glue against a scripted store peer on loopback and the fake game
// server: receipts reported with 10190, transactions finished only by a
// 10191 carrying their receipt, failures and restores finished at once with
// the alerts the player sees.

#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "AlertService.h"
#include "CCDirector.h"
#include "UIAlertView.h"
#include "UIKitOverlay.h"
#include "ClientSettings.h"
#include "StoreClient.h"
#include "Classes/Game/features/social/MainQueueWait.h"
#include "../../../../PELK/RoundedRectPaint.h"
#include "model/player/QD_PayTemplete.h"
#include "features/login/QD_VKManager.h"
#include "model/publisher/MyStoreObserver.h"
#include "model/base/PayMentViewBridge.h"
#include "model/login/QD_ServerList.h"
#include "model/publisher/PaymentViewController.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "Classes/Game/features/publisher/SdkToasts.h"

namespace {

using playertest::Bytes;
using roletest::text;

// Compared byte for byte with the alert's message, so the curly quote and the full-width brackets
// must stay exactly as the game shows them.
constexpr const char* kFailure = "You can‘t purchase in app store（购买失败，请重新尝试购买～）";

std::string transactionsReply(const std::string& items) { return "{\"transactions\":[" + items + "]}"; }

std::string purchased(const std::string& id, const std::string& receipt)
{
    return "{\"id\":\"" + id + "\",\"state\":1,\"product\":\"7\",\"receipt\":\"" + receipt + "\"}";
}

/// Reads a 10190 body: receipt, store kind, order, device address, reserved.
struct PayReport {
    std::string receipt;
    uint32_t kind = 0;
    std::string order;
    std::string address;
    // Starts at -1 so that a body cut before its last byte cannot pass for one that carries the
    // expected 0.
    int reserved = -1;
    // Set only when every field was read and the body ended exactly there. A test checks it before
    // it trusts the other fields.
    bool complete = false;
};

// Walks the body with one cursor, `at`: a string (u16 length, then that many bytes), a big-endian
// u32, two more strings and one last byte. The first field that does not fit ends the reading,
// with the fields read so far kept and `complete` still false.
PayReport readReport(const testsupport::ByteVector& body)
{
    PayReport report;
    size_t at = 0;
    auto u16 = [&](uint16_t& v) {
        if (at + 2 > body.size()) return false;
        // High byte first: 0x03 0xE9 gives 1001.
        v = static_cast<uint16_t>(body[at] << 8 | body[at + 1]);
        at += 2;
        return true;
    };
    auto str = [&](std::string& s) {
        uint16_t n = 0;
        // The length has already moved the cursor when the text is checked, so `at + n` is the end
        // of the text. A length of 0 is valid and gives an empty string.
        if (!u16(n) || at + n > body.size()) return false;
        s.assign(body.begin() + at, body.begin() + at + n);
        at += n;
        return true;
    };
    if (!str(report.receipt) || at + 4 > body.size()) return report;
    report.kind = uint32_t(body[at]) << 24 | uint32_t(body[at + 1]) << 16 | uint32_t(body[at + 2]) << 8 | body[at + 3];
    at += 4;
    // Exactly one byte must remain after the address. A missing byte and a surplus one both leave
    // the report incomplete.
    if (!str(report.order) || !str(report.address) || at + 1 != body.size()) return report;
    report.reserved = body[at];
    report.complete = true;
    return report;
}

// Joins the two ends of the glue: `peer` plays the store over HTTP, and the inherited `server`
// plays the game server, which receives 10190 and whose 10191 is handed to the role by deliver().
// The store client, the observer, the alert service and the settings are singletons that outlive a
// test, so SetUp and TearDown both reset them.
class StoreGlue : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        sdktoasts::dropAll();
        ASSERT_TRUE(peer.ok());
        // The client's requests then arrive under this prefix, which is why the routes and the
        // counts below use paths such as /store/finish.
        client::ClientSettings::shared().storeServer = peer.url("/store/");
        client::ClientSettings::shared().storePaymentsAllowed = true;
        StoreClient::shared().resetForTests();
        MyStoreObserver::instance()->resetForTests();
        // Recording mode keeps each alert in a list and lets the test answer it with press(),
        // given the button's index.
        client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
        client::AlertService::shared().clear();
        // By default the store has no transactions and accepts every finish. A test replaces a
        // route before the step that makes the client ask for it.
        peer.route("/store/transactions", reply(transactionsReply("")));
        peer.route("/store/finish", reply("{}"));
        connect();
    }
    void TearDown() override
    {
        // The client and the observer are cleared while the peer is still alive, because the peer
        // is a member and goes only with the fixture.
        StoreClient::shared().resetForTests();
        MyStoreObserver::instance()->resetForTests();
        client::AlertService::shared().clear();
        // Takes back the settings a test may have changed: the store's address, the payment
        // permission and the channel type.
        client::ClientSettings::resetShared();
        sdktoasts::dropAll();
        RoleTest::TearDown();
    }

    static testsupport::ScriptedReply reply(const std::string& body)
    {
        testsupport::ScriptedReply r;
        r.body = body;
        return r;
    }
    /// Runs the main queue and frames until `done` holds; false after 5 s.
    bool runUntil(const std::function<bool()>& done)
    {
        // Passes frame() as the step to repeat, so the scene advances while the store's answers
        // and the server's frames come in.
        return sharetest::runUntil(done, [this] { frame(); });
    }
    /// The role information arrives: the observer is registered (again, in a new run).
    void roleInfo() { deliver(role(), 10102, Bytes()); }
    /// A new run: the store forgets its observer, the glue its pending list.
    void restart()
    {
        // Only the client's side starts anew. The peer's request log and the frames the server
        // received stay, so requestsTo() and reports() keep counting across runs.
        StoreClient::shared().resetForTests();
        MyStoreObserver::instance()->resetForTests();
    }
    size_t pending() const { return MyStoreObserver::instance()->pendingTransactions().size(); }
    /// The transaction ids the peer was told to finish, in order.
    std::vector<std::string> finished() const
    {
        std::vector<std::string> ids;
        for (const auto& request : peer.requests()) {
            if (request.path() != "/store/finish") continue;
            Json::Value body;
            std::istringstream in(request.body);
            in >> body;
            // The finish body names its transaction by id, not by receipt. Two transactions with
            // the same receipt can therefore be told apart here.
            ids.push_back(body["id"].asString());
        }
        return ids;
    }
    size_t requestsTo(const std::string& path) const
    {
        size_t n = 0;
        // The comparison adds 1 for a matching path and 0 for another.
        for (const auto& request : peer.requests()) n += request.path() == path;
        return n;
    }
    /// 10190 frames received so far.
    std::vector<PayReport> reports() const
    {
        std::vector<PayReport> out;
        for (const auto& frame : server.received())
            if (frame.id == 10190) out.push_back(readReport(frame.body));
        return out;
    }
    void addPayItem(uint32_t id)
    {
        auto* item = new QD_PayTemplete();
        item->setID(id);
        role()->getPayTempletes()->addObject(item);
        // The array holds its own reference, so the one that came with `new` is given up here;
        // otherwise the item would outlive the role's list.
        item->release();
    }
    // Null while no alert was recorded. The pointer leads into the service's own list, so the
    // tests ask again after each step instead of keeping it. An answered alert stays in that list
    // until clear().
    const client::Alert* lastAlert() const
    {
        const auto& alerts = client::AlertService::shared().alerts();
        return alerts.empty() ? nullptr : &alerts.back();
    }

    // googletest builds a new fixture for each test, so the request counts start at zero every
    // time.
    testsupport::LoopbackHttpServer peer;
};

TEST_F(StoreGlue, PurchasedReceiptIsReportedAndFinishedOnlyByItsConfirmation)
{
    // Set before roleInfo(), because registering the observer is what makes the client ask for the
    // list.
    peer.route("/store/transactions", reply(transactionsReply(purchased("t1", "R-ONE"))));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return pending() == 1; }));
    ASSERT_TRUE(server.waitForFrames(1));
    // Counts only the 10190 frames; the wait above is met by a frame of any id.
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    // A copy, because reports() builds a new vector on each call and a reference into it would
    // dangle after this line.
    const PayReport report = reports()[0];
    ASSERT_TRUE(report.complete);
    EXPECT_EQ("R-ONE", report.receipt);
    EXPECT_EQ(1001u, report.kind);
    // This spelling is the value that goes over the wire, so it must not be corrected on this side
    // alone.
    EXPECT_EQ("unkown", report.order);
    // Twelve lower-case hex digits without separators: six bytes written out.
    ASSERT_EQ(12u, report.address.size());
    EXPECT_EQ(std::string::npos, report.address.find_first_not_of("0123456789abcdef")) << report.address;
    EXPECT_EQ(0, report.reserved);
    EXPECT_TRUE(finished().empty()) << "reported, not finished";

    // Verdicts 1 to 4 carry the receipt and finish it; others leave it pending.
    struct Case {
        uint8_t result;
        bool finishes;
    };
    // The verdicts that finish nothing come first and share the one pending t1. After 1 has
    // finished it, each later case finds nothing pending and starts a new run, so the four
    // finishing verdicts give four finishes of t1.
    const Case cases[] = {{0, false}, {5, false}, {9, false}, {1, true}, {2, true}, {3, true}, {4, true}};
    int expectedFinished = 0;
    for (const Case& c : cases) {
        if (pending() == 0) {
            peer.route("/store/transactions", reply(transactionsReply(purchased("t1", "R-ONE"))));
            // The restart must come before roleInfo(): the observer has to be forgotten before it
            // can be registered again and the store asked for its list.
            restart();
            roleInfo();
            ASSERT_TRUE(runUntil([&] { return pending() == 1; })) << int(c.result);
        }
        // The body depends on the verdict: 1 to 4 are followed by the receipt, and 1 also by a u32
        // and a byte. The verdicts 0, 5 and 9 are sent as the single byte.
        Bytes body = Bytes().u8(c.result);
        if (c.result >= 1 && c.result <= 4) text(body, "R-ONE");
        if (c.result == 1) body.u32(600).u8(0);
        deliver(role(), 10191, body);
        if (c.finishes) ++expectedFinished;
        // The pending list changes within deliver() itself, so it is checked at once. The finish
        // is an HTTP request and has to be waited for.
        EXPECT_EQ(c.finishes ? 0u : 1u, pending()) << int(c.result);
        // A running total over all cases: 0 through the first three, then 1, 2, 3 and 4. A finish
        // sent for a wrong verdict would push the count past the expected number.
        ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == size_t(expectedFinished); }))
            << int(c.result);
    }
    EXPECT_EQ(std::vector<std::string>(4, "t1"), finished());
}

// The store knows the buyer by his game session: every request that lists,
// buys or finishes names the login ticket of the game's login.
TEST_F(StoreGlue, TheStoreIsAskedInThePlayersGameSession)
{
    Json::Value login(Json::objectValue);
    login["server_list"] = "1,Big,300,h,1\n";
    login["login_ticket"] = "ticket-42";
    // The login reply must be taken in before the first store request, since the session in the
    // requests comes from it.
    ASSERT_TRUE(QD_ServerList::getInstance()->initList(login));
    peer.route("/store/transactions", reply(transactionsReply(purchased("t1", "R-ONE"))));
    peer.route("/store/products", reply(R"({"products":["7"]})"));
    peer.route("/store/payments", reply(R"({"transaction":)" + purchased("p1", "R-PAID") + "}"));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return pending() == 1; }));
    // The purchase first asks for the products, then raises the confirmation alert. The payment is
    // sent once button 1 is pressed.
    PayMentViewBridge::sharedPayMentView()->paymentController()->setPayment("7");
    ASSERT_TRUE(runUntil([&] { return !client::AlertService::shared().alerts().empty(); }));
    ASSERT_TRUE(client::AlertService::shared().press(1));
    // Two are pending now: t1 from the list and p1 from the payment.
    ASSERT_TRUE(runUntil([&] { return pending() == 2; }));
    // Confirms R-ONE alone, so one finish is sent and p1 stays pending.
    Bytes confirmation = Bytes().u8(1);
    text(confirmation, "R-ONE");
    confirmation.u32(600).u8(0);
    deliver(role(), 10191, confirmation);
    ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == 1; }));

    size_t named = 0;
    for (const auto& request : peer.requests()) {
        Json::Value body;
        std::istringstream in(request.body);
        in >> body;
        if (request.path() == "/store/products") {
            EXPECT_FALSE(body.isMember("session")) << "the catalogue is anyone's";
            continue;
        }
        // A body without the member would read as an empty string here and fail, so this also
        // proves that the session is present.
        EXPECT_EQ("ticket-42", body["session"].asString()) << request.path();
        ++named;
    }
    // One request each to transactions, payments and finish. The products request left the loop
    // before the count.
    EXPECT_EQ(3u, named) << "the list, the payment and the finish";
    // The server list is a singleton, so it is dropped here to keep this login out of the tests
    // that follow.
    QD_ServerList::destroyInstance();
}

TEST_F(StoreGlue, AnUnfinishedPurchaseIsReportedAgainInTheNextRun)
{
    // The route stays as it is for the whole test: a transaction that was not finished is listed
    // again when the next run asks.
    peer.route("/store/transactions", reply(transactionsReply(purchased("t9", "R-NINE"))));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    // The run ends before the server confirms.
    restart();
    roleInfo();
    // Two in all, one from each run, because the server's record of frames is not reset by
    // restart().
    ASSERT_TRUE(runUntil([&] { return reports().size() == 2; }));
    EXPECT_EQ("R-NINE", reports()[1].receipt);
    EXPECT_EQ(1u, pending());
    EXPECT_TRUE(finished().empty());
}

TEST_F(StoreGlue, EachConfirmationFinishesItsOwnTransaction)
{
    // The first and the third share a receipt, so the receipt alone does not single out a
    // transaction and the order of the pending list decides.
    peer.route("/store/transactions",
               reply(transactionsReply(purchased("a", "R-A") + "," + purchased("b", "R-B") + "," +
                                       purchased("c", "R-A"))));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return pending() == 3; }));

    // A receipt of no pending transaction, and an empty one, change nothing.
    deliver(role(), 10191, text(Bytes().u8(3), "R-NOBODY"));
    deliver(role(), 10191, text(Bytes().u8(3), ""));
    EXPECT_EQ(3u, pending());

    deliver(role(), 10191, text(Bytes().u8(3), "R-B"));
    // Waiting for exactly one finish also shows that the two confirmations before this one sent
    // none.
    ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == 1; }));
    EXPECT_EQ(std::vector<std::string>{"b"}, finished());
    // Two with one receipt: each confirmation finishes the first still pending.
    deliver(role(), 10191, text(Bytes().u8(3), "R-A"));
    ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == 2; }));
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), finished());
    // One confirmation takes one transaction, even though c carries the same receipt as a.
    ASSERT_EQ(1u, pending());
    EXPECT_EQ("c", MyStoreObserver::instance()->pendingTransactions()[0].identifier);
}

TEST_F(StoreGlue, AReceiptHoldingAZeroByteIsReportedWholeAndFinishedByItsConfirmation)
{
    // "R\u0000TAIL" in the store's answer: six bytes, the second zero.
    const std::string receipt("R\0TAIL", 6);
    peer.route("/store/transactions", reply(transactionsReply(purchased("z", "R\\u0000TAIL"))));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    // Compares std::string with std::string, so the length and the bytes after the zero count as
    // well. A C string on the way would have cut the receipt to "R".
    EXPECT_EQ(receipt, reports()[0].receipt);

    // The confirmation of the receipt cut at its zero byte finishes nothing.
    deliver(role(), 10191, text(Bytes().u8(3), "R"));
    EXPECT_EQ(1u, pending());
    deliver(role(), 10191, text(Bytes().u8(3), receipt));
    ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == 1; }));
    EXPECT_EQ(std::vector<std::string>{"z"}, finished());
    EXPECT_EQ(0u, pending());
}

TEST_F(StoreGlue, FailedAndRestoredTransactionsAreFinishedAtOnce)
{
    // Makes 7 a known pay item. Of the restored transactions below, r7 is then found, while 99 is
    // not in the table and "seven" is not a number.
    addPayItem(7);
    struct Case {
        const char* transaction;
        bool alert;
        bool popupsGo;  ///< the game's pop-ups removed in the end
    };
    // Error 2 ends quietly but still takes the pop-ups away, and error 5 alerts. Of the restores,
    // the known item leaves the pop-ups alone, and the two that match no item alert like a
    // failure.
    const Case cases[] = {
        {R"({"id":"f2","state":2,"product":"7","error":2})", false, true},
        {R"({"id":"f5","state":2,"product":"7","error":5})", true, true},
        {R"({"id":"r7","state":3,"product":"7","originalProduct":"7"})", false, false},
        {R"({"id":"r99","state":3,"product":"99","originalProduct":"99"})", true, true},
        {R"({"id":"rx","state":3,"product":"seven"})", true, true},
    };
    // Grows by one per case because the peer's log covers the whole loop.
    size_t finishes = 0;
    for (const Case& c : cases) {
        // Empties the record so that the alert count below belongs to this case alone.
        client::AlertService::shared().clear();
        // Stands for the waiting box the player sees during a purchase, so that box() can show
        // whether the glue removed it.
        QD_Message::sharedQD_Message()->showMessage("", "waiting", "确定");
        peer.route("/store/transactions", reply(transactionsReply(c.transaction)));
        restart();
        roleInfo();
        ++finishes;
        ASSERT_TRUE(runUntil([&] { return requestsTo("/store/finish") == finishes; })) << c.transaction;
        // A failed or restored transaction waits for no 10191, so it has left the list by the time
        // its finish arrives.
        EXPECT_EQ(0u, pending()) << c.transaction;
        ASSERT_EQ(c.alert ? 1u : 0u, client::AlertService::shared().alerts().size()) << c.transaction;
        if (c.alert) {
            EXPECT_EQ("Alert", lastAlert()->title);
            EXPECT_EQ(kFailure, lastAlert()->message);
            EXPECT_EQ(std::vector<std::string>{"Close（关闭）"}, lastAlert()->buttons);
            EXPECT_EQ(100, lastAlert()->tag);
            EXPECT_NE(nullptr, box()) << "the pop-ups stay until the alert closes";
            ASSERT_TRUE(client::AlertService::shared().press(0));
        }
        // Runs one frame before looking at the box, so that a removal asked for by the glue or by
        // the alert's button has taken effect.
        frame();
        EXPECT_EQ(c.popupsGo, box() == nullptr) << c.transaction;
        // Removes the box that the r7 case leaves standing, so the next case starts with one box
        // of its own.
        QD_Message::sharedQD_Message()->removeALLMessage();
        frame();
    }
    // Over all five cases nothing went to the game server: only purchased transactions are
    // reported with 10190.
    EXPECT_TRUE(reports().empty());
}

TEST_F(StoreGlue, PurchaseEntryAsksTheStoreAndReportsThePurchase)
{
    PaymentViewController* controller = PayMentViewBridge::sharedPayMentView()->paymentController();
    // Payments not allowed: an alert, nothing asked.
    client::ClientSettings::shared().storePaymentsAllowed = false;
    controller->setPayment("7");
    ASSERT_NE(nullptr, lastAlert());
    EXPECT_EQ("Alert", lastAlert()->title);
    EXPECT_EQ("You can‘t purchase in app store（你没允许应用程序内购买）", lastAlert()->message);
    EXPECT_EQ(std::vector<std::string>{"Close（关闭）"}, lastAlert()->buttons);
    EXPECT_EQ(100, lastAlert()->tag);
    // The permission is checked before the store is contacted, so not even the product list was
    // asked for.
    EXPECT_EQ(0u, requestsTo("/store/products"));
    client::AlertService::shared().press(0);

    // An id the store does not sell.
    client::ClientSettings::shared().storePaymentsAllowed = true;
    peer.route("/store/products", reply(R"({"products":[]})"));
    controller->setPayment("8");
    // Answered alerts stay in the record, so the count runs through the test: 1 for the missing
    // permission, 2 here, 3 for the confirmation and 4 for the unreachable store.
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().alerts().size() == 2; }));
    EXPECT_EQ("错误", lastAlert()->title);
    EXPECT_EQ("无法获取产品信息，购买失败。", lastAlert()->message);
    EXPECT_EQ(100, lastAlert()->tag);
    // With the product missing from the answer, the purchase ends before a payment is sent.
    EXPECT_EQ(0u, requestsTo("/store/payments"));
    client::AlertService::shared().press(0);

    // A sold product: once the player confirms it, the payment goes through
    // and the receipt is reported.
    peer.route("/store/products", reply(R"({"products":["7", 7, "x"]})"));
    peer.route("/store/payments", reply(R"({"transaction":)" + purchased("p1", "R-PAID") + "}"));
    controller->setPayment("7");
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().alerts().size() == 3; }));
    EXPECT_EQ("确认购买", lastAlert()->title);
    ASSERT_TRUE(client::AlertService::shared().press(1));
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    EXPECT_EQ("R-PAID", reports()[0].receipt);
    EXPECT_EQ(1u, pending());
    // Still three: a payment that goes through raises no alert of its own.
    EXPECT_EQ(3u, client::AlertService::shared().alerts().size());

    // The store unreachable: an alert with the store's reason, no tag.
    client::ClientSettings::shared().storeServer = "http://127.0.0.1:1/store/";
    controller->setPayment("7");
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().alerts().size() == 4; }));
    EXPECT_EQ("Alert", lastAlert()->title);
    // The tag tells this alert from the others, which carry 100, although the title is the same.
    EXPECT_EQ(0, lastAlert()->tag);
}

TEST_F(StoreGlue, ThePlayerConfirmsAPaymentKnowingWhatItBuysAndForHowMuch)
{
    // The store's answer names the product and its price; its purchase alert
    // asks about them, and nothing is charged until the player buys.
    peer.route("/store/products",
               reply(R"({"products":["7"],"offers":[{"id":"7","title":"60钻石","price":"￥6.00"},)"
                     R"({"id":"9","title":"not asked for","price":"￥1.00"}]})"));
    peer.route("/store/payments", reply(R"({"transaction":)" + purchased("p3", "R-CONFIRMED") + "}"));
    PaymentViewController* controller = PayMentViewBridge::sharedPayMentView()->paymentController();
    QD_Message::sharedQD_Message()->showMessage("", "waiting", "确定");
    controller->setPayment("7");
    // waiting() is the alert still open, while alerts() also holds the answered ones. It is null
    // again as soon as a button is pressed.
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().waiting() != nullptr; }));
    const client::Alert* asked = client::AlertService::shared().waiting();
    EXPECT_EQ("确认购买", asked->title);
    // Built from the offer whose id was asked for: its price comes first, then its title.
    EXPECT_EQ("是否以￥6.00购买一份“60钻石”？", asked->message);
    EXPECT_EQ((std::vector<std::string>{"取消", "购买"}), asked->buttons);
    // The answer also offered 9, but that entry was not kept, so the text falls back to the bare
    // id and names no price.
    EXPECT_EQ("是否购买一份“9”？", StoreClient::shared().confirmationText("9")) << "only what was asked for is kept";

    // "取消": no payment, no report, no alert; the game's pop-ups go.
    ASSERT_TRUE(client::AlertService::shared().press(0));
    frame();
    EXPECT_EQ(0u, requestsTo("/store/payments"));
    EXPECT_EQ(nullptr, client::AlertService::shared().waiting());
    // The one alert is the confirmation itself; cancelling adds no failure alert to it.
    EXPECT_EQ(1u, client::AlertService::shared().alerts().size());
    EXPECT_EQ(nullptr, box());
    EXPECT_TRUE(reports().empty());

    // "购买": the payment goes through and its receipt is reported.
    controller->setPayment("7");
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().waiting() != nullptr; }));
    ASSERT_TRUE(client::AlertService::shared().press(1));
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    EXPECT_EQ("R-CONFIRMED", reports()[0].receipt);
    EXPECT_EQ(1u, requestsTo("/store/payments"));
}

TEST_F(StoreGlue, TheTopUpPagesBuyPaysThroughTheStoreInABuildOnTheGamesOwnAccounts)
{
    // The shipped bundle's channel: no publisher account to pay with.
    client::ClientSettings::shared().channelType = 0;
    peer.route("/store/products", reply(R"({"products":["7"]})"));
    peer.route("/store/payments", reply(R"({"transaction":)" + purchased("p9", "R-TOPUP") + "}"));
    QD_VKManager* bridge = QD_VKManager::getInstance();
    // The bridge is a singleton, so it is cleared before the purchase, and again at the end, to
    // keep an earlier recharge out of the check below.
    bridge->clearForTests();
    // Enters through the top-up page's bridge instead of the payment controller. With channel type
    // 0 it ends in the same store purchase, confirmation included.
    bridge->setPay("7");
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().waiting() != nullptr; }));
    EXPECT_EQ(0u, requestsTo("/store/payments")) << "nothing is charged before the player confirms";
    ASSERT_TRUE(client::AlertService::shared().press(1));
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    EXPECT_EQ("R-TOPUP", reports()[0].receipt);
    EXPECT_EQ(1u, requestsTo("/store/payments"));
    EXPECT_EQ(nullptr, bridge->lastRecharge()) << "nothing goes to the publisher's centre";
    bridge->clearForTests();
}

TEST_F(StoreGlue, MalformedStoreAnswersAreDroppedWithoutReportsOrSecrets)
{
    testsupport::LogCapture log;
    // Before the good entry come one without a receipt, one with a state the glue does not know,
    // one without an id, and three values that are not objects. The good one stands last, so its
    // report shows that the bad ones did not stop the reading.
    peer.route("/store/transactions",
               reply(transactionsReply(R"({"id":"n","state":1,"product":"7"},)"
                                       R"({"id":"u","state":8,"receipt":"R-SECRET-1"},)"
                                       R"({"state":1,"receipt":"R-SECRET-2"},)"
                                       R"("text", 5, null,)" +
                                       purchased("ok", "R-SECRET-3"))));
    roleInfo();
    ASSERT_TRUE(runUntil([&] { return reports().size() == 1; }));
    EXPECT_EQ("R-SECRET-3", reports()[0].receipt);
    EXPECT_EQ(1u, pending());
    EXPECT_TRUE(finished().empty()) << "nothing finished by mistake";
    // The prefix covers all three receipts, so the one that was accepted must stay out of the log
    // too.
    EXPECT_FALSE(log.contains("R-SECRET"));

    // A payment answer that is no transaction becomes a failed purchase.
    peer.route("/store/products", reply(R"({"products":["7"]})"));
    peer.route("/store/payments", reply("not json"));
    PayMentViewBridge::sharedPayMentView()->paymentController()->setPayment("7");
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().waiting() != nullptr; }));
    ASSERT_TRUE(client::AlertService::shared().press(1));
    // The first alert is the confirmation and the second the failure that the unreadable answer
    // was turned into.
    ASSERT_TRUE(runUntil([&] { return client::AlertService::shared().alerts().size() == 2; }));
    EXPECT_EQ(kFailure, lastAlert()->message);
    EXPECT_EQ(1u, reports().size());
}

TEST_F(StoreGlue, TheFailureAlertIsDrawnOverTheGameAndItsCloseButtonAnswersIt)
{
    // Puts a real view in front of the alert service instead of the bare record. The end of the
    // test undoes this by hand.
    uikit::UIAlertView::install();
    uikit::UIKitOverlay* overlay = uikit::UIKitOverlay::create();
    // The director draws the notification node after the running scene, which puts the overlay
    // above the game.
    engine::CCDirector::sharedDirector()->setNotificationNode(overlay);
    peer.route("/store/transactions", reply(transactionsReply(R"({"id":"f5","state":2,"product":"7","error":5})")));
    restart();
    roleInfo();
    ASSERT_TRUE(runUntil([] { return !uikit::UIAlertView::shown().empty(); }));
    uikit::UIAlertView& view = *uikit::UIAlertView::shown().back();
    EXPECT_EQ(view.titleLabel().text(), "Alert");
    EXPECT_EQ(view.messageLabel().text(), kFailure);
    ASSERT_EQ(view.buttons().size(), 1u);
    EXPECT_EQ(view.buttons()[0]->currentTitle(), "Close（关闭）");

    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "store-failure-alert").c_str());
    // Makes every pixel opaque, since the comparison is about the colours on screen and the
    // expected picture is opaque as well.
    for (size_t i = 3; i < actual.pixels.size(); i += 4) actual.pixels[i] = 255;
    // The empty game scene (black) under the veil, the light panel with the
    // rule over its button; title, message and button title masked after
    // checking they hold ink.
    testsupport::Frame expected = testsupport::solidFrame(640, 960, testsupport::Rgba8{0, 0, 0, 255});
    // In points, while the frame is in pixels at two to a point. Every coordinate below is
    // therefore doubled: 320 points make the 640 pixels of the width.
    const uikit::UIRect panel = view.panel().frame();
    const testsupport::Rgba8 light{245, 245, 245, 255};
    testsupport::paintRoundedPoints(expected, panel, 7, light);
    const uikit::UIRect button = view.buttons()[0]->frame();
    // The rule is one point high, so two pixels, and sits directly above the button across the
    // whole width of the panel.
    testsupport::fillRect(expected, static_cast<int>(panel.x * 2), static_cast<int>((panel.y + button.y - 1) * 2),
                          static_cast<int>(panel.width * 2), 2, testsupport::Rgba8{191, 191, 191, 255});
    // Copies the drawn pixels of a rectangle, given relative to the panel, into the expected
    // picture, so text does not depend on the font's exact shapes. It returns whether any ink was
    // found, because an empty label would otherwise match itself.
    auto mask = [&](const uikit::UIRect& r) {
        int ink = 0;
        for (int y = static_cast<int>((panel.y + r.y) * 2); y < static_cast<int>((panel.y + r.y + r.height) * 2); ++y)
            for (int x = static_cast<int>((panel.x + r.x) * 2); x < static_cast<int>((panel.x + r.x + r.width) * 2);
                 ++x) {
                const testsupport::Rgba8 p = actual.at(x, y);
                // Sums the three channel differences from the panel's colour. Black differs by 735
                // and counts as ink; a grey of 215 differs by 90 and does not.
                if (std::abs(p.r - light.r) + std::abs(p.g - light.g) + std::abs(p.b - light.b) > 90) ++ink;
                testsupport::fillRect(expected, x, y, 1, 1, p);
            }
        return ink > 0;
    };
    // The rounded corners' edge pixels blend: taken as drawn.
    for (const uikit::UIRect& corner :
         {uikit::UIRect{0, 0, 8, 8}, uikit::UIRect{panel.width - 8, 0, 8, 8}, uikit::UIRect{0, panel.height - 8, 8, 8},
          uikit::UIRect{panel.width - 8, panel.height - 8, 8, 8}})
        mask(corner);
    EXPECT_TRUE(mask(view.titleLabel().frame())) << "the title";
    EXPECT_TRUE(mask(view.messageLabel().frame())) << "the message";
    EXPECT_TRUE(mask(button)) << "Close（关闭）";
    // Allows a small difference per pixel. Everything outside the masked rectangles has to match
    // the painted panel, rule and background.
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));

    // A tap on its button answers the alert and the window goes.
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({panel.x + button.x + button.width / 2,
                                            panel.y + button.y + button.height / 2}));
    EXPECT_TRUE(uikit::UIAlertView::shown().empty());
    EXPECT_EQ(nullptr, client::AlertService::shared().waiting());
    // The overlay, the presenter and the mode belong to singletons, so they are put back here; the
    // fixture's TearDown does not touch them.
    engine::CCDirector::sharedDirector()->setNotificationNode(nullptr);
    client::AlertService::shared().setPresenter(nullptr);
    client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
}

}  // namespace
