#pragma once

#include <string>

// What the endless dungeon's windows print about a run and its rank lists:
// the end-of-run boxes, the stage counts, the opening countdown, and the star
// tab that a list's star level selects.
class QD_HuarongBoard {
public:
    /// The lobby's box when the event has ended under the player.
    static std::string lobbyStopText(int stage, int bestScore, int rank);
    /// The dungeon node's box when the event has ended during the run.
    static std::string nodeStopText(int stage, int bestScore, int rank);
    /// The dungeon node's box after a lost fight, with the lives left today.
    static std::string lostText(int stage, int bestScore, int rank, int lives);
    /// A stage count, "12关".
    static std::string stageText(int stage);
    /// The time left before the opening, "hh:mm:ss"; none left reads "00:00:00".
    static std::string countdownText(int secondsLeft);
    /// The star tab (0 to 3) of a star level: level 0 selects the first tab
    /// and levels above four the last.
    static int starIndex(int starLevel);
};
