/*
 * Turns a parsed station text into one StationPlan held in memory; the code here opens no file.
 * plan_station first numbers titles and artists, then fills the set-up, the songs and the cart
 * index, and hands the same plan to one helper after another. The helpers look names up in the
 * finished numberings and build on what earlier ones left: the list links go into songs already
 * planned, and the format tables read the song counts that the linking produced. Values are mostly
 * narrowed to Word or Byte by plain casts, so their ranges must hold before they get here.
 * Mistakes found here end in fail with the file and line.
 */
#include "tools/station/station_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "data/packets.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

// Turns a number counted from 1 into an array index, so at(1) is 0. The argument must be at least
// 1: 0 would wrap round to a huge unsigned index.
std::size_t at(int one_based) { return static_cast<std::size_t>(one_based - 1); }

/// Numbers names in order of first appearance, 1 up.
struct Numbering {
    // Name k stands at [k - 1], and numbers maps it back to k; number() keeps the two in step.
    std::vector<std::string> names;
    std::map<std::string, int> numbers;
    // A repeated name gets the number of its first appearance, compared exactly. An empty name
    // gets 0 and uses up no number, so 0 can stand for "none" in the records.
    int number(const std::string& name) {
        if (name.empty()) return 0;
        auto [it, fresh] = numbers.emplace(name, static_cast<int>(names.size()) + 1);
        if (fresh) names.push_back(name);
        return it->second;
    }
    // Looks up without adding, so everything must be numbered beforehand. An empty or unknown name
    // gives 0.
    int find(const std::string& name) const {
        auto it = numbers.find(name);
        return it == numbers.end() ? 0 : it->second;
    }
};

// Copies the settings into the set-up record. The highest cart and the title and artist counts are
// not known here; plan_station adds them afterwards.
SETUP_RECORD plan_setup(const Settings& s, DayNumber base, DayNumber backup) {
    SETUP_RECORD r;
    r.EDITN = static_cast<Word>(s.edition);
    r.ALBMOD = static_cast<Word>(s.album_mode);
    r.PRNNO = static_cast<Word>(s.printer);
    for (int i = 0; i < 5; ++i) r.DPBND[at(i + 1)] = static_cast<Word>(s.daypart_hours[at(i + 1)]);
    r.DPMARK.assign(s.daypart_marks);
    auto b = day_to_ymd(base);
    // The two dates are stored in different orders: the base date as year, month, day, the backup
    // date as month, day, year.
    r.BASDAT = {static_cast<Word>(b.year), static_cast<Word>(b.month), static_cast<Word>(b.day)};
    auto k = day_to_ymd(backup);
    r.BAKDAT = {static_cast<Word>(k.month), static_cast<Word>(k.day), static_cast<Word>(k.year)};
    r.PKWALK = static_cast<Word>(s.packet_walk);
    r.word52 = static_cast<Word>(s.pattern_types);
    r.PRTMOD = static_cast<Word>(s.print_mode);
    r.CALLS.assign(s.calls);
    r.BAND = s.band;
    r.DATVER = static_cast<Word>(s.data_version);
    r.LANG = static_cast<Word>(s.language);
    r.HRSTYL = static_cast<Word>(s.hour_style);
    r.DATORD = static_cast<Word>(s.date_order);
    r.COLOR = s.colour;
    r.DRIVE = s.backup_drive;
    r.FORMAT = s.format_backup;
    r.FMTPRM.assign(s.format_parameters);
    // Clock bank 2 is stored as 1 and every other value as 0.
    r.CKBANK = static_cast<Word>(s.clock_bank == 2 ? 1 : 0);
    return r;
}

// A date missing from the settings becomes today. A given one has its year passed through
// two_digit_year before the conversion to a day number.
DayNumber day_of(const std::optional<Date>& d, DayNumber today) {
    return d ? day_from_ymd(two_digit_year(d->year), d->month, d->day) : today;
}

// ---- songs, lists and packets ------------------------------------------------------------------------------

SONG plan_song(const Song& s, const Numbering& titles, const Numbering& artists) {
    // BP and FP are not set here. link_lists fills them once all songs are in the plan, because
    // they depend on the neighbours in the list.
    SONG r;
    r.TITLID = static_cast<Word>(titles.find(s.title));
    r.ARTID1 = static_cast<Word>(artists.find(s.artist));
    r.ARTID2 = static_cast<Word>(artists.find(s.artist2));
    r.SNGLEN = static_cast<Word>(s.length);
    r.PK = static_cast<Byte>(s.packet);
    r.ALBCOD.assign(s.label_code);
    r.ROLE.assign(s.role);
    r.MOOD = static_cast<Byte>(s.mood);
    r.SNDCOD.assign(s.sounds);
    r.END = s.end;
    r.OPENER = s.opener;
    r.ALBSUB.assign(s.label_sub);
    r.TARGET = s.appeal;
    r.STYPE = static_cast<Byte>(s.type);
    r.CAT = s.category;
    r.LV = static_cast<Byte>(s.level);
    r.HRMASK = s.hold;
    r.TEMPO = static_cast<Byte>(s.tempo);
    r.TIMBRE = static_cast<Byte>(s.timbre);
    r.GRPNUM = static_cast<Byte>(s.group);
    r.KEYIN = static_cast<Byte>(s.key_in);
    r.KEYOUT = static_cast<Byte>(s.key_out);
    return r;
}

// Every category/level list in the order of songs.tsv: a song stands by itself, or its packet stands where
// the packet's first song is, with the packet's songs chained in file order behind it.
void link_lists(const StationText& text, StationPlan& plan) {
    // One place in a list. An empty chain marks a song standing by itself, with its cart in
    // pointer; a packet has at least one song in its chain.
    struct Element {
        Cart pointer = 0;            // cart, or packet pointer
        std::vector<Cart> chain;     // the packet's songs
    };
    // Ordered by list index, so plan.packets comes out by list and, within a list, in the order
    // the packets first appear.
    std::map<int, std::vector<Element>> lists;  // list index -> elements
    std::map<Cart, std::size_t> packet_at;      // packet pointer -> element index in its list
    for (const auto& s : text.songs) {
        int c = category_number(text.names, s.category);
        int list = list_index(c, s.level);
        auto& elements = lists[list];
        if (s.packet == 0) {
            elements.push_back({s.cart, {}});
            continue;
        }
        Cart pointer = packet_pointer(c, s.level, s.packet);
        // elements.size() is the index the new element is about to get. If the packet is known,
        // emplace keeps the earlier index and the song joins that chain. An index is kept because
        // push_back may move the elements. One map serves all lists, so packet pointers must
        // differ from list to list.
        auto [it, fresh] = packet_at.emplace(pointer, elements.size());
        if (fresh) elements.push_back({pointer, {}});
        elements[it->second].chain.push_back(s.cart);
    }
    // Second pass, when every neighbour is known. With songs 10, 11, 12, 13 in one list, and 11
    // and 13 in packet P, the elements are 10, P, 12. Song 10 points forward to P and 12 points
    // back to P; 11 has BP = P and FP = 13, and 13 has BP = 11 and FP = 0. The head is 10, the
    // tail 12 and the count 4.
    for (auto& [list, elements] : lists) {
        int count = 0;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Word before = i == 0 ? Word{0} : static_cast<Word>(elements[i - 1].pointer);
            Word after = i + 1 == elements.size() ? Word{0} : static_cast<Word>(elements[i + 1].pointer);
            auto& e = elements[i];
            if (e.chain.empty()) {
                // at() throws for a cart that is not in plan.songs, so plan_station must fill the
                // songs before it links them.
                auto& song = plan.songs.at(e.pointer);
                song.BP = before;
                song.FP = after;
                ++count;
                continue;
            }
            PlannedPacket p;
            // Undoes the list numbering, which runs through the levels of one category before the
            // next: list LEVELS + 1 gives category 2, level 1.
            p.category = (list - 1) / LEVELS + 1;
            p.level = (list - 1) % LEVELS + 1;
            p.slot = plan.songs.at(e.chain.front()).PK;
            p.first = static_cast<Word>(e.chain.front());
            p.last = static_cast<Word>(e.chain.back());
            p.count = static_cast<Word>(e.chain.size());
            p.forward = after;
            p.backward = before;
            plan.packets.push_back(p);
            for (std::size_t k = 0; k < e.chain.size(); ++k) {
                auto& song = plan.songs.at(e.chain[k]);
                // The first song of a chain points back to the packet itself and the last one has
                // 0 ahead. The packet's own neighbours in the list are kept only in its forward
                // and backward words.
                song.BP = k == 0 ? static_cast<Word>(e.pointer) : static_cast<Word>(e.chain[k - 1]);
                song.FP = k + 1 == e.chain.size() ? Word{0} : static_cast<Word>(e.chain[k + 1]);
            }
            // The list count is in songs: a packet adds its whole chain, not 1.
            count += static_cast<int>(e.chain.size());
        }
        // front() and back() are valid because a list enters the map only together with its first
        // song. Lists without songs are not touched here.
        plan.lists.heads[list] = static_cast<Word>(elements.front().pointer);
        plan.lists.tails[list] = static_cast<Word>(elements.back().pointer);
        plan.lists.counts[list] = static_cast<Word>(count);
    }
}

void plan_album(const StationText& text, StationPlan& plan) {
    // Label to the line that first used it, for the message about a duplicate. The key is built
    // from the fixed-width fields, so labels are compared as they will be stored.
    std::map<std::string, int> lines;
    for (const auto& s : text.songs) {
        if (s.label_code.empty()) continue;
        AlbumEntry e{Text<4>(s.label_code), Text<2>(s.label_sub), s.cart};
        std::string key(e.code.view());
        key += e.sub.view();
        if (auto [it, fresh] = lines.emplace(key, s.line); !fresh)
            fail("songs.tsv", s.line, "label " + s.label_code + (s.label_sub.empty() ? "" : "-" + s.label_sub) +
                                          " is also on line " + std::to_string(it->second));
        plan.album.push_back(e);
    }
    // Room for 10800 labels; exactly that many still pass.
    if (plan.album.size() > 120 * 90) fail("songs.tsv", 0, "holds more labels than the album index has room for");
}

// ---- names and set-up of the categories ---------------------------------------------------------------------

void plan_categories(const StationText& text, StationPlan& plan) {
    const auto& names = text.names;
    for (std::size_t k = 0; k < names.categories.size(); ++k) {
        const auto& c = names.categories[k];
        // letters and pass count categories from 0, while CATNAM counts them from 1.
        plan.lists.letters[k] = c.letter;
        plan.lists.pass[k] = static_cast<Byte>(c.pass);
        plan.category_names.CATNAM[static_cast<int>(k) + 1].assign(c.name);
    }
    auto& cs = plan.category_setup;
    for (int w = 1; w <= 7; ++w)
        for (int h = 1; h <= 24; ++h) {
            // An hour without a format (0) is stored as format 1. The digit is a single character,
            // so format numbers must stay within 1 to 9. The table runs through the weekdays
            // within each hour: day 3, hour 2 is entry (2 - 1) * 7 + 3 = 10, unlike the clock
            // header, which runs through the hours within each day.
            int f = text.clocks.week_format[at(w)][at(h)];
            cs.FMTDIG[at((h - 1) * 7 + w)] = static_cast<char>('0' + (f == 0 ? 1 : f));
        }
    for (std::size_t r = 0; r < names.roles.size(); ++r) cs.ROLNAM[static_cast<int>(r) + 1].assign(names.roles[r].name);
    for (int m = 1; m <= 5; ++m) cs.MODNAM[m].assign(names.moods[at(m)]);
    for (int t = 1; t <= 4; ++t) cs.TYPNAM[t].assign(names.types[at(t)]);
    for (int l = 1; l <= SOUND_CODES; ++l) cs.SNDNAM[l].assign(names.sounds[at(l)]);
}

// ---- formats and the special-artist list ---------------------------------------------------------------------

void plan_formats(const StationText& text, const Numbering& artists, StationPlan& plan) {
    // SPLIST entries: every (artist, category) that a format names, in order of first mention.
    std::vector<std::pair<std::string, char>> entries;
    // Collected over all formats before any limit is stored, because the formats share one list:
    // an entry's number must mean the same artist and category in each of them.
    for (const auto& f : text.formats)
        for (const auto& s : f.specials)
            if (std::find(entries.begin(), entries.end(), std::pair{s.artist, s.category}) == entries.end())
                entries.emplace_back(s.artist, s.category);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& e = plan.splist[static_cast<int>(i) + 1];
        e.artist = static_cast<Word>(artists.find(entries[i].first));
        e.letter = entries[i].second;
    }
    // Every format gets its number, including those the text does not describe.
    for (int n = 1; n <= FORMATS; ++n) plan.formats[at(n)].tables.number = static_cast<Word>(n);
    for (const auto& f : text.formats) {
        auto& pf = plan.formats[at(f.number)];
        auto& t = pf.tables;
        for (int i = 1; i <= LIST_COUNT; ++i) {
            t.MAXSEP.days[i] = static_cast<Byte>(f.maxsep[0][at(i)]);
            t.MAXSEP.hours[i] = static_cast<Byte>(f.maxsep[1][at(i)]);
            t.MAXSEP.minutes[i] = static_cast<Byte>(f.maxsep[2][at(i)]);
            t.MINSEP.days[i] = static_cast<Byte>(f.minsep[0][at(i)]);
            t.MINSEP.hours[i] = static_cast<Byte>(f.minsep[1][at(i)]);
            t.MINSEP.minutes[i] = static_cast<Byte>(f.minsep[2][at(i)]);
            int depth = f.depth[at(i)];
            // A negative depth means the whole list: -1 on a list of 37 songs becomes 37, while 0
            // stays 0. This needs the counts from link_lists.
            pf.depth[i] = static_cast<Word>(depth < 0 ? plan.lists.counts[i] : depth);
        }
        for (int c = 1; c <= CATEGORIES; ++c) {
            t.MAXPRI[c] = static_cast<Byte>(f.maxpri[at(c)]);
            for (int i = 1; i <= 11; ++i) t.POLVAL[c][i] = static_cast<Byte>(f.policy[at(c)][at(i)]);
            const auto& shares = f.level_shares[at(c)];
            int songs = 0;
            for (int l = 1; l <= LEVELS; ++l) songs += plan.lists.counts[list_index(c, l)];
            for (int l = 1; l <= LEVELS; ++l) {
                int count = plan.lists.counts[list_index(c, l)];
                // A first share of 0 or more means that the text gives the shares; a negative one
                // has them worked out from the song counts, as percentages rounded to the nearest
                // whole number. With 1 and 2 songs out of 3, (200 + 3) / 6 = 33 and (400 + 3) / 6
                // = 67. A category without songs gets 0, which also avoids dividing by zero.
                int share = shares[0] >= 0 ? shares[at(l)] : songs == 0 ? 0 : (200 * count + songs) / (2 * songs);
                t.level_share[c][l] = static_cast<Byte>(share);
            }
            // The indices change places here: the text has the category second as well, but POLVAL
            // above has it first. Only the first RULES_STORED rules are copied.
            for (int q = 1; q <= RULES_STORED; ++q) t.RULPRI[q][c] = static_cast<Byte>(f.priorities[at(q)][at(c)]);
        }
        for (int k = 1; k <= 12; ++k) t.audience_minimum[k] = static_cast<Word>(f.audience_min[at(k)]);
        t.audience_default = static_cast<Word>(f.audience_default);
        for (const auto& s : f.specials) {
            // Always found, since the first loop entered every special of every format. The limit
            // goes under the same number as the pair has in splist.
            auto i = std::find(entries.begin(), entries.end(), std::pair{s.artist, s.category}) - entries.begin();
            t.special_limit[static_cast<int>(i) + 1] = static_cast<Word>(s.limit);
        }
        for (int g = 1; g <= ARTIST_GROUPS; ++g) {
            t.GRPWIN[g].strict = static_cast<Word>(f.group_windows[at(g)][0]);
            t.GRPWIN[g].relaxed = static_cast<Word>(f.group_windows[at(g)][1]);
        }
        for (int l = 1; l <= SOUND_CODES; ++l) {
            t.SNDLIM[l] = static_cast<Word>(f.sound_limits[at(l)]);
            t.SNDLMR[l] = static_cast<Word>(f.relaxed_sound_limits[at(l)]);
        }
        t.timing_upper = static_cast<Word>(f.timing_upper);
        t.timing_lower = static_cast<Word>(f.timing_lower);
        for (std::size_t i = 0; i < 81; ++i) t.TMPTAB.cells[i] = static_cast<Byte>(f.tempo_table[i]);
        for (std::size_t i = 0; i < 25; ++i) t.TIMTAB.cells[i] = static_cast<Byte>(f.timbre_table[i]);
        for (std::size_t i = 0; i < 3; ++i) t.MOODPR[i] = static_cast<Byte>(f.mood_limits[i]);
        for (std::size_t i = 0; i < 16; ++i) t.TYPTAB.cells[i] = static_cast<Byte>(f.type_table[i]);
        for (std::size_t r = 0; r < text.names.roles.size(); ++r) {
            const auto& code = text.names.roles[r].code;
            auto& entry = t.ROLTAB[static_cast<int>(r) + 1];
            entry.code.assign(code);
            // A role the format does not mention gets limit 0. Its code is still stored, at the
            // same number as its name in ROLNAM.
            auto limit = f.role_limits.find(code);
            entry.limit = static_cast<Byte>(limit == f.role_limits.end() ? 0 : limit->second);
        }
        for (std::size_t i = 0; i < 64; ++i) t.conditional_daypart.cells[i] = static_cast<Byte>(f.conditional[i]);
    }
}

// ---- clocks --------------------------------------------------------------------------------------------------

// Position entry of a clock record, 16 bytes: 0 category, 1 opener request, 2 segue mark, 3 timing mark,
// 4-5 mood request, 6-9 artist number or 'T' and a catalog entry, 10-11 sound-code request, 12 level.
constexpr std::size_t POSITION_BYTES = 16;
// Offset of twelve two-digit position counts, one per segment, in bytes 377 to 400. The position
// entries grow from byte 0 and must end before it: 23 of them take 368 bytes.
constexpr std::size_t SEGMENT_COUNTS = 377;

// Writes just the characters, with no terminator or padding, so a shorter text leaves the blanks
// behind it in place. Offset plus length must stay within the record.
void put_text(std::array<Byte, CLOCKS_RECORD>& record, std::size_t offset, const std::string& text) {
    std::memcpy(record.data() + offset, text.data(), text.size());
}

// 7 becomes "07". Values must lie within 0 to 99, since a wider number would shift all that
// follows it in a record.
std::string two_digits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// A theme may be given by name or by number, so "007" finds theme 7. The first match in the order
// of the themes wins; 0 means none. is_number comes before stoi, which throws on text that is not
// a number.
int theme_number(const std::vector<Theme>& themes, const std::string& t) {
    for (const auto& x : themes)
        if (x.name == t || (is_number(t) && std::stoi(t) == x.number)) return x.number;
    return 0;
}

PlannedClock plan_clock(const Clock& c, const StationText& text, const Numbering& artists) {
    PlannedClock out;
    out.key = c.key;
    // Blank first, so any field not written below reads as spaces, not as zero bytes.
    out.clock.fill(' ');
    out.breaks.fill(' ');
    // Runs on across the segments, so the entries lie without gaps and only the counts show where
    // a segment ends. With 3 and 2 positions the counts are "03" and "02", and the second segment
    // starts at entry 3, byte 48.
    std::size_t p = 0;
    for (std::size_t s = 0; s < c.segments.size(); ++s) {
        put_text(out.clock, SEGMENT_COUNTS + 2 * s, two_digits(static_cast<int>(c.segments[s].size())));
        for (const auto& pos : c.segments[s]) {
            std::size_t e = POSITION_BYTES * p++;
            out.clock[e] = static_cast<Byte>(pos.category);
            out.clock[e + 1] = static_cast<Byte>(pos.opener);
            out.clock[e + 2] = static_cast<Byte>(pos.segue);
            out.clock[e + 3] = static_cast<Byte>(pos.timing);
            put_text(out.clock, e + 4, pos.mood);
            // Artist 12 is written as "0012" and theme 7 as "T007", both four characters wide. An
            // artist takes precedence over a theme; with neither, the field stays blank.
            if (!pos.artist.empty()) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "%04d", artists.find(pos.artist));
                put_text(out.clock, e + 6, buf);
            } else if (!pos.theme.empty()) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "T%03d", theme_number(text.themes, pos.theme));
                put_text(out.clock, e + 6, buf);
            }
            put_text(out.clock, e + 10, pos.sound);
            out.clock[e + 12] = static_cast<Byte>(pos.level);
        }
    }
    // Segments the clock does not have still need a count, or theirs would stay blank.
    for (std::size_t s = c.segments.size(); s < 12; ++s) put_text(out.clock, SEGMENT_COUNTS + 2 * s, "00");
    // Break entries: LL (8 + the text's length), m1 s1 (time), m2 s2 (length), text.
    std::size_t b = 0;
    for (const auto& br : c.breaks) {
        // LL does not count its own two characters. "NEWS" at 1830 with length 90 gives 8 + 4 = 12
        // and the entry "1230300130NEWS", 14 characters long; the next entry starts after all 14.
        std::string entry = two_digits(8 + static_cast<int>(br.text.size())) + two_digits(br.time / 60) +
                            two_digits(br.time % 60) + two_digits(br.length / 60) + two_digits(br.length % 60) +
                            br.text;
        put_text(out.breaks, b, entry);
        b += entry.size();
    }
    return out;
}

void plan_clocks(const StationText& text, const Numbering& artists, StationPlan& plan) {
    // 7 days of 24 hours, the hours of one day together: day 2, hour 1 is value 25, at index 24.
    plan.clock_header.assign(168, 0);
    for (int w = 1; w <= 7; ++w)
        for (int h = 1; h <= 24; ++h)
            plan.clock_header[at((w - 1) * 24 + h)] = static_cast<Word>(text.clocks.week_clock[at(w)][at(h)]);
    for (const auto& c : text.clocks.clocks) plan.clocks.push_back(plan_clock(c, text, artists));
    for (const auto& [k, t] : text.clocks.default_breaks) plan.default_breaks[k].assign(t);
}

// ---- catalog and fonts ---------------------------------------------------------------------------------------

void plan_catalog(const StationText& text, StationPlan& plan) {
    for (const auto& t : text.themes) plan.theme_names[t.number].assign(t.name);
    for (const auto& s : text.songs) {
        if (s.themes.empty()) continue;
        // Unused places stay 0. There is room for ten themes, so a song must not bring more. Songs
        // without themes get no entry in song_themes at all.
        std::array<Word, 10> numbers{};
        for (std::size_t i = 0; i < s.themes.size(); ++i)
            numbers[i] = static_cast<Word>(theme_number(text.themes, s.themes[i]));
        plan.song_themes[s.cart] = numbers;
    }
}

void plan_fonts(const StationText& text, StationPlan& plan) {
    plan.has_fonts = text.has_fonts;
    auto& bytes = plan.fonts.bytes;
    for (std::size_t i = 0; i < text.fonts.size(); ++i) {
        const auto& f = text.fonts[i];
        auto string = bytes.begin() + static_cast<long>(PRINTER_FONTS::strings_at + PRINTER_FONTS::string_bytes * i);
        std::fill_n(string, PRINTER_FONTS::string_bytes, Byte{0xFF});  // FFh ends the string
        // Copied over the fill, so a control string must be shorter than string_bytes to keep an
        // end mark behind it. The letter goes to the same index i as its string.
        std::copy(f.control.begin(), f.control.end(), string);
        bytes[PRINTER_FONTS::letters_at + i] = static_cast<Byte>(f.letter);
    }
}

}  // namespace

// The order of the steps matters: all names are numbered before any record looks one up, the songs
// exist before link_lists, and link_lists runs before plan_formats.
StationPlan plan_station(const StationText& text, DayNumber today) {
    StationPlan plan;
    Numbering titles, artists;
    for (const auto& s : text.songs) titles.number(s.title);
    // Taken between the two loops, so that song titles hold the numbers 1 to song_titles and names
    // used only by albums follow. Titles A and B with albums A and C give A = 1, B = 2, C = 3:
    // NTKEY is 2 and NT is 3, and album A shares the number of title A.
    int song_titles = static_cast<int>(titles.names.size());
    for (const auto& s : text.songs) titles.number(s.album);
    for (const auto& s : text.songs) {
        artists.number(s.artist);
        artists.number(s.artist2);
    }
    // The limit applies to titles and artists together, not to each of them.
    if (titles.names.size() + artists.names.size() > 32767) fail("songs.tsv", 0, "names too many titles and artists");
    plan.titles = titles.names;
    plan.artists = artists.names;

    int highest = text.settings.highest_cart;
    // The setting is a lower bound that a higher cart raises: 500 in the settings and a song on
    // cart 620 give 620. MAXCRT and NSONGS both get this cart number, not the number of songs.
    for (const auto& s : text.songs) highest = std::max(highest, s.cart);
    plan.base_day = day_of(text.settings.base_date, today);
    plan.setup = plan_setup(text.settings, plan.base_day, day_of(text.settings.backup_date, today));
    plan.setup.MAXCRT = static_cast<Word>(highest);
    plan.setup.NSONGS = static_cast<Word>(highest);
    plan.setup.NT = static_cast<Word>(titles.names.size());
    plan.setup.NA = static_cast<Word>(artists.names.size());
    plan.setup.NTKEY = static_cast<Word>(song_titles);
    plan.setup.NAKEY = static_cast<Word>(artists.names.size());

    for (const auto& s : text.songs) {
        plan.songs[s.cart] = plan_song(s, titles, artists);
        plan.cart_index[s.cart] = {static_cast<Word>(titles.find(s.title)), static_cast<Word>(titles.find(s.album)),
                                   static_cast<Word>(artists.find(s.artist)),
                                   static_cast<Word>(artists.find(s.artist2))};
    }
    plan_categories(text, plan);
    link_lists(text, plan);
    plan_album(text, plan);
    plan_formats(text, artists, plan);
    plan_clocks(text, artists, plan);
    plan_catalog(text, plan);
    plan_fonts(text, plan);
    return plan;
}

}  // namespace kad::station
