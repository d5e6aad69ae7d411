#include "tools/station/station_build.h"

#include "tools/station/station_text.h"

namespace kad::station {

std::string build_station(const std::filesystem::path& text_dir, const std::filesystem::path& station_dir) {
    auto text = read_station_text(text_dir);
    (void)station_dir;
    return std::to_string(text.songs.size()) + " songs";
}

}  // namespace kad::station
