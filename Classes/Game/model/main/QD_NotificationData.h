#pragma once

#include <string>

#include "cocoa/CCObject.h"

// One stored reminder: its text (the notification's body), its name (key),
// the seconds from its recording until it is due, when it was recorded
// (device clock, seconds since the epoch) and its type (0 exploration, the
// only type ever scheduled; 2 and 3 recorded by the feature registry).
class QD_NotificationData : public engine::CCObject {
public:
    QD_NotificationData(std::string text, std::string name, int time, int recordTime, int type)
        : m_text(std::move(text)), m_name(std::move(name)), m_time(time), m_recordTime(recordTime), m_type(type)
    {
    }

    const std::string& getText() const { return m_text; }
    const std::string& getName() const { return m_name; }
    virtual int getTime() const { return m_time; }
    virtual void setTime(int time) { m_time = time; }
    virtual int getRecordTime() const { return m_recordTime; }
    virtual void setRecordTime(int time) { m_recordTime = time; }
    virtual int getType() const { return m_type; }
    virtual void setType(int type) { m_type = type; }

private:
    std::string m_text;
    std::string m_name;
    int m_time = 0;
    int m_recordTime = 0;
    int m_type = 0;
};
