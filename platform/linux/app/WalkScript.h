#pragma once

// The walk file of the client program's --walk option: a readable text file,
// one step per line, that plays the game through the same inputs a player
// gives (touches and typed text) and saves frames along the way.
//
//   # a comment; blank lines are skipped
//   wait CLASS [SECONDS]       until a node of that class has been visible for
//                              15 frames in a row (default time-out 30 s)
//   wait-gone CLASS [SECONDS]  until no node of that class is visible
//   tap X Y                    a touch down, and up in the next frame, at
//                              design coordinates
//   drag X1 Y1 X2 Y2           a touch down at the first point, moved in even
//                              steps over the next frames to the second, held
//                              there for two frames and lifted, as a finger
//                              scrolls a list and stops
//   clear                      empties the focused field, one backspace at a
//                              time, as a player does before typing over it
//   type TEXT                  the rest of the line, typed into the focused
//                              field (the trace shows only its length when the
//                              field holds a password, card or phone number)
//   shot NAME                  saves the frame as NAME.png in the shots folder
//                              once the game server has answered what was
//                              asked and the screen has stopped changing
//                              (WalkDriver.h); one that never does fails
//                              after 30 s
//
// Taps, drags, clearing, typing and shots first let a changed screen settle (and be saved);
// a screen still changing after 30 s fails the step. A time-out has passed
// when its seconds have passed both on the wall clock and in frames at the
// frame interval, so a loaded machine gives the game its seconds too.
// CLASS is a demangled C++ class name ("QD_LayerFirstLogin"); X and Y are
// points of the design area, origin at the bottom left as the layouts give
// them.

#include <string>
#include <vector>

namespace client {

struct WalkStep {
    enum class Kind { Wait, WaitGone, Tap, Type, Shot, Drag, Clear };
    Kind kind = Kind::Wait;
    /// Line number in the walk file, from 1.
    int line = 0;
    /// The line as written, without surrounding blanks (for messages).
    std::string source;
    /// Wait, WaitGone: the class name. Type: the text. Shot: the file name
    /// without ".png".
    std::string text;
    /// Tap, Drag (where it starts): design coordinates, points.
    float x = 0;
    float y = 0;
    /// Drag: where it ends, points.
    float x2 = 0;
    float y2 = 0;
    /// Wait, WaitGone: seconds of wall time before the step fails.
    double timeoutSeconds = 0;
};

/// Time-out of a wait without one, seconds.
constexpr double kDefaultWalkTimeoutSeconds = 30.0;
/// Longest time-out a wait may ask for, seconds.
constexpr double kMaxWalkTimeoutSeconds = 600.0;

/// Parses the text of a walk file named `fileName` (for messages). False,
/// with `error` as "FILE:LINE: what is wrong", for an unknown step, a missing
/// or extra argument, or a number that is not one or out of range.
bool parseWalkScript(const std::string& text, const std::string& fileName, std::vector<WalkStep>& steps,
                     std::string& error);

/// Reads and parses the walk file at `path`; false with `error` when it
/// cannot be read (or is over 1 MiB) or does not parse.
bool loadWalkScript(const std::string& path, std::vector<WalkStep>& steps, std::string& error);

}  // namespace client
