// Command-line options of the boatgame binary.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::string scene;
    uint64_t seed = 0;
    int fps = 60;
    bool fpsGiven = false;
    int width = 1280, height = 720;
    std::string script;
    std::string dump;
    std::string screenshot; // PNG of the last frame, written at the end of the run
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string logFile;
    std::string ads; // empty: default for the mode
    std::string feedBase; // where the cross-promotion feed lives; empty: the build's setting
    std::string audioOut; // WAV of the sound mix, in step with unscaled time
    std::string storeTrace; // every settings write appended to this file as it commits (the kill test reads it)
    bool autopilot = false; // the game plays the level through a player's inputs
    std::string record; // the run's input written as a replayable script
    std::set<std::string> given; // the options given on the command line, by name ("--seed")
    bool gles = false; // draw through OpenGL ES 3.0, as a phone does, instead of desktop OpenGL 3.3
    bool help = false;
    bool version = false; // prints "boatgame X.Y.Z" and exits
};

// Parses argv; false with outError set for bad arguments (the binary then exits with status 2).
bool ParseCommandLine(int argc, char** argv, CommandLine& outOptions, std::string& outError);
const char* UsageText();
