#pragma once

// Command-line options of the Linux client program.

#include <string>

#include "platform/linux/gl/GLSurface.h"

namespace client {

struct LaunchOptions {
    /// --headless / --windowed; unset means CLIENT_GL_BACKEND, else headless.
    bool backendGiven = false;
    engine::platform::GLBackendKind backend = engine::platform::GLBackendKind::Headless;
    /// --size WxH, in pixels: 640x960, 640x1136 or 768x1024.
    int width = 640;
    int height = 960;
    /// --frames N: frames to run before leaving; 0 runs until the window is
    /// closed (windowed) or kDefaultHeadlessFrames (headless).
    unsigned int frames = 0;
    /// --save-frame PATH: the last frame drawn is written there as a PNG.
    std::string saveFramePath;
    /// --settings PATH: a settings file read over "settings.json" of the
    /// resource folder; unset means CLIENT_SETTINGS, if set.
    std::string settingsPath;
    /// --walk FILE: plays the walk file's steps (WalkScript.h), then leaves.
    std::string walkPath;
    /// --shots DIR: where the walk saves its frames (made when missing).
    std::string shotsDir;
    /// --screen-check report|fail: every screen the walk saves is checked
    /// (ScreenCheck.h); "fail" ends the walk at the first screen with a
    /// finding, "report" (the default) only lists the findings.
    bool screenCheckFails = false;
    /// --draw-all: a headless walk draws every frame; without it, it draws
    /// only the frames it saves (the others step without drawing). A window
    /// always draws every frame.
    bool drawAll = false;
    /// --explore FILE: logs in by the walk file's steps, then explores the
    /// game (GameExplorer.h), writing its report in the --shots folder.
    std::string explorePath;
    /// --explore-skip FILE: controls the explorer never taps, one
    /// "SCREEN | KEY" a line (an earlier run's "stuck.txt").
    std::string exploreSkipPath;
    /// --explore-account NAME: the account's name in the report.
    std::string exploreAccount;
    /// --explore-seed N, --explore-taps N, --explore-seconds N (the login
    /// not counted), --explore-min-taps N.
    unsigned int exploreSeed = 1;
    unsigned int exploreTaps = 200;
    unsigned int exploreSeconds = 120;
    unsigned int exploreMinTaps = 0;
    /// --explore-no-pictures: the report keeps no PNG of the screens reached.
    bool exploreNoPictures = false;
    /// --explore-replay: the --explore file is a finding's walk file (the
    /// explorer's); it is replayed with the explorer's checks, and the status
    /// is 0 when the finding came back, 3 when it did not.
    bool exploreReplay = false;
    /// --explore-part K/N: explore only the home's entrances of part K of N
    /// (1 <= K <= N), each entrance in one part by its key; 0/1 is all.
    unsigned int explorePart = 0;
    unsigned int exploreParts = 1;
    bool help = false;
};

/// Frames a headless run draws when --frames is not given: one second.
constexpr unsigned int kDefaultHeadlessFrames = 60;

/// Parses argv into options. False, with `error` saying what was wrong, for
/// an unknown option, a missing value or a value out of range.
bool parseLaunchOptions(int argc, const char* const argv[], LaunchOptions& options,
                        std::string& error);

/// The usage text printed by --help.
const char* launchUsage();

}  // namespace client
