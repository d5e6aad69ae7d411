#include "tools/station/station_build.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "data/album_index.h"
#include "data/catalog.h"
#include "data/clocks.h"
#include "data/day_schedule.h"
#include "data/index_sections.h"
#include "data/names.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "data/station_names.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "screen/dos_services.h"
#include "screen/printing.h"
#include "tools/station/station_plan.h"
#include "tools/station/station_text.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

namespace fs = std::filesystem;

/// A unit for making the font file; prt_font_file opens it again on its own.
constexpr int FONT_UNIT = 30;

DayNumber today() {
    DosDate now = sys_date();
    return day_from_ymd(two_digit_year(now.year), now.month, now.day);
}

/// The directory in the station's in which the files are made before they are moved in.
constexpr const char* BUILD_DIR = ".mkstation-building";

[[noreturn]] void fail_on(const std::string& what, const fs::path& path, const std::error_code& error) {
    fatal("cannot " + what + " " + path.string() + ": " + error.message());
}

/// Makes a directory that must be new: one that has come to stand there is not ours to build in.
void make_new_directory(const fs::path& dir) {
    std::error_code error;
    if (fs::create_directory(dir, error)) return;
    fail_on("make", dir, error ? error : std::make_error_code(std::errc::file_exists));
}

/// Refuses a target that is no directory, or where anything stands under a station file's name
/// (data/station_names.h), its case aside: a station file already there, which the new station would
/// replace or, were it one that a build does not make, take in as its own; or a link, a FIFO or a
/// directory that a file moved in would go through, or fail on after the others had been moved in.
void refuse_a_station(const fs::path& dir) {
    std::error_code error;
    const fs::file_status status = fs::status(dir, error);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status)) fatal(dir.string() + " is not a directory");
    fs::directory_iterator entry(dir, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string found = entry->path().filename().string();
        if (!station_file_name(found)) continue;
        auto kind = entry_kind(entry->path().string());
        if (!kind) fatal(dir.string() + " already holds a station (" + upper(found) + "); it is left as it is");
        fatal(dir.string() + " holds " + *kind + " named " + found + ", where a station file goes; it is left as it is");
    }
    if (error) fail_on("read", dir, error);
}

/// Makes a file of `records` zero records on `unit`, so that the record routines find every record whole.
void make_file(int unit, const char* name, int record_length, long records) {
    if (!file_open(unit, name, record_length, OpenHow::Replace))
        fatal(std::string("cannot make ") + name + ": " + file_error_text(last_file_error()));
    std::vector<Byte> zero(static_cast<std::size_t>(record_length), 0);
    if (records > 0) file_write(unit, records, zero);
    file_close(unit);
}

// ---- writing, file by file, through the station's record routines ---------------------------------------------

void write_lp(const StationPlan& plan) {
    SETUP = plan.setup;
    IOSTN('W', SETUP);
    LISTS lists = plan.lists;
    CATEGORY_NAMES names = plan.category_names;
    IOLSTX('W', names, lists);
    CATEGORY_SETUP setup = plan.category_setup;
    IOCAT('W', setup);
    SPLIST_TABLE splist = plan.splist;
    IO8889('W', splist);
    for (const auto& f : plan.formats) {
        FORMAT_TABLES tables = f.tables;
        lists.depth = f.depth;
        IOCTAB('W', tables);
        IOSECT('W', lists, tables);
    }
}

void write_catalog(const StationPlan& plan) {
    for (Cart cart = 1; cart <= plan.setup.MAXCRT; ++cart) {
        SONG_CATALOG slot;
        auto themes = plan.song_themes.find(cart);
        if (themes == plan.song_themes.end()) {
            IOSCAT('Z', cart, slot);
            continue;
        }
        for (int i = 1; i <= 10; ++i) slot.themes[i] = themes->second[static_cast<std::size_t>(i - 1)];
        IOSCAT('W', cart, slot);
    }
    for (int n = 1; n <= CATALOG_ENTRIES; ++n) {
        auto name = plan.theme_names.find(n);
        Text<12> text = name == plan.theme_names.end() ? Text<12>() : name->second;
        IOKAT('W', n, text);
    }
}

void write_songs(const StationPlan& plan) {
    SETUP.MAXCRT = plan.setup.MAXCRT;  // the bound IOTUNE checks carts against
    for (Cart cart = 1; cart <= plan.setup.MAXCRT; ++cart) {
        auto song = plan.songs.find(cart);
        SONG record = song == plan.songs.end() ? SONG{} : song->second;
        IOTUNE('W', cart, record);
    }
    for (const auto& p : plan.packets) {
        PACKET entry{p.first, p.last, p.count, p.forward, p.backward, 0};
        IOPACK('W', p.category, p.level, p.slot, entry);
    }
}

/// The 36 days of the history window: nothing scheduled and nothing played yet.
void write_rings(const StationPlan& plan) {
    for (DayNumber day = plan.base_day - RING_DAYS + 1; day <= plan.base_day; ++day) {
        auto date = day_to_ymd(day);
        DayGrid grid;
        HourTables tables;
        tables.letters.fill(' ');
        IODAY('W', date.year, date.month, date.day, grid, tables);
        IOHDAY('W', date.year, date.month, date.day, grid);
    }
}

/// The per-cart words and the search keys of titles and artists.
void write_index_sections(const StationPlan& plan) {
    SectionLayout layout{plan.setup.MAXCRT, plan.setup.NT};
    SectionRecord buf{};
    for (const auto& [cart, index] : plan.cart_index) {
        Word title = index.title, album = index.album;
        IOLPX2('W', layout, cart, buf, title, album);
        std::array<Word, 4> artists{index.artist1, index.artist2, 0, 0};
        IOLPX4('W', layout, cart, buf, artists);
    }
    // A key record holds 170 names as three arrays of 170 bytes: first, second and third key letters.
    auto write_keys = [](const std::vector<std::string>& names, auto write) {
        constexpr std::size_t PER_RECORD = 170;
        for (std::size_t first = 0; first < names.size(); first += PER_RECORD) {
            KeyRecord keys;
            keys.fill(' ');
            for (std::size_t i = first; i < std::min(names.size(), first + PER_RECORD); ++i) {
                auto key = SRCHKY(Name(names[i]));
                for (std::size_t k = 0; k < 3; ++k) keys[k * PER_RECORD + i - first] = static_cast<Byte>(key[k]);
            }
            write(static_cast<int>(first / PER_RECORD) + 1, keys);
        }
    };
    write_keys(plan.titles, [&](int k, KeyRecord& keys) { IOTIX3('W', layout, k, keys); });
    write_keys(plan.artists, [&](int k, KeyRecord& keys) { IOAIX3('W', layout, k, keys); });
}

void write_names(const StationPlan& plan) {
    for (std::size_t i = 0; i < plan.titles.size(); ++i) {
        Name name(plan.titles[i]);
        IOTITL('W', static_cast<int>(i) + 1, name);
    }
    for (std::size_t i = 0; i < plan.artists.size(); ++i) {
        Name name(plan.artists[i]);
        IOARTS('W', static_cast<int>(i) + 1, name);
    }
}

void write_album(const StationPlan& plan) {
    AlbumRecord blank;
    blank.fill(' ');
    for (int rec = 1; rec <= ALBUM_DATA_RECORDS + 1; ++rec) IOALB('W', rec, blank);
    auto entries = plan.album;
    std::sort(entries.begin(), entries.end(), [](const AlbumEntry& a, const AlbumEntry& b) {
        return std::pair(a.code.view(), a.sub.view()) < std::pair(b.code.view(), b.sub.view());
    });
    for (const auto& e : entries) {
        Cart unused = 0;
        if (!ALBIDX('A', unused, e.code, e.sub, static_cast<Word>(e.cart)))
            fatal("the album index has no room for label " + printable_text(e.code.str() + "-" + e.sub.str()));
    }
}

void write_clocks(const StationPlan& plan) {
    ClockTable week;
    for (int i = 1; i <= WEEK_HOURS; ++i) week[i] = plan.clock_header[static_cast<std::size_t>(i - 1)];
    IOCHDR('W', week);
    for (const auto& c : plan.clocks) {
        ClockRecord clock = c.clock;
        char status = ' ';
        IOFLO('W', c.key, clock, status);
        file_write(CLOCKS_UNIT, break_list_record(c.key), c.breaks);
    }
    for (const auto& [n, text] : plan.default_breaks) {
        ClockRecord record;
        record.fill(' ');
        std::copy(text.view().begin(), text.view().end(), record.begin());
        file_write(CLOCKS_UNIT, break_text_record(n), record);
    }
}

/// Writes the station into the current directory, which is empty.
void write_station(const StationPlan& plan) {
    const int maxcrt = plan.setup.MAXCRT;
    SETUP = plan.setup;
    const SectionLayout layout{maxcrt, plan.setup.NT};
    int highest_clock = 1;
    for (const auto& c : plan.clocks) highest_clock = std::max(highest_clock, c.key);
    make_file(LP_UNIT, LP_FILE, LP_RECORD, artist_key_record(layout, std::max<int>(plan.setup.NA, 1)));
    make_file(TUNE_UNIT, TUNE_FILE, TUNE_RECORD, maxcrt);
    make_file(TA_UNIT, TA_FILE, TA_RECORD, plan.setup.NT + plan.setup.NA);
    make_file(KATLOG_UNIT, KATLOG_FILE, KATLOG_RECORD, catalog_entry_record(maxcrt, CATALOG_ENTRIES));
    make_file(CLOCKS_UNIT, CLOCKS_FILE, CLOCKS_RECORD, std::max(clock_header_record(), clock_record(highest_clock)));
    OPLP();
    write_lp(plan);
    write_rings(plan);
    write_index_sections(plan);
    OPTUNE();
    write_songs(plan);
    OPTA();
    write_names(plan);
    OPKAT();
    write_catalog(plan);
    OPCLOC();
    write_clocks(plan);
    AlbumRecord header;
    OPALB('N', header);
    write_album(plan);
    if (plan.has_fonts) {
        make_file(FONT_UNIT, FONTS_FILE, PRINTER_FONTS::size, 1);
        PFONT = plan.fonts;
        prt_font_file('W');
    }
    file_close_range(1, MaxUnit);
}

std::string summary(const StationPlan& plan, const fs::path& dir) {
    int categories = 0;
    for (char c : plan.lists.letters.view()) categories += c != ' ';
    return dir.string() + ": " + std::to_string(plan.songs.size()) + " songs, " + std::to_string(plan.setup.NA) +
           " artists, " + std::to_string(categories) + " categories, " + std::to_string(plan.clocks.size()) +
           " clocks";
}

}  // namespace

std::string build_station(const fs::path& text_dir, const fs::path& target) {
    std::error_code error;
    const fs::path station_dir = fs::absolute(target, error);
    if (error) fail_on("find", target, error);
    auto text = read_station_text(text_dir);
    auto plan = plan_station(text, today());
    refuse_a_station(station_dir);

    // The files are made in a fresh directory inside the station's and moved in only when all are written;
    // a failure at any point takes away everything made so far, so that the target is left as it was.
    std::vector<fs::path> made_dirs;  // outermost first
    for (fs::path dir = station_dir; !fs::exists(fs::symlink_status(dir, error)); dir = dir.parent_path())
        made_dirs.insert(made_dirs.begin(), dir);
    const fs::path staging = station_dir / BUILD_DIR;
    const fs::path previous = fs::current_path(error);
    if (error) fail_on("find", ".", error);
    std::vector<fs::path> moved;
    try {
        for (const fs::path& dir : made_dirs) make_new_directory(dir);
        fs::remove_all(staging, error);  // a stale one of our own, or what stands under its name, never followed
        if (error) fail_on("remove", staging, error);
        make_new_directory(staging);
        fs::current_path(staging, error);
        if (error) fail_on("work in", staging, error);
        write_station(plan);
        fs::current_path(previous, error);
        if (error) fail_on("return to", previous, error);
        std::vector<fs::path> built;
        fs::directory_iterator entry(staging, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error))
            built.push_back(entry->path().filename());
        if (error) fail_on("read", staging, error);
        for (const fs::path& name : built) {
            fs::rename(staging / name, station_dir / name, error);
            if (error) fail_on("move " + name.string() + " into", station_dir, error);
            moved.push_back(station_dir / name);
        }
        fs::remove(staging, error);
        if (error) fail_on("remove", staging, error);
    } catch (...) {
        file_close_range(1, MaxUnit);
        fs::current_path(previous, error);
        for (const fs::path& file : moved) fs::remove(file, error);
        fs::remove_all(staging, error);
        for (auto dir = made_dirs.rbegin(); dir != made_dirs.rend(); ++dir) fs::remove(*dir, error);
        throw;
    }
    return summary(plan, target);
}

}  // namespace kad::station
