#include "files/write_failure.h"

namespace zenod {

namespace fs = std::filesystem;

WriteFailureCause diagnoseWriteFailure(const fs::path& target, FileWriteStatus status, std::size_t bytes)
{
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(folder, error))
        return WriteFailureCause::FolderMissing;
    if (fs::is_directory(target, error))
        return WriteFailureCause::TargetIsFolder;
    // A new file's place in the folder: can one be made there at all?
    if (!canReplace(folder / ".zenod-probe-of-folder"))
        return WriteFailureCause::FolderNotWritable;
    if (fs::exists(target, error) && !canReplace(target))
        return WriteFailureCause::TargetReadOnly;
    if (status == FileWriteStatus::ReplaceFailed)
        return WriteFailureCause::ReplaceFailed;
    const fs::space_info space = fs::space(folder, error);
    if (!error && space.available < bytes + 4096)
        return WriteFailureCause::DiskFull;
    return status == FileWriteStatus::WriteFailed ? WriteFailureCause::WriteError : WriteFailureCause::Unknown;
}

}  // namespace zenod
