#include "LaunchOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace client {

namespace {

struct ScreenSize {
    int width;
    int height;
};

/// The phone screens the game is laid out for, in pixels.
constexpr ScreenSize kScreenSizes[] = {{640, 960}, {640, 1136}, {768, 1024}};

bool parseSize(const char* text, LaunchOptions& options) {
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2) return false;
    for (const ScreenSize& size : kScreenSizes) {
        if (size.width == width && size.height == height) {
            options.width = width;
            options.height = height;
            return true;
        }
    }
    return false;
}

bool parseFrames(const char* text, unsigned int& frames) {
    if (!*text || *text == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0 || value > 10000000ul) return false;
    frames = static_cast<unsigned int>(value);
    return true;
}

}  // namespace

const char* launchUsage() {
    return "usage: client [--headless | --windowed] [--size WxH] [--frames N] [--save-frame PATH]\n"
           "              [--settings PATH] [--walk FILE] [--shots DIR] [--screen-check MODE]\n"
           "              [--draw-all] [--explore FILE [--explore-account NAME] [--explore-seed N]\n"
           "              [--explore-taps N] [--explore-seconds N] [--explore-min-taps N]\n"
           "              [--explore-skip FILE] [--explore-no-pictures]\n"
           "              [--explore-part K/N] [--explore-replay]]\n"
           "  --headless         draw offscreen (EGL, no window); the default\n"
           "  --windowed         draw in an SDL window; the mouse is one finger\n"
           "  --size WxH         surface size in pixels: 640x960 (default), 640x1136, 768x1024\n"
           "  --frames N         leave after N frames (headless default: 60)\n"
           "  --save-frame PATH  write the last frame drawn as a PNG file\n"
           "  --settings PATH    read settings from this JSON file over the defaults\n"
           "                     (default: $CLIENT_SETTINGS, if set)\n"
           "  --walk FILE        play the walk file's steps (wait, tap, type, shot), then leave;\n"
           "                     the status is 0 only when every step was done\n"
           "  --shots DIR        save the walk's frames there: one PNG per new screen,\n"
           "                     the shot steps, and the last frame of a failed step\n"
           "  --screen-check MODE  check every screen the walk saves (overlapping or cut text,\n"
           "                     covered controls, see-through modal windows, windows under\n"
           "                     the header or command bar): \"report\" (default) lists the\n"
           "                     findings, \"fail\" also ends the walk at the first of them\n"
           "  --draw-all         a headless walk draws every frame (by default it draws only\n"
           "                     the frames it saves; the pictures are the same)\n"
           "  --explore FILE     log in by the walk file, then tap every control of every screen\n"
           "                     reached, breadth-first, checking each tap; the report, a PNG per\n"
           "                     screen and a walk file per finding go to the --shots folder;\n"
           "                     the status is 0 only when nothing was found\n"
           "  --explore-account NAME  the account's name in the report\n"
           "  --explore-skip FILE  controls never tapped, \"SCREEN | KEY\" a line (an earlier\n"
           "                     run's stuck.txt: they led to a screen with no way back)\n"
           "  --explore-seed N   the order of the taps on each screen (default 1)\n"
           "  --explore-taps N   taps at most (default 200)\n"
           "  --explore-seconds N  seconds of exploring at most, the login not counted (default 120)\n"
           "  --explore-min-taps N  a run that meets a bound with fewer taps, some screen it\n"
           "                     reached not explored, fails (default 0)\n"
           "  --explore-no-pictures  the report keeps no PNG of each screen reached\n"
           "  --explore-part K/N explore only the home's entrances of part K of N (each entrance\n"
           "                     belongs to one part by its name), and what they lead to\n"
           "  --explore-replay   the --explore file is a finding's walk file: replay it with the\n"
           "                     explorer's checks; the status is 0 when the finding came back,\n"
           "                     3 when it did not\n";
}

bool parseLaunchOptions(int argc, const char* const argv[], LaunchOptions& options,
                        std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            options.backendGiven = true;
            options.backend = engine::platform::GLBackendKind::Headless;
        } else if (std::strcmp(arg, "--draw-all") == 0) {
            options.drawAll = true;
        } else if (std::strcmp(arg, "--windowed") == 0) {
            options.backendGiven = true;
            options.backend = engine::platform::GLBackendKind::Windowed;
        } else if (std::strcmp(arg, "--size") == 0) {
            const char* text = value("--size");
            if (!text) return false;
            if (!parseSize(text, options)) {
                error = std::string("--size: \"") + text +
                        "\" is not one of 640x960, 640x1136, 768x1024";
                return false;
            }
        } else if (std::strcmp(arg, "--frames") == 0) {
            const char* text = value("--frames");
            if (!text) return false;
            if (!parseFrames(text, options.frames)) {
                error = std::string("--frames: \"") + text + "\" is not a positive frame count";
                return false;
            }
        } else if (std::strcmp(arg, "--save-frame") == 0) {
            const char* text = value("--save-frame");
            if (!text) return false;
            if (!*text) {
                error = "--save-frame needs a file path";
                return false;
            }
            options.saveFramePath = text;
        } else if (std::strcmp(arg, "--settings") == 0) {
            const char* text = value("--settings");
            if (!text) return false;
            if (!*text) {
                error = "--settings needs a file path";
                return false;
            }
            options.settingsPath = text;
        } else if (std::strcmp(arg, "--walk") == 0 || std::strcmp(arg, "--shots") == 0) {
            const char* text = value(arg);
            if (!text) return false;
            if (!*text) {
                error = std::string(arg) + " needs a path";
                return false;
            }
            (arg[2] == 'w' ? options.walkPath : options.shotsDir) = text;
        } else if (std::strcmp(arg, "--explore-replay") == 0) {
            options.exploreReplay = true;
        } else if (std::strcmp(arg, "--explore-no-pictures") == 0) {
            options.exploreNoPictures = true;
        } else if (std::strcmp(arg, "--explore-part") == 0) {
            const char* text = value(arg);
            if (!text) return false;
            const char* slash = std::strchr(text, '/');
            unsigned int part = 0;
            unsigned int parts = 0;
            if (!slash || !parseFrames(std::string(text, slash).c_str(), part) || !parseFrames(slash + 1, parts) ||
                part > parts) {
                error = std::string("--explore-part: \"") + text + "\" is not K/N with 1 <= K <= N";
                return false;
            }
            options.explorePart = part;
            options.exploreParts = parts;
        } else if (std::strcmp(arg, "--explore") == 0 || std::strcmp(arg, "--explore-account") == 0 ||
                   std::strcmp(arg, "--explore-skip") == 0) {
            const char* text = value(arg);
            if (!text) return false;
            if (!*text) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            (std::strcmp(arg, "--explore") == 0           ? options.explorePath
             : std::strcmp(arg, "--explore-skip") == 0 ? options.exploreSkipPath
                                                         : options.exploreAccount) = text;
        } else if (std::strcmp(arg, "--explore-seed") == 0 || std::strcmp(arg, "--explore-taps") == 0 ||
                   std::strcmp(arg, "--explore-seconds") == 0 || std::strcmp(arg, "--explore-min-taps") == 0) {
            const char* text = value(arg);
            if (!text) return false;
            unsigned int number = 0;
            if (!parseFrames(text, number)) {
                error = std::string(arg) + ": \"" + text + "\" is not a positive number";
                return false;
            }
            (std::strcmp(arg, "--explore-seed") == 0   ? options.exploreSeed
             : std::strcmp(arg, "--explore-taps") == 0 ? options.exploreTaps
             : std::strcmp(arg, "--explore-min-taps") == 0 ? options.exploreMinTaps
                                                       : options.exploreSeconds) = number;
        } else if (std::strcmp(arg, "--screen-check") == 0) {
            const char* text = value("--screen-check");
            if (!text) return false;
            if (std::strcmp(text, "report") != 0 && std::strcmp(text, "fail") != 0) {
                error = std::string("--screen-check: \"") + text + "\" is not report or fail";
                return false;
            }
            options.screenCheckFails = std::strcmp(text, "fail") == 0;
        } else {
            error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
    }
    if (!options.explorePath.empty() && !options.walkPath.empty()) {
        error = "--explore and --walk exclude each other";
        return false;
    }
    if (options.exploreReplay && options.explorePath.empty()) {
        error = "--explore-replay needs --explore (the finding's walk file)";
        return false;
    }
    if (!options.explorePath.empty() && options.shotsDir.empty()) {
        error = "--explore needs --shots (the report folder)";
        return false;
    }
    if (!options.shotsDir.empty() && options.walkPath.empty() && options.explorePath.empty()) {
        error = "--shots needs --walk";
        return false;
    }
    if (options.drawAll && options.walkPath.empty() && options.explorePath.empty()) {
        error = "--draw-all needs --walk";
        return false;
    }
    if (options.screenCheckFails && options.walkPath.empty()) {
        error = "--screen-check needs --walk";
        return false;
    }
    return true;
}

}  // namespace client
