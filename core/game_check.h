#pragma once

#include "game_script.h"
#include "script_model.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// What the game (retail 1.4x and the open-source engine) does with names and scripts.
inline constexpr int NameByteLimit = 35;
inline constexpr size_t RetailScriptLimit = 16383;
inline constexpr size_t OpenSourceScriptLimit = 131072;
inline constexpr int DefaultFramesPerSecond = 85;
inline constexpr const char* UnnamedPlayer = "UnnamedPlayer";

enum class GameFindingKind {
    Refused,        // a ';', '\' or '"': the whole name is refused
    LeftOut,        // the game script leaves out double quotes and line breaks of the Text
    Deleted,        // bytes of 0x80 and above
    LeadingBlanks,  // blanks before the first character the server keeps
    BlankRun,       // more than 3 blanks in a row
    BlackCode,      // a color code the game reads as black
    Cut,            // more than NameByteLimit bytes after cleaning
    Unnamed,        // no visible character left
    Percent,        // a '%' reaches a format string in the retail game
    ShortWait,      // a wait below 2
    LongLine,       // a command line over CommandLineLimit bytes, or cut to fit it
    ScriptTooLarge, // over RetailScriptLimit or OpenSourceScriptLimit bytes
};

struct GameFinding {
    int Position = 0; // 1-based script line (a file line for a game script text); 0 for the whole
    GameFindingKind Kind = GameFindingKind::Refused;
    std::string Message; // what the game will do, in plain words (8-bit text)

    friend bool operator==(const GameFinding&, const GameFinding&) = default;
};

struct NameVerdict {
    std::string ServerName;            // what the other players see, or UnnamedPlayer
    int ByteCount = 0;                 // of the name as sent, against NameByteLimit
    std::vector<GameFinding> Findings; // in the order the game meets them; Position 0
};

// A line's Text as the generator sends it (QuotedName).
NameVerdict CheckName(std::string_view text);
// A name exactly as it stands between the quotes of a set name command.
NameVerdict CheckSentName(std::string_view sent);
// "36/35 bytes"
std::string NameSizeText(int byteCount);

// The findings of one line's name and wait commands, at the given position.
std::vector<GameFinding> CheckLine(const ScriptLine& line, int position);

struct ScriptVerdict {
    std::vector<GameFinding> Findings; // line findings in script order, then script findings
    size_t ScriptBytes = 0;            // as saved: the generated text and one line end
    bool RunsInRetail = true;
    bool RunsInOpenSource = true;
    long WaitSteps = 0;
    double Seconds = 0;
    int FramesPerSecond = DefaultFramesPerSecond; // the rate Seconds is counted at
    int Frames = 0;                               // set name commands
};

// framesPerSecond must be above 0.
ScriptVerdict CheckScript(const AnimationScript& script,
                          int framesPerSecond = DefaultFramesPerSecond);
// A .cfg as read: names found by the importer's rules, positions are lines of the file.
ScriptVerdict CheckGameScriptText(std::string_view text,
                                  int framesPerSecond = DefaultFramesPerSecond);

// Each wait step holds the script about half a client frame.
double WaitSeconds(long waitSteps, int framesPerSecond);
// "16501/16383 bytes, 465 frames, 6975 wait steps, 41.03 seconds at 85 frames per second"
std::string SummaryText(const ScriptVerdict& verdict);

} // namespace cmq
