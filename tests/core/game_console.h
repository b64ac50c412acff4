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

#include <map>

namespace cmq::testing {

// The words of a command as Cmd_TokenizeString finds them: blanks are bytes up to ' ' as a
// signed char, so bytes of 0x80 and above too; a quoted word runs to the next quote, and "//"
// ends the command; "/* */" is skipped.
inline std::vector<std::string> ConsoleWords(std::string_view text) {
    const auto blank = [](char c) { return static_cast<signed char>(c) <= ' '; };
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        while (i < text.size() && blank(text[i])) {
            ++i;
        }
        if (i >= text.size() || text.substr(i).starts_with("//")) {
            return words;
        }
        if (text.substr(i).starts_with("/*")) {
            const size_t end = text.find("*/", i);
            if (end == std::string_view::npos) {
                return words;
            }
            i = end + 2;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                word += text[i];
            }
            ++i;
        } else {
            for (; i < text.size() && !blank(text[i]) && text[i] != '"' &&
                   !text.substr(i).starts_with("//") && !text.substr(i).starts_with("/*");
                 ++i) {
                word += text[i];
            }
        }
        words.push_back(std::move(word));
    }
}

// A small model of the retail console: its command buffer, and the set, vstr, bind and wait
// commands as cmd.c and cvar.c run them.
class Console {
  public:
    // exec: the file goes in front of what is queued.
    void Exec(std::string_view text) {
        Insert(text);
        Execute();
    }

    // A key's binding is added behind what is queued.
    void Press(const std::string& key) {
        const auto bound = binds_.find(key);
        if (bound != binds_.end()) {
            buffer_ = buffer_.substr(start_) + bound->second + "\n";
            start_ = 0;
        }
        Execute();
    }

    std::string Cvar(const std::string& name) const {
        const auto found = cvars_.find(Lower(name));
        return found == cvars_.end() ? std::string() : found->second;
    }

    // Every value the name was set to, in order.
    const std::vector<std::string>& NamesSet() const { return namesSet_; }
    int Waits() const { return waits_; }
    const std::vector<std::string>& Unknown() const { return unknown_; }

  private:
    static std::string Lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
        return s;
    }

    void Insert(std::string_view text) {
        buffer_ = std::string(text) + "\n" + buffer_.substr(start_);
        start_ = 0;
    }

    void Execute() {
        while (start_ < buffer_.size()) {
            const std::string command = FirstCommand();
            start_ = std::min(start_ + command.size() + 1, buffer_.size());
            Run(ConsoleWords(command));
        }
        buffer_.clear();
        start_ = 0;
    }

    // As Cbuf_Execute finds it: up to a ';' outside quotes or a line break, at most 1023 bytes.
    std::string FirstCommand() const {
        size_t i = start_;
        int quotes = 0;
        for (; i < buffer_.size(); ++i) {
            quotes += buffer_[i] == '"' ? 1 : 0;
            if ((quotes % 2 == 0 && buffer_[i] == ';') || buffer_[i] == '\n' ||
                buffer_[i] == '\r') {
                break;
            }
        }
        return buffer_.substr(start_, std::min<size_t>(i - start_, 1023));
    }

    // Cvar_Set_f joins the words with blanks; a word of 255 bytes or more empties the value.
    static std::string SetValue(const std::vector<std::string>& words) {
        std::string combined;
        size_t l = 0;
        for (size_t i = 2; i < words.size(); ++i) {
            const size_t len = words[i].empty() ? 0 : words[i].size() - 1;
            if (l + len >= 254) {
                break;
            }
            combined += words[i] + (i + 1 < words.size() ? " " : "");
            l += len;
        }
        return combined;
    }

    void Run(const std::vector<std::string>& words) {
        if (words.empty()) {
            return;
        }
        const std::string command = Lower(words[0]);
        if (command == "set" && words.size() >= 3) {
            cvars_[Lower(words[1])] = SetValue(words);
            if (Lower(words[1]) == "name") {
                namesSet_.push_back(cvars_["name"]);
            }
        } else if (command == "vstr" && words.size() == 2) {
            Insert(Cvar(words[1]) + "\n");
        } else if (command == "bind" && words.size() == 3) {
            binds_[words[1]] = words[2];
        } else if (command == "wait") {
            ++waits_;
        } else {
            unknown_.push_back(words[0]);
        }
    }

    std::string buffer_;
    size_t start_ = 0; // what ran is not moved out, only passed
    std::map<std::string, std::string> cvars_;
    std::map<std::string, std::string> binds_;
    std::vector<std::string> namesSet_;
    std::vector<std::string> unknown_;
    int waits_ = 0;
};

} // namespace cmq::testing
