/*
 * Opens the arena's front page and sends its replay requests. A click checks the player's level,
 * builds the page with this object as its data source and puts it into the main scene; the page
 * then calls back here to send requests and to store the chosen replay id. The replies are handled
 * by the page.
 */
#include "features/arena/JN_Championship.h"

#include <cstdio>

#include "Common/SerBuffer.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "features/arena/JN_ChampionshipEntryDialog.h"
#include "features/arena/JN_ChampionshipFunctionDialog.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

constexpr float kChampionshipTopEightWaitSeconds = 15.0f;

}  // namespace

QD_LayerWindow* JN_Championship::createEntryDialog() { return JN_ChampionshipEntryDialog::create(); }

QD_LayerWindow* JN_Championship::createFunctionDialog()
{
    auto* page = new JN_ChampionshipFunctionDialog();
    // The source is set before init(), and either failure drops the only reference, which destroys
    // the page.
    if (!page->setDataSource(this) || !page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

void JN_Championship::onEntryClicked(engine::CCObject*)
{
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kType);
    if (!item) return;
    if (QD_RoleData::getInstance()->getLevel() < item->getNeedLevel()) {
        char text[64];
        std::snprintf(text, sizeof text, "训练师，此功能%d级开放", static_cast<int>(item->getNeedLevel()));
        QD_Message::sharedQD_Message()->showMessage(text);
        return;
    }
    if (QD_LayerWindow* page = createFunctionDialog()) replaceMainSceneSubLayer(page);
}

void JN_Championship::cs_pvp_get_first_eight_replays()
{
    playermsg::send(kTopEightRequest, kTopEightReply);
    // Shown after sending, with a blank text, to cover the wait for the reply.
    QD_Message::sharedQD_Message()->showMessage(" ", kChampionshipTopEightWaitSeconds);
}

void JN_Championship::cs_pvp_eight_replay(unsigned long long replayId)
{
    playermsg::send(kReplayRequest, kReplayReply, [replayId](SerBuffer& data) { data.WriteUINT64(replayId); });
}

// Uses the id last stored with setFightReplayUID(), which is 0 until a replay has been chosen; the
// fight kind is ignored.
void JN_Championship::requestReplayAgain(int) { cs_pvp_eight_replay(getFightReplayUID()); }
