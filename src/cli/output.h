#pragma once
// Where zenod-cli writes: results on standard output (UTF-8, one line per
// line of text), messages to the user on standard error through the Prompter
// every part of the system uses.

#include <cstdio>
#include <string>
#include <string_view>

#include "model/prompter.h"

namespace zenod::cli {

// Messages on standard error as "zenod-cli: TITLE: TEXT". Nobody is there to
// answer a question: Yes/No answers No, Yes/No/Cancel answers Cancel.
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(std::FILE* stream = stderr) : stream_(stream) {}
    Answer show(const Message& message) override;

private:
    std::FILE* stream_;
};

class Output {
public:
    explicit Output(Prompter& prompter, std::FILE* out = stdout, std::FILE* err = stderr)
        : prompter_(prompter), out_(out), err_(err)
    {
    }

    // Writes the text and a line end to standard output.
    void line(std::string_view text);
    // Writes the text and a line end to standard error, as it is: a line
    // that belongs beside the results but must not change them (the check's
    // line about the safety tables).
    void note(std::string_view text);
    // Flushes standard output. False when anything written to it was lost
    // (a full device, a closed pipe, an I/O error).
    bool finish();
    Prompter& prompter() { return prompter_; }

private:
    Prompter& prompter_;
    std::FILE* out_;
    std::FILE* err_;
};

}  // namespace zenod::cli
