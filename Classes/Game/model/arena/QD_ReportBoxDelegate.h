#pragma once

class QD_NodeReportBox;

// A window that receives the buttons of its report rows: the row looks for
// the nearest such window among itself and its ancestors.
class QD_ReportBoxDelegate {
public:
    virtual ~QD_ReportBoxDelegate() = default;
    virtual void onBeatBackClicked(QD_NodeReportBox* row) = 0;
    virtual void onReplayClicked(QD_NodeReportBox* row) = 0;
};
