#pragma once

#include <string>

#include "cocoa/CCObject.h"

// One tutorial step, one row of "xml/tutorial/tutorial.xml". Steps follow each
// other by id: step n is due once step n - 1 is passed.
class QD_TutorialTemplete : public engine::CCObject {
public:
    /// An autoreleased step with every field at its default.
    static QD_TutorialTemplete* create();
    /// An autoreleased step with an id and an anchor tag (other fields default).
    static QD_TutorialTemplete* create(int id, int tagId);

    /// Step id ("id").
    virtual int getTypeID() const { return m_nTypeID; }
    virtual void setTypeID(int id) { m_nTypeID = id; }
    /// Kept from the file ("type"); nothing depends on it.
    virtual int getType() const { return m_nType; }
    virtual void setType(int type) { m_nType = type; }
    /// Tag of the anchor that shows the step, and of the shown layer ("tagid").
    virtual int getTagID() const { return m_nTagID; }
    virtual void setTagID(int tag) { m_nTagID = tag; }
    /// Lowest role level at which the step may trigger ("rolelevel").
    virtual int getRoleLevel() const { return m_nRoleLevel; }
    virtual void setRoleLevel(int level) { m_nRoleLevel = level; }
    /// Checkpoint number of the step ("part").
    virtual int getPart() const { return m_nPart; }
    virtual void setPart(int part) { m_nPart = part; }
    /// Completing the step reports its part to the server ("comp" = 1).
    virtual bool getIsCompleteNode() const { return m_bIsCompleteNode; }
    virtual void setIsCompleteNode(bool node) { m_bIsCompleteNode = node; }
    /// 1-based list row that must carry the anchor while the next step is due; 0 none.
    virtual int getCellIndex() const { return m_nCellIndex; }
    virtual void setCellIndex(int index) { m_nCellIndex = index; }
    /// Steps completed unseen in the chapter window; 0 none.
    virtual int getGataOpenSkip() const { return m_nGataOpenSkip; }
    virtual void setGataOpenSkip(int steps) { m_nGataOpenSkip = steps; }
    /// The campaign result window returns home after this step.
    virtual bool getGohome() const { return m_bGohome; }
    virtual void setGohome(bool home) { m_bGohome = home; }
    /// Role voice played by the dialogue box; -1 none.
    virtual int getSoundID() const { return m_nSoundID; }
    virtual void setSoundID(int sound) { m_nSoundID = sound; }
    /// Function whose entry the world menu points at; 0 none.
    virtual int getFunId() const { return m_nFunId; }
    virtual void setFunId(int type) { m_nFunId = type; }

    /// The dialogue text (UTF-8), "" by default.
    const std::string& getText() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }

private:
    int m_nTypeID = 0;
    int m_nType = 0;
    int m_nTagID = 0;
    int m_nRoleLevel = 0;
    int m_nPart = 0;
    bool m_bIsCompleteNode = false;
    int m_nCellIndex = 0;
    int m_nGataOpenSkip = 0;
    bool m_bGohome = false;
    int m_nSoundID = -1;
    int m_nFunId = 0;
    std::string m_text;
};
