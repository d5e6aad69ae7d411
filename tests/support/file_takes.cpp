#include "tests/support/file_takes.h"

#include <fstream>
#include <sstream>

namespace kad {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

std::map<std::string, std::string> station_files(const std::filesystem::path& station) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(station))
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("11"))
            files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

std::string differing(const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) names += name + " ";
    return names;
}

} // namespace kad
