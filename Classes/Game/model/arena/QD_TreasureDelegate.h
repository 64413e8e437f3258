#pragma once

struct SerBuffer;
class QD_NodeTreasureUint;

// What a treasure slot reports its button to, and how the players holding
// pieces of a treasure are asked for: the rob tab is the one implementation.
class QD_TreasureDelegate {
public:
    virtual ~QD_TreasureDelegate() = default;
    /// A slot's button was pressed.
    virtual void onControlButtonClicked(QD_NodeTreasureUint* slot) = 0;
    /// Asks for the players holding pieces of an entry (10920); with
    /// `refresh` the entry asked last is asked again.
    virtual void cs_plunder_get_target_by_compose(unsigned short composeId, bool refresh) = 0;
    /// Reads the answer (10921).
    virtual void sc_plunder_get_target_by_compose(SerBuffer* buffer) = 0;
    /// After a rob fight reply: the slot clicked last recounts its pieces.
    virtual void updateComposeItem() = 0;

    /// The rob tab on screen, or null: the tab sets itself when made and
    /// clears itself when destroyed; the store refreshes it after a rob.
    static QD_TreasureDelegate* current() { return currentSlot(); }
    static void setCurrent(QD_TreasureDelegate* tab) { currentSlot() = tab; }

private:
    static QD_TreasureDelegate*& currentSlot()
    {
        static QD_TreasureDelegate* tab = nullptr;
        return tab;
    }
};
