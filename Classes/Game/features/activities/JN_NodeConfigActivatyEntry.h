#pragma once

#include "features/activities/JN_NodeSubActivatyEntry.h"

// The strip button of one configurable activity: the activity's icon (a
// frame of "btn_2.plist") and name. A tap shows the activity's page, asking
// the server for its entries first when they are not loaded.
class JN_NodeConfigActivatyEntry : public JN_NodeSubActivatyEntry {
public:
    static constexpr const char* kIconSheet = "btn_2.plist";

    explicit JN_NodeConfigActivatyEntry(int activityId) : m_nActivityID(activityId) {}

    bool init() override;
    void onServerMsgRecv(engine::CCNode*, void*) override {}
    void onEntranceClicked(engine::CCObject* sender) override;
    int getActivityID() const { return m_nActivityID; }

private:
    int m_nActivityID;
};
