#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

class GerData;
class QD_SceneTeamCompare;
class TeamCompareDetail;

// One general row of the team compare screen ("ccbfiles/obj_general_unit2.ccbi"):
// name, level, face, elite mark and rank frame; its button asks the server
// for the full line-up of the row's player (10442, or 13529 for a
// three-against-three member) and opens the equipment compare view on it.
class QD_NodeTeamCompare : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_unit2.ccbi";
    static constexpr uint16_t kDetailReply = 10443;
    static constexpr uint16_t kTeamDetailReply = 13530;

    /// Opens the equipment compare view over `screen` from a read detail
    /// (the view takes over its generals and items). Installed by the view;
    /// until then a detail reply opens nothing.
    using EquipCompareOpener = std::function<void(QD_SceneTeamCompare* screen, TeamCompareDetail& detail)>;
    static EquipCompareOpener& equipCompareOpener();

    /// Autoreleased, or null when the layout cannot be read.
    static QD_NodeTeamCompare* create(GerData* general, engine::CCPoint point, bool teamView);
    ~QD_NodeTeamCompare() override;

    virtual int getRoleID() const { return m_nRoleID; }
    virtual void setRoleID(int roleID) { m_nRoleID = roleID; }
    using QD_LayerWindow::init;
    virtual bool init(GerData* general, engine::CCPoint point, bool teamView);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    virtual void onDel2Clicked(engine::CCObject* sender);
    /// Asks for the row's player's full line-up.
    virtual void onDel1Clicked(engine::CCObject* sender);
    /// 10443 / 13530: the detail, then the view; the registration ends.
    virtual void onServerMsgRecv(engine::CCNode* node, void* response);

    const std::string& getDisplayName() const { return m_strName; }
    uint16_t getGerType() const { return m_nGerType; }

private:
    void registerFor(uint16_t id);

    int m_nRoleID = 0;
    bool m_bTeamView = false;
    uint16_t m_nGerType = 0;
    uint16_t m_nRank = 0;
    uint16_t m_nLevel = 0;
    bool m_bElite = false;
    std::string m_strName;
    std::string m_strFace;
};
