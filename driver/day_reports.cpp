/*
 * Turns the positions of the run work file into plays in memory and prints them as lists. REPRTS
 * takes each report in turn: it sets the print mode, opens the print with OPPRT, has DAYRPT or
 * WRKSHT fill it and closes it with ENDPRT. DAYRPT reads the plays afresh for each report. The
 * titles and artists lists are sorted and grouped in memory, while titles by artist goes through a
 * temporary file that is written, sorted and read back. The steps share BRKFLG, which they poll so
 * that Ctrl-Break ends a report early but still in order.
 */
#include "driver/day_reports.h"

#include <algorithm>
#include <climits>
#include <map>

#include "data/hour_records.h"
#include "data/names.h"
#include "data/position_records.h"
#include "data/records.h"
#include "data/report_startup.h"
#include "data/run_work_file.h"
#include "data/small_routines.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "driver/driver.h"
#include "screen/report_line.h"
#include "driver/sort_kit.h"
#include "driver/work_sheet.h"
#include "platform/files.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/printing.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int TEMP_UNIT = 31;
constexpr int LIST_PAGE_END = 56;  // a list page holds lines 7..55
// Five cells of seven characters from HHMTXT take 35 columns; a title or artist with more plays
// goes on over further lines.
constexpr int CELLS_PER_LINE = 5;
constexpr int LIST_GAP_MINUTES = 15;  // gaps this short do not count as a separation
constexpr int MAX_PLAYS_PER_TITLE = 25;
constexpr const char* FOOTER = "( * - MINIMUM FOR ARTIST )";

bool stopped() { return BRKFLG != 0; }

std::string date_digits(DayNumber day) {
    YMD d = day_to_ymd(day);
    return two_digits(d.month) + "/" + two_digits(d.day) + "/" + two_digits(d.year);
}

std::string station_name() { return SETUP.CALLS.str() + "-" + std::string(1, SETUP.BAND) + "M"; }

// ---- titles and artists lists ----

struct GROUP {
    int first = 0;  // index into the plays, sorted by key
    int count = 0;
    int key = 0;    // cart or first artist
    Name name;
};

// The 999 makes the first call of FRQHDR print a page heading, as it is past every page end.
struct LIST_PAGE {
    int lines = 999;
    int page = 0;
};

// Called before each list line is printed: it counts that line and, when the page is full, first
// ejects and prints a new heading. A line printed without this call would not be counted, and the
// page would run over.
void FRQHDR(std::string_view code, LIST_PAGE& page, DayNumber day) {
    if (++page.lines < LIST_PAGE_END) return;
    ++page.page;
    page.lines = 6;
    EJECT();
    prt_line("");
    prt_line("");
    bool titles = code[0] == 'T';
    ReportLine head;
    head.at(2, DAYTXT(day).view())
        .at(25, titles ? " TITLES" : "ARTISTS")
        .at(33, code[1] == 'F' ? "BY FREQUENCY FOR" : "SCHEDULED  FOR  ")
        .at(50, date_digits(day))
        .at(70, std::string("PAGE ").append(right(page.page, 3)));
    prt_line(head.str());
    prt_line(ReportLine().at(70, station_name()).str());
    prt_line(ReportLine().at(34, "PLAY MIN").str());
    if (titles) {
        prt_line(ReportLine().at(3, "CART").at(10, "TITLE").at(34, "FREQ SEP").at(55, "PLAYED AT").str());
        prt_line(ReportLine().at(2, std::string(41, '-')).at(44, std::string(34, '-')).str());
    } else {
        prt_line(ReportLine().at(10, "ARTIST").at(34, "FREQ SEP").at(55, "PLAYED AT").str());
        prt_line(ReportLine().at(2, std::string(76, '-')).str());
    }
}

// The separator is one character either way, so a cart with no sub code takes the same width as
// one with it.
std::string cart_label(const SONG& song) {
    bool sub = !song.ALBSUB.blank();
    return std::string(song.ALBCOD.view()) + (sub ? "-" : " ") + std::string(song.ALBSUB.view());
}

// One list of groups in their current order: code is the report letter and 'F' or 'A'.
void FRQLST(std::string_view code, const std::vector<PLAY>& plays, const std::vector<GROUP>& groups, DayNumber day) {
    LIST_PAGE page;
    for (const GROUP& g : groups) {
        if (stopped()) return;
        // For an artist the group's name holds just the last word, which serves the sorting, so
        // the full name is read again for printing. For a title the group's name is printed as it
        // is, and the cart supplies the label.
        Name name = g.name;
        std::string label(7, ' ');
        if (code[0] == 'A') {
            IOARTS('R', g.key, name);
        } else {
            SONG song;
            IOTUNE('R', static_cast<Cart>(g.key), song);
            label = cart_label(song);
        }
        std::vector<int> times;
        // The group is a range of indexes into `plays`, so `plays` must still be in the order that
        // GRPKEY saw. The groups themselves may be put in another order freely.
        for (int i = g.first; i < g.first + g.count; ++i) times.push_back(plays[static_cast<std::size_t>(i)].time);
        std::sort(times.begin(), times.end());
        int separation = INT_MAX;
        for (std::size_t i = 1; i < times.size(); ++i) {
            int gap = times[i] - times[i - 1];
            // Plays at 60, 70 and 200 minutes have gaps of 10 and 130; the 10 is passed over and
            // the separation prints as " 2:10". A group with a single play, or with short gaps
            // only, keeps INT_MAX and prints blanks.
            if (gap > LIST_GAP_MINUTES) separation = std::min(separation, gap);
        }
        std::string sep = separation == INT_MAX ? std::string(5, ' ')
                                                : right(separation / 60, 2) + ":" + two_digits(separation % 60);
        auto cells = [&](std::size_t from) {
            std::string text;
            for (std::size_t i = from; i < times.size() && i < from + CELLS_PER_LINE; ++i) text += HHMTXT(times[i]);
            return text;
        };
        FRQHDR(code, page, day);
        ReportLine line;
        line.at(2, label).at(10, name.view()).number(35, g.count, 2).at(38, sep).at(44, cells(0));
        prt_line(line.str());
        // Twelve plays print as lines of 5, 5 and 2 cells. The further lines carry cells only, and
        // each is counted by FRQHDR, so a group may go on over a page break.
        for (std::size_t from = CELLS_PER_LINE; from < times.size(); from += CELLS_PER_LINE) {
            FRQHDR(code, page, day);
            prt_line(ReportLine().at(44, cells(from)).str());
        }
    }
}

// Groups the plays, sorted by key, into one group per key, named by the title or the artist's last word.
std::vector<GROUP> GRPKEY(char letter, const std::vector<PLAY>& plays) {
    std::vector<GROUP> groups;
    for (int i = 0; i < static_cast<int>(plays.size()); ++i) {
        const PLAY& p = plays[static_cast<std::size_t>(i)];
        int key = letter == 'T' ? p.cart : p.art1;
        // Only the last group is compared, which is why the plays must come sorted by key: a key
        // that came back later would start a second group.
        if (!groups.empty() && groups.back().key == key) {
            ++groups.back().count;
            continue;
        }
        GROUP g{i, 1, key, Name()};
        if (letter == 'T') {
            IOTITL('R', p.title, g.name);
        } else {
            IOARTS('R', p.art1, g.name);
            LASTWD(g.name);
        }
        groups.push_back(g);
    }
    return groups;
}

int compare_names(const Name& a, const Name& b) { return CMPSTR(a.view(), b.view(), 24); }

// Prints both lists of a letter from one set of groups, first by frequency and then by name.
// `plays` is a copy, as it is sorted here, and it must not be sorted again between the two lists
// because the groups point into it.
void frequency_and_name_lists(char letter, std::vector<PLAY> plays, DayNumber day) {
    // Sorted by key, largest first; equal keys stay in time order.
    std::stable_sort(plays.begin(), plays.end(), [&](const PLAY& a, const PLAY& b) {
        return letter == 'T' ? a.cart > b.cart : a.art1 > b.art1;
    });
    std::vector<GROUP> groups = GRPKEY(letter, plays);
    if (stopped()) return;
    std::stable_sort(groups.begin(), groups.end(), [](const GROUP& a, const GROUP& b) {
        if (a.count != b.count) return a.count > b.count;
        return compare_names(a.name, b.name) < 0;
    });
    FRQLST(std::string{letter, 'F'}, plays, groups, day);
    if (stopped()) return;
    // The sort starts from the frequency order and is stable, so two carts with the same title
    // keep the one played more often first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const GROUP& a, const GROUP& b) { return compare_names(a.name, b.name) < 0; });
    FRQLST(std::string{letter, 'A'}, plays, groups, day);
}

// ---- titles by artist ----

std::string temp_line(const Name& artist, const Name& title, const PLAY& play, int artist_id) {
    Name last = artist;
    LASTWD(last);
    // TBAPRT cuts the line apart by position, so the two must change together: last word at 0,
    // artist at 24, title at 48, time at 72, artist number at 77, cart at 82, 87 characters in
    // all. The last word leads so that artists sort by it, and the times are right-aligned so that
    // they sort as text in time order.
    return std::string(last.view()) + std::string(artist.view()) + std::string(title.view()) + right(play.time, 5) +
           right(artist_id, 5) + right(play.cart, 5);
}

// `count` goes on past the 25 times that are kept, so the printed frequency is the full number of
// plays.
struct TITLE_PLAYS {
    int cart = 0;
    Name title;
    int count = 0;
    std::vector<int> times;  // at most 25; later plays fold into the 25th
};

// An id of -1 means that no artist has been gathered yet, and nothing is printed for it.
struct ARTIST_PLAYS {
    int id = -1;
    Name name;
    std::vector<TITLE_PLAYS> titles;
};

struct TBA_PAGE {
    int used = 999;
    int page = 0;
};

// Starts a page when the current one is full, or when a short artist would be split. With 48 lines
// used, an artist needing 6 lines moves to a new page as 54 is over 53, while one needing 12
// starts where it is and is broken between its lines by the 'T' calls.
void TBAPAG(DayNumber day, TBA_PAGE& page, int need, char kind) {
    bool new_page = page.used > 54 || (kind == 'A' && need < 10 && page.used + need > 53);
    if (!new_page) return;
    // The footer belongs to the page being left, so there is none before the first page; TBAPRT
    // prints the one of the last page.
    if (page.page > 0) {
        prt_line(ReportLine().at(55, FOOTER).str());
        EJECT();
    }
    ++page.page;
    prt_line(ReportLine().at(1, DAYTXT(day).view()).at(32, "TITLES BY ARTIST").at(72, std::string("PAGE ").append(right(page.page, 2))).str());
    prt_line(ReportLine().at(27, "FREQ").at(34, "SEP").at(40, "--------------  PLAYED AT --------------").str());
    prt_line(ReportLine().at(2, std::string(79, '=')).str());
    page.used = 3;
}

// Gives seven characters in either case, so the columns after it stay in place: 135 minutes is "
// 2H 15M", and no separation is seven blanks.
std::string tba_separation(int minutes) {
    if (minutes == INT_MAX) return std::string(7, ' ');
    return right(minutes / 60, 2) + "H " + two_digits(minutes % 60) + "M";
}

// One play of an artist: which of its titles, and which of that title's plays.
struct PLAY_REF {
    // The -1 values match no play, so an artist with a single play gets no star.
    int title = -1;
    int index = -1;
    friend bool operator==(const PLAY_REF&, const PLAY_REF&) = default;
};

// The artist's smallest separation: the two different plays nearest to each other over all its titles.
struct NEAREST_PLAYS {
    int minutes = INT_MAX;  // INT_MAX when the artist has a single play
    PLAY_REF one, two;
};

// Puts the plays of all titles in time order and compares neighbours only, as the two nearest
// plays are always next to each other there. With one title at 100 and 400 and another at 130, the
// nearest are 100 and 130, 30 minutes apart and of different titles. When two pairs are equally
// near, the earlier one is kept.
NEAREST_PLAYS ARTSEP(const ARTIST_PLAYS& artist) {
    struct TIMED {
        int time;
        PLAY_REF ref;
    };
    std::vector<TIMED> all;
    for (int t = 0; t < static_cast<int>(artist.titles.size()); ++t) {
        const std::vector<int>& times = artist.titles[static_cast<std::size_t>(t)].times;
        for (int i = 0; i < static_cast<int>(times.size()); ++i) all.push_back({times[static_cast<std::size_t>(i)], {t, i}});
    }
    std::stable_sort(all.begin(), all.end(), [](const TIMED& a, const TIMED& b) { return a.time < b.time; });
    NEAREST_PLAYS nearest;
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].time - all[i - 1].time < nearest.minutes) nearest = {all[i].time - all[i - 1].time, all[i - 1].ref, all[i].ref};
    }
    return nearest;
}

// A title's smallest gap between consecutive plays; INT_MAX for a single play.
int TITSEP(const TITLE_PLAYS& title) {
    // Relies on the times being in ascending order, as the sorted lines deliver them. Unlike in
    // FRQLST, short gaps count here too.
    int own = INT_MAX;
    for (std::size_t i = 1; i < title.times.size(); ++i) own = std::min(own, title.times[i] - title.times[i - 1]);
    return own;
}

// A play cell of the report: its time, starred when it is one of the artist's two nearest plays and the
// artist has more than two plays.
std::string PLYTXT(int minutes, bool nearest, int artist_plays) {
    std::string cell = HHMTXT(minutes);
    // The last character of the cell is kept for the star. With two plays both would be the
    // nearest every time, so the star would tell nothing.
    cell[6] = nearest && artist_plays > 2 ? '*' : ' ';
    return cell;
}

// Prints one artist's block. The lines it needs are worked out before anything is printed, so that
// TBAPAG can move a short block to a new page as a whole.
void print_artist(const ARTIST_PLAYS& artist, DayNumber day, TBA_PAGE& page) {
    // Two lines for the blank line and the artist's name; each title then adds its own, rounded
    // up, so 12 plays take (12 + 4) / 5 = 3 lines.
    int need = 2;
    int plays = 0;
    for (const TITLE_PLAYS& t : artist.titles) {
        need += std::max<int>(1, static_cast<int>((t.times.size() + CELLS_PER_LINE - 1) / CELLS_PER_LINE));
        plays += static_cast<int>(t.times.size());
    }
    TBAPAG(day, page, need, 'A');
    NEAREST_PLAYS nearest = ARTSEP(artist);

    prt_line("");
    prt_line(ReportLine().at(2, artist.name.view()).at(32, tba_separation(nearest.minutes)).str());
    page.used += 2;
    for (int t = 0; t < static_cast<int>(artist.titles.size()); ++t) {
        const TITLE_PLAYS& title = artist.titles[static_cast<std::size_t>(t)];
        auto cells = [&](std::size_t from) {
            std::string text;
            for (std::size_t i = from; i < title.times.size() && i < from + CELLS_PER_LINE; ++i) {
                PLAY_REF here{t, static_cast<int>(i)};
                text += PLYTXT(title.times[i], here == nearest.one || here == nearest.two, plays);
            }
            return text;
        };
        TBAPAG(day, page, 1, 'T');
        prt_line(ReportLine()
                     .at(4, title.title.view())
                     .number(29, title.count, 2)
                     .at(32, tba_separation(TITSEP(title)))
                     .at(41, cells(0))
                     .str());
        ++page.used;
        for (std::size_t from = CELLS_PER_LINE; from < title.times.size(); from += CELLS_PER_LINE) {
            TBAPAG(day, page, 1, 'T');
            prt_line(ReportLine().at(41, cells(from)).str());
            ++page.used;
        }
    }
}

// Reads the sorted lines back and prints them artist by artist.
void TBAPRT(DayNumber day) {
    OPTEMP(TEMP_UNIT, 'O');
    TBA_PAGE page;
    ARTIST_PLAYS artist;
    // Prints the artist gathered so far and starts an empty one. It runs at each change of artist
    // and once after the loop, for the last artist; after a Ctrl-Break that call still prints what
    // was gathered.
    auto flush = [&] {
        if (artist.id >= 0 && !artist.titles.empty()) print_artist(artist, day, page);
        artist = ARTIST_PLAYS{};
    };
    for (std::string line; file_read_line(TEMP_UNIT, line);) {
        if (stopped()) break;
        // Pads a shorter line to the full length, as the substr calls below would throw on a start
        // past its end.
        line.resize(87, ' ');
        int id = txt_to_int(std::string_view(line).substr(77, 5));
        int cart = txt_to_int(std::string_view(line).substr(82, 5));
        int time = txt_to_int(std::string_view(line).substr(72, 5));
        if (id != artist.id) {
            flush();
            artist.id = id;
            artist.name = Name(std::string_view(line).substr(24, 24));
        }
        // Titles are told apart by cart and not by text, so two carts with the same title get a
        // line each.
        auto title = std::find_if(artist.titles.begin(), artist.titles.end(),
                                  [&](const TITLE_PLAYS& t) { return t.cart == cart; });
        if (title == artist.titles.end()) {
            artist.titles.push_back({cart, Name(std::string_view(line).substr(48, 24)), 0, {}});
            title = artist.titles.end() - 1;
        }
        ++title->count;
        // From the 26th play on, the last cell is overwritten: with 27 plays the frequency shows
        // 27 and the 25th cell shows the time of the 27th.
        if (title->times.size() < MAX_PLAYS_PER_TITLE)
            title->times.push_back(time);
        else
            title->times.back() = time;
    }
    flush();
    if (page.page > 0) prt_line(ReportLine().at(55, FOOTER).str());
    file_close(TEMP_UNIT);
}

// Sorts the temporary file into itself, so it must be closed before this call and opened again
// after it.
void SRTTMP(char order) {
    msg_show("SORTING.");
    std::string key_text = order == 'A' ? "S(1,80,C,A)/" : "S(1,80,C,D)/";
    Word status = 0, lines = 0;
    sort_kit("TEMP01.DAT/", "TEMP01.DAT/", key_text, status, lines);
}

// Writes a line per play and artist, sorts the file and prints from it. A break between these
// steps ends the report before anything is printed.
void titles_by_artist(const std::vector<PLAY>& plays, DayNumber day) {
    OPTEMP(TEMP_UNIT, 'N');
    for (const PLAY& p : plays) {
        Name title, artist;
        IOTITL('R', p.title, title);
        IOARTS('R', p.art1, artist);
        file_write_line(TEMP_UNIT, temp_line(artist, title, p, p.art1));
        // A play with a second artist is written once more under that artist, so it appears in
        // both blocks and counts for the separation of both. An art2 of 0 means there is none.
        if (p.art2 != 0) {
            IOARTS('R', p.art2, artist);
            file_write_line(TEMP_UNIT, temp_line(artist, title, p, p.art2));
        }
    }
    file_close(TEMP_UNIT);
    if (stopped()) return;
    SRTTMP('A');
    if (stopped()) return;
    TBAPRT(day);
}

}  // namespace

// Builds the cell by position: hours at 0, colon at 2, minutes at 3, letter at 5, and a blank at 6
// that PLYTXT may turn into a star. In 12-hour style 5 minutes is "12:05M", 545 is " 9:05A", 750
// is "12:30N" and 785 is " 1:05P"; in the other style the letter stays blank.
std::string HHMTXT(int minutes) {
    int h = minutes / 60;
    int m = minutes % 60;
    std::string text = "  :    ";
    text[3] = static_cast<char>('0' + m / 10);
    text[4] = static_cast<char>('0' + m % 10);
    if (SCRSET.HRSTYL == 1) {
        char letter = 'A';
        if (h > 12) {
            letter = 'P';
            h -= 12;
        } else if (h == 12) {
            letter = 'N';
        } else if (h == 0) {
            letter = 'M';
            h = 12;
        }
        text[5] = letter;
    }
    std::string hours = right(h, 2);
    text[0] = hours[0];
    text[1] = hours[1];
    return text;
}

std::vector<PLAY> RDPLAY() {
    std::vector<PLAY> plays;
    for (int h = 1; h <= 24; ++h) {
        if (stopped()) break;
        QHRA hra;
        read_qtest(qtest_record::QHRA(h), hra);
        // Seconds since the start of the hour; each hour starts again from 0, so an hour that runs
        // over does not shift the next.
        int running = 0;
        int breaks = 0;
        for (int p = 1; p <= 20; ++p) {
            QPOS position;
            read_position(qtest_record::hour_position(h, p), position);
            char mark = position_mark(position);
            // A break is counted before the test for a cart, so an empty position that carries a
            // mark still moves the clock. The lengths are looked up by the break's number in the
            // hour.
            if (mark == '$' || mark == '*') {
                ++breaks;
                int length = hra.breaks.get(breaks, 0);  // a break past the 13th has no length
                // A negative length means that the break sets the clock instead of moving it.
                // START is in minutes, with hour h beginning at 60 * (h + 1): in hour 9 a START of
                // 605 is 5 minutes past, so `running` becomes 300.
                if (length < 0)
                    running = 60 * (position.song.START - 60 * (h + 1));
                else
                    running += length;
            }
            if (!position.has_cart()) continue;
            const QPOS_FULL& s = position.song;
            // The play is stamped before its own length is added, so the time is its start,
            // rounded to the nearest minute. In hour 9, 754 seconds give (754 + 30) / 60 = 13, so
            // 480 + 13 = 493, or 8:13.
            plays.push_back({s.CART, 60 * (h - 1) + (running + 30) / 60, s.TITLE, s.ART1, s.ART2});
            running += s.LENGTH;
        }
    }
    return plays;
}

// A day without plays prints nothing, not even a heading. The break test comes first because
// RDPLAY returns a partial list when it is stopped.
void DAYRPT(char letter, DayNumber day) {
    std::vector<PLAY> plays = RDPLAY();
    if (stopped() || plays.empty()) return;
    if (letter == 'S')
        titles_by_artist(plays, day);
    else
        frequency_and_name_lists(letter, plays, day);
}

// A zero digit is what asks for a report: zero units alone choose the printer, a zero in the tens
// alone the kept file, and both the spooled file. Only two nonzero digits turn the report off.
int report_print_mode(Byte flag) {
    Flags3 digits = UNPK3(flag);
    if (digits.tens != 0 && digits.units != 0) return 0;
    if (digits.tens == 0 && digits.units == 0) return 3;
    return digits.tens == 0 ? 2 : 1;
}

REPORT_DAY report_day() {
    QRUN run;
    read_qtest(qtest_record::QRUN, run);
    // A run of one day takes entry 1 directly; otherwise the last entry in use counts, and a
    // result below 1 falls back to the run record's own date and hours.
    int entry = run.NDAYS == 1 ? 1 : last_day_in_use(run);
    REPORT_DAY day;
    if (entry >= 1) {
        QDAYS d;
        read_qtest(qtest_record::QDAYS(entry), d);
        day = {day_from_ymd(d.YEAR, d.MONTH, d.DAY), d.HRFRST, d.HRLAST};
    } else {
        day = {day_from_ymd(run.YEAR, run.MONTH, run.DAY), run.HRFRST, run.HRLAST};
    }
    return day;
}

void REPRTS(Byte WSFLAG, Byte TLFLAG, Byte ALFLAG, Byte TBFLAG) {
    // Cleared first, as a break left over from the hour preparation would otherwise empty the
    // lists.
    BRKFLG = 0;
    sys_catch_break(BRKFLG);
    OPLP();
    PRTINI();
    REPORT_DAY day = report_day();

    struct REPORT {
        char letter;
        Byte flag;
        int number;
    };
    // The order of this table is the order of printing.
    const REPORT reports[] = {{'T', TLFLAG, TITLES_REPORT},
                              {'A', ALFLAG, ARTISTS_REPORT},
                              {'S', TBFLAG, TITLES_BY_ARTIST_REPORT},
                              {'W', WSFLAG, WORK_SHEET_REPORT}};
    for (const REPORT& r : reports) {
        int mode = report_print_mode(r.flag);
        if (mode == 0) continue;
        // A break during one list also ends the lists after it, as the flag stays set and RDPLAY
        // then returns no plays. The work sheet is given a fresh start.
        if (r.letter == 'W') BRKFLG = 0;
        // The print mode is a shared setting and is set before OPPRT opens the report; it keeps
        // the last report's value afterwards.
        SCRSET.PRTMOD = static_cast<Word>(mode);
        Text<18> name = OPPRT(r.number);
        if (r.letter == 'W') {
            WRKSHT(day.day, day.first_hour, day.last_hour);
            FONTP();
        } else {
            DAYRPT(r.letter, day.day);
        }
        ENDPRT(name);
    }
    file_close(LP_UNIT);
    file_close(TUNE_UNIT);
    file_close(TA_UNIT);
}

}  // namespace kad
