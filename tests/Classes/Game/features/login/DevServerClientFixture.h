#pragma once

// The client's login windows against an in-process dev server on loopback:
// the account, version and push addresses point at it, both sides use the
// same salts, so what the server accepts is what the client must send. A
// test names its world (the dev server's data file text).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "DevServer.h"
#include "OCandCppHelper.h"
#include "WorldData.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "model/login/QD_ServerList.h"

namespace gametest {

class DevServerClientFixture : public StartupFixture {
protected:
    /// The dev server's world, as its data file holds it.
    virtual const char* worldText() const = 0;

    void SetUp() override
    {
        StartupFixture::SetUp();
        devserver::World world;
        std::vector<std::string> errors;
        ASSERT_TRUE(devserver::parseWorld(worldText(), "world.json", world, errors))
            << (errors.empty() ? "" : errors.front());
        server = std::make_unique<devserver::DevServer>(
            std::move(world), devserver::Salts{kPasswordSalt, kLoginSalt}, [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        client::ClientSettings& settings = client::ClientSettings::shared();
        const std::string base = "http://127.0.0.1:" + std::to_string(server->httpPort()) + "/";
        settings.accountServer = base;
        settings.versionServer = base;
        settings.pushServer = base;
        settings.passwordSalt = kPasswordSalt;
        settings.loginSalt = kLoginSalt;
        settings.bundleShortVersion = "1.2";
        settings.channelType = 0;
        QD_ServerList::m_nSelectServerid = 0;
        OCandCppHelper::resetForTests();
    }

    void TearDown() override
    {
        if (engine::CCScene* scene = running()) scene->removeAllChildrenWithCleanup(true);
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
        QD_ServerList::m_nSelectServerid = 0;
        server.reset();
    }

    /// The running scene holds role creation (the end of the login road).
    bool inRoleCreation()
    {
        engine::CCArray* children = running()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (dynamic_cast<QD_SceneRoleCreate*>(static_cast<engine::CCNode*>(children->objectAtIndex(i))))
                return true;
        return false;
    }

    static constexpr const char* kPasswordSalt = "0123456789abcde";
    static constexpr const char* kLoginSalt = "fedcba987654";

    std::unique_ptr<devserver::DevServer> server;
};

}  // namespace gametest
