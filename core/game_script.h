#pragma once

#include "byte_buffer.h"
#include "engine_profile.h"
#include "result.h"
#include "script_model.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cmq {

using NotifyFunction = std::function<void(const std::string& text)>;

// What the generator tells of a line: Text without the "line N: " before it.
struct GeneratorNotice {
    enum class Kind { NameCut, WaitCut, NoNumber };
    int Line = 0; // 1-based
    Kind What = Kind::NoNumber;
    std::string Text;
};
using GeneratorNoticeFunction = std::function<void(const GeneratorNotice& notice)>;

// The wait written for a Time that is not a number.
inline constexpr std::string_view NoNumberWait = "15";

inline constexpr const char* TooManyNamesInFile = "The file holds more than 32767 names.";

// The game copies each command into a 1024-byte line and runs what is past it as a new command.
inline constexpr size_t CommandLineLimit = 1023;

// The seven comment lines at the top of every generated game script, 30 characters each.
const std::array<std::string, 7>& GameScriptBanner();

// The Text as it goes between the quotes of a set name command: nothing in it may end the
// quoted name, the command or the file, so a name can never add a command of its own.
std::string SafeNameText(std::string_view text);
// Whether SafeNameText leaves anything of text out.
bool LeavesOutOfName(std::string_view text);

// The set name line of a Text, its name cut so that the line fits CommandLineLimit.
std::string NameLine(std::string_view text);
// The name exactly as NameLine puts it between the quotes.
std::string QuotedName(std::string_view text);
// Whether QuotedName(text) is text as it stands, as it is for nearly every name.
bool IsQuotedAsItStands(std::string_view text);
// The bytes of SafeNameText that NameLine keeps, when it has to cut them: at most SetNameLimit
// between the quotes, never ending inside a color code.
std::optional<size_t> NameCut(std::string_view text);
// "the name is cut to K bytes: the game empties a longer one"
std::string NameCutText(size_t kept);

// The wait value for a Time; notify hears of a Time that is not a number.
std::string WaitValue(std::string_view time, const NotifyFunction& notify);
// WaitValue without its notice: a view of time or of text that lasts.
std::string_view WaitValueView(std::string_view time);
// How long the game waits after a line with this Time, in half milliseconds, at a frame length:
// its wait as generated, each step half a frame. The check, the player at the game's pace and
// the export all read it here.
long WaitHalfMilliseconds(std::string_view time, int frameMilliseconds);
// The steps the game counts down for a wait value, two in each frame: its whole part, and none
// for a negative one.
long StepsOfWait(std::string_view value);
// The whole number written instead of a numeric Time too long for the wait line.
std::optional<std::string> WaitCut(std::string_view time);
// "the wait is written as V to fit the game's command line"
std::string WaitCutText(std::string_view value);
std::string NoNumberNotice(std::string_view time);

// Every line, the first included, is preceded by CR LF; no line end after the last. notify
// hears, in script order, of each name or wait that is cut ("line N: " and the cut's text)
// and of each Time that is not a number.
std::string GenerateGameScript(const AnimationScript& script, const NotifyFunction& notify);
// The length of GenerateGameScript's text, without making it.
size_t GameScriptSize(const AnimationScript& script);

// Takes the next piece of a game script; false stops the writing.
using GameScriptSink = std::function<bool(std::string_view bytes)>;

// The game script of an animation file's script followed by one line end, as it is saved,
// made in one pass over the file's bytes and handed to sink in pieces; the same text and
// notices as GenerateGameScript on ParseAnimationFile's script. Fails, before sink hears of
// anything, only where ParseAnimationFile fails.
Status GenerateGameScriptFromFile(std::string_view content, const NotifyFunction& notify,
                                  const GameScriptSink& sink);
// The same, each notice with its line and kind.
Status GenerateGameScriptFromFile(std::string_view content, const GeneratorNoticeFunction& notify,
                                  const GameScriptSink& sink);

// A command of a game script that the game would cut: the line it starts on (1-based) and its
// length in bytes.
struct LongCommand {
    int Line = 0;
    size_t Bytes = 0;

    friend bool operator==(const LongCommand&, const LongCommand&) = default;
};

// The first command longer than CommandLineLimit, the script split as the game's console splits
// it: at a ';' outside double quotes (counted afresh for each command) and at every CR or LF.
std::optional<LongCommand> FindLongCommand(std::string_view script);

// A new script holding one line for every set name command of a game script. A wait value
// that is a number becomes the Time of the name line before it, when that has no Time yet.
Result<AnimationScript> ParseGameScript(std::string_view content);
Result<AnimationScript> ReadGameScript(const std::string& path);
// The animation file FormatAnimationFile writes of ParseGameScript's script, made as the game
// script is read, with no script between.
Result<std::string> ImportedAnimationFile(std::string_view content);
// The same, in a buffer that is not zero-filled first.
Result<ByteBuffer> ImportedAnimationBytes(std::string_view content);

// How much of a file StartsLikeGameScript looks at.
inline constexpr size_t GameScriptSniffLimit = 4096;

// True when the first line of text that holds more than white space, within the first
// GameScriptSniffLimit bytes, is a "//" comment or a set name command; an animation file starts
// with its version line or a name.
bool StartsLikeGameScript(std::string_view text);

} // namespace cmq
