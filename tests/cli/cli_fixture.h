/*
 * Gives the command-line tests a fixture that runs the tool as a function call and catches what it
 * prints. SetUp makes a temporary folder and TearDown removes it, so files made through WriteFile
 * last for one test. A test sets the environment members first and then calls Run, which hands
 * them to RunCommandLine with string streams in place of the standard ones.
 */
#pragma once

#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cmq::cli::testing {

struct Outcome {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool in-process inside a folder of its own, with no terminal (unless a test says
// so), NO_COLOR, TERM and COLORTERM unset and no real waits.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X in place, so it needs a buffer it
        // can change.
        std::string pattern = (std::filesystem::temp_directory_path() / "cmq_cli_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorted, the names can be compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        // Only the output starts afresh: outputAtEachWait_ and waits_ go on growing when a test
        // runs the tool again.
        out_.str("");
        std::ostringstream err;
        const Environment environment{
            .InputIsTerminal = inputIsTerminal_,
            .OutputIsTerminal = outputIsTerminal_,
            .NoColor = noColor_,
            .Term = term_,
            .ColorTerm = colorTerm_,
            .WaitFrame =
                [this](long milliseconds) {
                    outputAtEachWait_.push_back(out_.str());
                    waits_.push_back(milliseconds);
                },
            .ExportProgram = exportProgram_,
        };
        const int code = RunCommandLine(args, in, out_, err, environment);
        return {code, out_.str(), err.str()};
    }

    bool inputIsTerminal_ = false;
    bool outputIsTerminal_ = false;
    std::optional<std::string> noColor_;
    std::optional<std::string> term_;
    std::optional<std::string> colorTerm_;
    std::optional<std::string> exportProgram_;
    // What standard output held each time play waited for the next frame.
    std::vector<std::string> outputAtEachWait_;
    // How long play waited each time.
    std::vector<long> waits_;

  private:
    std::filesystem::path folder_;
    std::ostringstream out_;
};

} // namespace cmq::cli::testing
