#include "project_texts.h"

namespace zenod {

static_assert(MaxProjectFileBytes == std::size_t{64} << 20, "TooLargeFileText names the limit");

std::string truncatedFileText()
{
    return std::string(TruncatedFileFacts) + "\n" + std::string(TruncatedFileAdvice);
}

std::string_view readFailureText(ProjectReadStatus status)
{
    switch (status) {
    case ProjectReadStatus::BadFormat: return FormatErrorText;
    case ProjectReadStatus::TooLarge: return TooLargeFileText;
    case ProjectReadStatus::Ok:
    case ProjectReadStatus::CannotOpen: break;
    }
    return ReadErrorText;
}

}  // namespace zenod
