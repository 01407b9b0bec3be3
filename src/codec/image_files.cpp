#include "image_files.h"

#include "files/file_io.h"

namespace zenod {

const ImageRegion* findImageFile(std::string_view name)
{
    for (const ImageRegion& region : ImageRegions)
        if (region.fileName == name)
            return &region;
    return nullptr;
}

std::size_t readLimit(const ImageRegion& region)
{
    return region.size != 0 ? region.size : LargestStepRecordsImage;
}


ImageFolderRead readImageFiles(const std::filesystem::path& folder)
{
    ImageFolderRead result;
    for (const ImageRegion& region : ImageRegions) {
        const std::string name(region.fileName);
        FileContents read = readWholeFile(folder / name, readLimit(region), Oversize::TakeFirst);
        if (read.status == FileReadStatus::Ok)
            result.files.emplace(name, std::move(read.bytes));
        else
            result.missing.push_back(name);
    }
    return result;
}

std::vector<std::string> writeImageFiles(const ImageSet& files, const std::filesystem::path& folder,
                                         const std::array<std::string_view, 10>& order)
{
    removeStaleTemporaries(folder);
    FileSetWrite write;
    std::vector<std::string> staged;
    std::vector<std::string> failed;
    for (const auto name : order) {
        const auto file = files.find(name);
        if (file == files.end())
            continue;
        if (write.stage(folder / file->first, file->second) == FileWriteStatus::Ok)
            staged.push_back(file->first);
        else
            failed.push_back(file->first);
    }
    if (!failed.empty())
        return failed;  // the staged files are removed with `write`
    const std::size_t moved = write.commit();
    return {staged.begin() + static_cast<std::ptrdiff_t>(moved), staged.end()};
}

std::vector<std::string> unwritableImageFiles(const std::filesystem::path& folder,
                                              const std::array<std::string_view, 10>& order)
{
    std::vector<std::string> unwritable;
    for (const auto name : order)
        if (!name.empty() && !canReplace(folder / name))
            unwritable.emplace_back(name);
    return unwritable;
}

}  // namespace zenod
