/*
 * Reads directories into maps from name to content, so that takes made before and after an
 * operation can be compared by value. differing names what was added, removed or changed between
 * two such maps.
 */
#include "tests/support/file_takes.h"

#include <fstream>
#include <sstream>

namespace kad {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // An empty file and one that cannot be opened both give an empty string here.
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

std::map<std::string, std::string> tree_of(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        // The link test must come first, since is_regular_file follows a link and would take its
        // target's bytes. The prefixes keep a file from equalling a link whose target reads the
        // same.
        if (entry.is_symlink()) tree[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) tree[name] = "file: " + read_file(entry.path());
        else tree[name] = "kind " + std::to_string(static_cast<int>(entry.symlink_status().type()));
    }
    return tree;
}

std::string differing(const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& b) {
    std::string names;
    // This pass finds changed and removed names, the next one only added names, so no name appears
    // twice.
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) names += name + " ";
    return names;
}

} // namespace kad
