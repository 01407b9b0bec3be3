#pragma once
// Small helpers of the port list tests: a scratch folder and whole-file reads.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace zenod::portlist::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder()
    {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("zenod-portlist-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace zenod::portlist::testing
