#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

class QD_NodeActivityDescribe;

// The gift-money list: the description head and one row per activity of the
// store (tagged with its id), the head on top. Rows are made once; reset()
// redraws them from the store. Its tick shows the time to the event's close
// and ends the event once it has passed.
class QD_ActivityLayerList : public engine::CCLayer {
public:
    /// Null when the store holds no activity.
    static QD_ActivityLayerList* create();
    ~QD_ActivityLayerList() override;
    bool init() override;
    /// Every activity of the store that has a row redraws it.
    void reset();
    void onTick(float dt);
    /// "%02ld天%02ld时%02ld分%02ld秒" of `seconds`.
    static std::string timeLeftText(long long seconds);
    QD_NodeActivityDescribe* getDescribe() const { return m_pDescribe; }

private:
    QD_NodeActivityDescribe* m_pDescribe = nullptr;  // retained
};
