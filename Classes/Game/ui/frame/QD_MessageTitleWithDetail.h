#pragma once

#include <string>

#include "ccTypes.h"
#include "ui/frame/QD_MessageDetail.h"

// A row with a title followed by a detail in its own colour, both 12-point
// "Helvetica" on one line.
class QD_MessageTitleWithDetail : public QD_MessageDetail {
public:
    static QD_MessageTitleWithDetail* create(const std::string& title, const std::string& detail);
    bool init() override;

    /// A layer (anchor 0,0) with the title's lower-left corner at its origin
    /// and the detail right after the title.
    engine::CCLayer* getDetailLayer() override;
    virtual const std::string& getTitle() const { return m_title; }
    virtual void setTitle(const std::string& title) { m_title = title; }
    virtual const std::string& getDetail() const { return m_detail; }
    virtual void setDetail(const std::string& detail) { m_detail = detail; }
    virtual engine::ccColor3B getDetailColor() const { return m_detailColor; }
    virtual void setDetailColor(const engine::ccColor3B& color) { m_detailColor = color; }

private:
    std::string m_title;
    std::string m_detail;
    engine::ccColor3B m_detailColor{255, 255, 255};
};
