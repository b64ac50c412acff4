#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace cmq::testing {

// The commands the game's console buffer runs from a script, split as Cbuf_Execute splits:
// at ';' outside quotes (counted per command) and at CR or LF; a command is copied into a
// 1024-byte line, so bytes past 1023 are lost with one more and the rest runs as a new command.
inline std::vector<std::string> ConsoleCommands(std::string_view buffer) {
    constexpr size_t lineLimit = 1023;
    std::vector<std::string> commands;
    while (!buffer.empty()) {
        size_t i = 0;
        int quotes = 0;
        for (; i < buffer.size(); ++i) {
            quotes += buffer[i] == '"' ? 1 : 0;
            if ((quotes % 2 == 0 && buffer[i] == ';') || buffer[i] == '\n' || buffer[i] == '\r') {
                break;
            }
        }
        i = std::min(i, lineLimit);
        commands.emplace_back(buffer.substr(0, i));
        buffer.remove_prefix(std::min(i + 1, buffer.size()));
    }
    return commands;
}

// The first word of a command as Cmd_TokenizeString finds it; empty for a blank or "//" line.
inline std::string CommandWord(std::string_view command) {
    const auto start = std::find_if(command.begin(), command.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > ' '; });
    command.remove_prefix(static_cast<size_t>(start - command.begin()));
    if (command.starts_with("//")) {
        return {};
    }
    const auto end = std::find_if(command.begin(), command.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"';
    });
    return std::string(command.begin(), end);
}

// The commands of a script that do anything but set the name or wait.
inline std::vector<std::string> OtherThanNameAndWait(std::string_view script) {
    std::vector<std::string> others;
    for (const std::string& command : ConsoleCommands(script)) {
        const std::string word = CommandWord(command);
        const bool setName =
            word == "set" &&
            CommandWord(std::string_view(command).substr(command.find("set") + 3)) == "name";
        if (!word.empty() && !setName && word != "wait") {
            others.push_back(command);
        }
    }
    return others;
}

} // namespace cmq::testing
