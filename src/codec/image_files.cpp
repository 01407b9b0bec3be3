#include "image_files.h"

#include <fstream>

#include "project/atomic_file.h"

namespace zenod {

const ImageFileSpec* findImageFile(std::string_view name)
{
    for (const auto& spec : ImageFileTable)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

std::size_t readLimit(const ImageFileSpec& spec) { return spec.size != 0 ? spec.size : MaxStepRecordsSize; }

namespace {

bool readFile(const std::filesystem::path& path, std::size_t limit, ImageBytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    if (in.bad())
        return false;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace

ImageFolderRead readImageFiles(const std::filesystem::path& folder)
{
    ImageFolderRead result;
    for (const auto& spec : ImageFileTable) {
        const std::string name(spec.name);
        std::error_code error;
        ImageBytes bytes;
        const auto path = folder / name;
        if (std::filesystem::is_regular_file(path, error) && readFile(path, readLimit(spec), bytes))
            result.files.emplace(name, std::move(bytes));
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
