#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/team/QD_NodeTeamCompare.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "model/base/PortEntries.h"

// The world-king event's hooks the compare rows use. Until the event's
// interface (function 207) is installed, `available` answers false and a
// row's button does nothing.
struct WorldKingCompareHooks {
    std::function<bool()> available;
    /// Whether the player is signed up for the event.
    std::function<bool()> isSigned;
    /// The event's detail request (13639) for a role id.
    std::function<void(uint32_t roleID)> requestDetail;
    /// The names of the entries left empty.
    std::vector<std::string> missing() const
    {
        static_assert(sizeof(WorldKingCompareHooks) == 3 * sizeof(std::function<void()>), "name the new entry here");
        std::vector<std::string> names;
        portentries::note(names, "available", available);
        portentries::note(names, "isSigned", isSigned);
        portentries::note(names, "requestDetail", requestDetail);
        return names;
    }
};

// A compare row of the world-king variant: its button asks the event's
// server (13639) when the player is signed up or the row carries the flag,
// otherwise the game server (10442).
class JN_NodeTeamCompare : public QD_NodeTeamCompare {
public:
    static WorldKingCompareHooks& worldKing();

    /// Autoreleased, or null when the layout cannot be read.
    static JN_NodeTeamCompare* create(GerData* general, engine::CCPoint point, bool worldKing);

    virtual bool getIsWorldKing() const { return m_bIsWorldKing; }
    virtual void setIsWorldKing(bool value) { m_bIsWorldKing = value; }
    void onDel1Clicked(engine::CCObject* sender) override;
    /// 10443 only.
    void onServerMsgRecv(engine::CCNode* node, void* response) override;

private:
    bool m_bIsWorldKing = false;
};

// The world-king variant of the compare screen: the other player against the
// own line-up, or against the player's own event team (a second record).
class JN_SceneTeamCompare : public QD_SceneTeamCompare {
public:
    static engine::CCScene* scene(QD_DataTeamCompare* record);
    static engine::CCScene* scene(QD_DataTeamCompare* record, QD_DataTeamCompare* own);
    ~JN_SceneTeamCompare() override;

    using QD_SceneTeamCompare::init;
    virtual bool init(QD_DataTeamCompare* record);
    virtual bool init(QD_DataTeamCompare* record, QD_DataTeamCompare* own);
    virtual QD_DataTeamCompare* getDataSefCp() const { return m_pDataSelf; }
    virtual void setDataSefCp(QD_DataTeamCompare* record);

protected:
    QD_NodeTeamCompare* makeRow(GerData* general, engine::CCPoint point, bool flag) override;

private:
    QD_DataTeamCompare* m_pDataSelf = nullptr;
};
