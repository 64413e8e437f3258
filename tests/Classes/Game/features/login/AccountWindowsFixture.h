#pragma once

// Stage for the account windows (account manager, registration window,
// older login scene): the start-up fixture with every server on a loopback
// HTTP server, fixed salts and version, and readers of what the pop-up
// service shows and of the requests' query and form values.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCEditBox/platform/linux/CCEditBoxImplLinux.h"
#include "GUI/CCEditBox/platform/linux/EditBoxImplLinux.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/AccountProtocol.h"
#include "model/login/QD_ServerList.h"
#include "net/HttpServer.h"
#include "support/LoopbackHttpServer.h"

namespace gametest {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

inline testsupport::ScriptedReply httpReply(const std::string& body, int status = 200)
{
    testsupport::ScriptedReply scripted;
    scripted.status = status;
    scripted.body = body;
    return scripted;
}

/// The pairs of a form ("a=1&b=2"), decoded.
inline FormPairs formOf(const std::string& form)
{
    FormPairs pairs;
    EXPECT_TRUE(peernet::parseForm(form, pairs)) << form;
    return pairs;
}

/// The decoded query pairs of a request target.
inline FormPairs queryOf(const std::string& target)
{
    const size_t mark = target.find('?');
    EXPECT_NE(mark, std::string::npos) << target;
    return mark == std::string::npos ? FormPairs() : formOf(target.substr(mark + 1));
}

inline std::vector<std::string> keysOf(const FormPairs& pairs)
{
    std::vector<std::string> keys;
    for (const auto& pair : pairs) keys.push_back(pair.first);
    return keys;
}

inline std::string valueOf(const FormPairs& pairs, const std::string& key)
{
    for (const auto& pair : pairs)
        if (pair.first == key) return pair.second;
    ADD_FAILURE() << "no " << key;
    return "";
}

class AccountWindowsTest : public StartupFixture {
protected:
    static constexpr const char* kPasswordSalt = "0123456789abcde";
    static constexpr const char* kLoginSalt = "fedcba987654";

    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.accountServer = http.url("/");
        settings.versionServer = http.url("/");
        settings.pushServer = http.url("/");
        settings.passwordSalt = kPasswordSalt;
        settings.loginSalt = kLoginSalt;
        settings.bundleShortVersion = "1.0.5";
        QD_ServerList::m_nSelectServerid = 0;
    }
    void TearDown() override
    {
        if (engine::CCScene* scene = running()) scene->removeAllChildrenWithCleanup(true);
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
        QD_ServerList::m_nSelectServerid = 0;
    }

    static std::string digest(const std::string& password)
    {
        return AccountProtocol::md5Hex(password + kPasswordSalt);
    }
    static std::string loginKey(const std::string& account, const std::string& key, const std::string& curtime)
    {
        return AccountProtocol::md5Hex(account + key + curtime + kLoginSalt);
    }

    // The replies come over the network, at the machine's pace: the waits
    // end on the reply (bounded in real time only as hang detectors) and
    // step the game clock by a millisecond a frame, so the waiting indicator
    // cannot time out before a slow reply.
    bool requestsReach(size_t count)
    {
        return pumpUntil([&] { return http.requests().size() >= count; }, testsupport::kHangBound, 0.001);
    }
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(running()->getChildByTag(popup::kBoxTag)) != nullptr; }
    /// Frames until the waiting indicator is gone (a reply was handled).
    bool handled() { return pumpUntil([&] { return !waiting(); }, testsupport::kHangBound, 0.001); }
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(running()->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    /// "title|text|button" of the open one-button box, "" when none.
    std::string boxText()
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
        if (!box) return "";
        engine::CCString* button = box->getOk2Button()
                                       ? box->getOk2Button()->getTitleForState(engine::extension::CCControlStateNormal)
                                       : nullptr;
        return std::string(box->getTitleLabel()->getString()) + "|" + box->getTextLabel()->getString() + "|" +
               (button ? button->getCString() : "");
    }
    void closePopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

    /// Types `text` into the box through its text field and ends editing with
    /// the return key, as a player does.
    static void typeInto(engine::extension::CCEditBox* box, const std::string& text)
    {
        ASSERT_NE(box, nullptr);
        box->setText("");
        box->getImpl()->openKeyboard();
        auto* impl = static_cast<engine::extension::CCEditBoxImplLinux*>(box->getImpl());
        engine::extension::CustomUITextField* field = impl->getPlatformObject()->getTextField();
        ASSERT_TRUE(field->type(text.c_str())) << text;
        field->pressReturn();
    }

    testsupport::LoopbackHttpServer http;
};

}  // namespace gametest
