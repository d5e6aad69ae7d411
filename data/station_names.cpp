/*
 * Decides by spelling alone whether a name is a station file's, a backup member's or an archive's;
 * no disk is touched.
 */
#include "data/station_names.h"

#include <string>

namespace kad {
namespace {

constexpr std::string_view FIXED_NAMES[] = {
    LP_FILE, TA_FILE, KATLOG_FILE, TUNE_FILE, CLOCKS_FILE, ALBUM_FILE, QTEST_FILE, FONTS_FILE, VARN_FILE, RUNOPT_FILE,
};

// A recycle file is named for its category's letter, which is a letter or a digit.
constexpr std::string_view RECYCLE_FRONT = "11RECYC", RECYCLE_BACK = ".DAT";

}  // namespace

bool station_file_name(std::string_view name) {
    std::string up(name);
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (std::string_view fixed : FIXED_NAMES)
        if (up == fixed) return true;
    // The exact length, 7 + 1 + 4 = 12, makes the letter's index valid and keeps front and back
    // from overlapping: "11recycb.dat" is raised to upper case and passes with 'B' at index 7.
    if (up.size() != RECYCLE_FRONT.size() + 1 + RECYCLE_BACK.size()) return false;
    char letter = up[RECYCLE_FRONT.size()];
    bool letter_ok = (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
    return letter_ok && up.starts_with(RECYCLE_FRONT) && up.ends_with(RECYCLE_BACK);
}

bool archived_station_file(std::string_view name) {
    // The first test ignores case, so the second must refuse lower case: "11tune.dat" passes one
    // and fails the other.
    return station_file_name(name) && name.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

bool archive_station_name(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    // Plain character ranges keep the result independent of the locale, and accented letters are
    // refused.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace kad
