#pragma once

#include "animation_file.h"
#include "engine_profile.h"
#include "finding_text.h"
#include "game_script.h"
#include "result.h"
#include "script_model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// Half a frame per wait step: the game runs its command buffer twice a frame.
inline constexpr int SnapshotMilliseconds = 50; // sv_fps 20
inline constexpr int FloodMilliseconds = 800;   // sv_floodProtect's hold on the next command
inline constexpr int PendingCommandLimit = 256; // a loading player is dropped past it
inline constexpr int LoadingSeconds = 30;       // a slow player's map load
inline constexpr int RenamesWithinALoad = PendingCommandLimit / 2; // a print and a config string

enum class GameFindingKind {
    Refused,        // a ';', '\' or '"': the whole name is refused
    LeftOut,        // the game script leaves out double quotes and line breaks of the Text
    Deleted,        // bytes of 0x80 and above
    LeadingBlanks,  // blanks before the first character the server keeps
    BlankRun,       // more than 3 blanks in a row
    TrailingCaret,  // a caret at the end, which the retail game drops
    BlackCode,      // a color code the game reads as black
    Cut,            // more than NameByteLimit bytes after cleaning
    Unnamed,        // no visible character left
    BlanksOnly,     // the name shows as blanks
    Percent,        // a '%' reaches a format string in other players' games
    ShortWait,      // a wait below 2
    Unseen,         // a frame shorter than a snapshot
    LooksTheSame,   // a run of frames the game shows alike
    NegativeWait,   // a wait that never ends in the retail game
    LongLine,       // a command over CommandLineLimit bytes, or cut to fit it
    ScriptTooLarge, // over the engine's script limit
    InputOverflow,  // keys queued behind a chain of files
    LoadingKick,    // a loading player is sent more renames than fit
    // What the player lives through, whatever the script holds.
    Headline,     // keys and console commands wait while it runs
    Broadcast,    // the "renamed to" lines every player reads
    ChatDropped,  // the server drops chat while the name changes
    KeptName,     // the name left when it ends
    Intermission, // servers that refuse renames during intermission
    Emptied,      // a name too long for the set command, which empties it
    CutToKeep,    // the generator cuts the name so that the set command keeps it
    UserinfoFull, // a name that may not fit the userinfo with the other settings
    MissingTime,  // lines without a Time, which wait 15
};

struct GameFinding {
    int Position = 0; // 1-based script line (a file line for a game script text); 0 for the whole
    GameFindingKind Kind = GameFindingKind::Refused;
    FindingText Message; // what the game will do, in plain words (8-bit text)

    friend bool operator==(const GameFinding&, const GameFinding&) = default;
};

struct NameVerdict {
    std::string ServerName; // what the other players see, or UnnamedPlayer
    std::string Received;   // the name as the server reads it, before cleaning
    int ByteCount = 0;      // of the name as sent
    int KeptBytes = 0; // of the name as the server cleans it, before its cut (as sent if refused)
    std::vector<GameFinding> Findings; // in the order the game meets them; Position 0
};

// A line's Text as the generator sends it (QuotedName).
NameVerdict CheckName(std::string_view text, Engine engine = Engine::Retail);
// A name exactly as it stands between the quotes of a set name command.
NameVerdict CheckSentName(std::string_view sent, Engine engine = Engine::Retail);
// "36/35 bytes"
std::string NameSizeText(int byteCount);

// The findings of one line's name and wait commands, at the given position.
std::vector<GameFinding> CheckLine(const ScriptLine& line, int position,
                                   Engine engine = Engine::Retail);

// Above this many bytes a name may not fit the userinfo: the rest of a usual config's user
// settings take about UserinfoOtherSettings bytes of it.
inline constexpr size_t UserinfoOtherSettings = 224;

struct ScriptVerdict {
    Engine CheckedFor = Engine::Retail;
    int MaxFps = 85;                   // the player's com_maxfps it was checked at
    std::vector<GameFinding> Notes;    // what the player lives through, the headline first
    std::vector<GameFinding> Findings; // line findings in script order, then script findings
    size_t ScriptBytes = 0;            // as saved: the generated text and one line end
    bool RunsInRetail = true;
    bool RunsInOpenSource = true;
    bool RunsInEngine = true;
    bool Endless = false; // a negative wait stalls it
    long WaitSteps = 0;
    double Seconds = 0;
    int Frames = 0; // set name commands
    // Frames that reach the server with a name that differs, as the server cleans it, from the
    // one it had before.
    int Renames = 0;
};

ScriptVerdict CheckScript(const AnimationScript& script, GameSetup game = {});
// CheckScript of the lines forEach hands in order to the visitor it is given, by their Text and
// Time (all the check reads), for lines kept in some other form than a script.
ScriptVerdict CheckLineRecords(const std::function<void(const RecordVisitor&)>& forEach,
                               GameSetup game = {});
// CheckScript of the script ParseAnimationFile makes of an animation file's bytes, without
// making it; fails where ParseAnimationFile fails.
Result<ScriptVerdict> CheckAnimationFile(std::string_view content, GameSetup game = {});
// A .cfg as read: positions are lines of the file.
ScriptVerdict CheckGameScriptText(std::string_view text, GameSetup game = {});

double WaitSeconds(long waitSteps, int frameMilliseconds);
// "16501/16383 bytes, 465 frames, 6975 wait steps, 38.36 seconds at 90.9 frames per second
// (11 ms frames)"
std::string SummaryText(const ScriptVerdict& verdict);

} // namespace cmq
