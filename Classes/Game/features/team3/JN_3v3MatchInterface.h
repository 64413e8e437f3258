#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/nav/CCFunctionInterface.h"
#include "features/team3/JN_3v3RoleIconUnit.h"

namespace engine {
class CCArray;
}
class JN_1v3Record;
class JN_3v3MatchConfig;
class JN_3v3MatchData;
class JN_3v3MatchMember;
class JN_3v3MatchOtherTeamMemberUnit;
class JN_3v3MatchTeamMemberUnit;
class JN_3v3RankMember;
class JN_3v3RankUnit;
class JN_3v3Record;
class JN_3v3ReportUnit;
class JN_Layer3v3MatchRule;
struct sc_fight;

// The 3v3 team match (function type 206): the player's team of three meets an
// opposing team of three, the server decides the match as a chain of
// one-against-one fights, and the client plays the chain in a battle scene of
// its own. The interface owns the mode's standing, both teams, the ladder and
// the two report lists and its picture configuration; it registers for the
// 135xx replies when it is made (before any window of the mode, so windows
// redraw from current records), sends every request of the family, and
// pushes the battle scene for a fight result or a replay. Main thread only.
class JN_3v3MatchInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 206;
    /// Seconds the waiting indicator of a request stays at most.
    static constexpr float kWaitSeconds = 15.0f;
    /// The replies and pushes the interface registers for, in registration order.
    static const int kReplies[13];
    /// The configuration file.
    static constexpr const char* kConfigFile = "xml/3v3Match.xml";

    JN_3v3MatchInterface();
    ~JN_3v3MatchInterface() override;
    JN_3v3MatchInterface(const JN_3v3MatchInterface&) = delete;
    JN_3v3MatchInterface& operator=(const JN_3v3MatchInterface&) = delete;

    QD_LayerWindow* createEntryDialog() override;
    /// The mode's main window, after which 13501 asks for the teams; null
    /// when it cannot be built.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// The main window into the main scene's content slot, with no level test.
    void onEntryClicked(engine::CCObject* sender) override;
    /// 13531, whether the match is open, without the waiting indicator.
    void onLoadingScene() override;
    /// Removes the waiting indicator, then reads the reply.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// The registry's 3v3 interface, or null while there is none.
    static JN_3v3MatchInterface* current();

    // The 135xx requests; each but 13531 shows the waiting indicator first.
    void cs_team_pk_info();
    /// 1 the own team, 2 the opposing team.
    void cs_team_refresh(unsigned char which);
    void cs_team_fight();
    void cs_team_rank();
    void cs_team_record();
    void cs_team_self_record();
    /// Two own-team positions counted from 1.
    void cs_team_move(unsigned char first, unsigned char second);
    void cs_team_new_status();
    /// The fights of a 1V3 report (13523) and of an own report (13525):
    /// u16 count, then the ids; a count of 0 is sent too.
    void cs_team_fight_replay(const std::vector<uint64_t>& ids);
    void cs_team_self_fight_replay(const std::vector<uint64_t>& ids);

    // The mode's cells and its rules window. The mode's windows build them
    // only through these (the registry's interface for the battle scene, its
    // head rows and the result windows). Each answer is autoreleased, or null
    // when the object cannot be made, and the caller then shows nothing there.
    /// An own-team cell over `member` at position `order`; `flag` lets a tap compare line-ups.
    virtual JN_3v3MatchTeamMemberUnit* createTeamMemberUnit(JN_3v3MatchMember* member, int order, bool flag);
    /// The opposing side's cell, as `createTeamMemberUnit`.
    virtual JN_3v3MatchOtherTeamMemberUnit* createOtherTeamMemberUnit(JN_3v3MatchMember* member, int order,
                                                                      bool flag);
    virtual JN_3v3RoleIconUnit* createRoleIconUnit(ShowModel model, JN_3v3MatchMember* member, bool flag, int order);
    /// A ladder row that reads its pictures from this interface's configuration.
    virtual JN_3v3RankUnit* createRankUnit(JN_3v3RankMember* row);
    virtual JN_3v3ReportUnit* creatrSelfReportUnit(JN_3v3Record* record);
    virtual JN_3v3ReportUnit* creatr1v3ReportUnit(JN_1v3Record* record);
    virtual JN_Layer3v3MatchRule* creatr3v3MatchRule();

    JN_3v3MatchData* getMatchData() const { return m_pMatchData; }
    /// JN_3v3MatchMember, position 1 first.
    engine::CCArray* getSelfTeamList() const { return m_pSelfTeamList; }
    /// JN_3v3MatchMember; while the match is closed, the members 13504 lists.
    engine::CCArray* getOtherTeamList() const { return m_pOtherTeamList; }
    /// JN_3v3RankMember, in the reverse of wire order.
    engine::CCArray* getRankList() const { return m_pRankList; }
    /// JN_3v3Record, in wire order.
    engine::CCArray* getSelfRecordList() const { return m_pSelfRecordList; }
    /// JN_1v3Record, in wire order.
    engine::CCArray* getRecordList() const { return m_pRecordList; }
    JN_3v3MatchConfig* getConfig() const { return m_pConfig; }
    virtual bool getIsOpen() const { return m_bIsOpen; }
    virtual void setIsOpen(bool open) { m_bIsOpen = open; }
    /// The value of 13521 (1 until one arrives); nothing shows it.
    uint16_t getStatusValue() const { return m_nStatusValue; }


private:
    void sc_team_pk_open(SerBuffer* buf);
    void sc_team_pk_close(SerBuffer* buf);
    void sc_team_refresh(SerBuffer* buf);
    void sc_team_fight_result(SerBuffer* buf);
    void sc_team_rank(SerBuffer* buf);
    void sc_team_record(SerBuffer* buf);
    void sc_team_self_record(SerBuffer* buf);
    void sc_team_fight_error(SerBuffer* buf);
    /// 13524 and 13526: result 1 plays the fights, 2 shows the refusal.
    void sc_team_fight_replay(SerBuffer* buf, const char* message);
    /// A request of the family: the waiting indicator, then the frame.
    void sendWaiting(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& body);

    JN_3v3MatchData* m_pMatchData = nullptr;       // owned
    engine::CCArray* m_pSelfTeamList = nullptr;    // retained
    engine::CCArray* m_pOtherTeamList = nullptr;   // retained
    engine::CCArray* m_pRankList = nullptr;        // retained
    engine::CCArray* m_pSelfRecordList = nullptr;  // retained
    engine::CCArray* m_pRecordList = nullptr;      // retained
    JN_3v3MatchConfig* m_pConfig = nullptr;        // owned
    bool m_bIsOpen = false;
    uint16_t m_nStatusValue = 1;
};
