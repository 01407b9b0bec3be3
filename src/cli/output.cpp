#include "output.h"

namespace zenod::cli {

namespace {

std::string_view withoutTrailingLineBreaks(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

Answer StderrPrompter::show(const Message& message)
{
    const std::string_view text = withoutTrailingLineBreaks(message.text);
    std::fprintf(stream_, "zenod-cli: %s: %.*s\n", message.title.c_str(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(stream_);
    switch (message.buttons) {
    case MessageButtons::Ok: return Answer::Ok;
    case MessageButtons::YesNo: return Answer::No;
    case MessageButtons::YesNoCancel: break;
    }
    return Answer::Cancel;
}

void Output::line(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void Output::note(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fputc('\n', err_);
    std::fflush(err_);
}

bool Output::finish() { return std::fflush(out_) == 0 && !std::ferror(out_); }

}  // namespace zenod::cli
