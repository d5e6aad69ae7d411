/*
 * Prints the work sheet of a day, one page per hour, and converts songs between their file record,
 * their fields and their screen text. WRKSHT walks the hours; for each one the positions are read
 * in order while a running time in seconds moves on over songs and breaks. A song line is built by
 * reading the record with IOSONG and then completing the text with SNGSCR, in that order, because
 * the read blanks text and sets the dates that SNGSCR formats. The way back is SNGSCR 'U' and then
 * IOSONG 'W'. BRKFLG stops the printing between positions and between hours.
 */
#include "driver/work_sheet.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/hour_entry.h"
#include "data/hour_records.h"
#include "data/musical_keys.h"
#include "data/names.h"
#include "data/position_records.h"
#include "data/report_startup.h"
#include "data/rule_names.h"
#include "data/small_routines.h"
#include "data/station_files.h"
#include "driver/driver.h"
#include "screen/report_line.h"
#include "platform/files.h"
#include "screen/common_messages.h"
#include "screen/printing.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {

namespace {

using namespace song_text;

// Minutes and seconds, each right-justified in two columns: " 3: 5".
std::string mmss(int seconds) {
    // Minutes are not carried into hours, so a full hour of 3600 seconds shows as "60: 0".
    return right(seconds / 60, 2) + ":" + right(seconds % 60, 2);
}

// Zero and negative values print as a blank; above 9 only the last digit is kept.
std::string digit_or_blank(int value) { return value > 0 ? std::string(1, static_cast<char>('0' + value % 10)) : " "; }

// The length of a timed break, stored negative; -1 stands for a timed break of no length.
int timed_length(int stored) { return stored == -1 ? 0 : std::abs(stored); }

// A positive gap means the running time had already passed the timed start, a negative one that it
// fell short: running 1190 against a start of 1200 gives -10 and prints "- 0:10". With no gap an
// empty line takes its place, so the page keeps its spacing.
void gap_or_empty(int gap) {
    if (gap == 0) {
        prt_line("");
        return;
    }
    std::string sign = gap < 0 ? "-" : " ";
    int g = std::abs(gap);
    prt_line(ReportLine().at(90, "[ GAP TIME " + sign + mmss(g) + " ]").str());
}

void break_line(int start, int length) {
    prt_line(ReportLine()
                 .at(18, std::string(30, '-'))
                 .at(50, std::string("B R E A K ").append(29, '-'))
                 .at(90, mmss(start) + " " + mmss(length))
                 .str());
}

void hour_heading(int h, DayNumber day, const QHRA& hra) {
    char letter = ' ';
    int number = 0;
    HR12N(h, letter, number);
    YMD d = day_to_ymd(day);
    std::string date = two_digits(d.month) + "/" + two_digits(d.day) + "/" + two_digits(d.year);
    prt_line("");
    prt_line(ReportLine().at(44, SETUP.CALLS.str() + "-" + std::string(1, SETUP.BAND) + "M").str());
    ReportLine second;
    // The captions here and in the next line stand over the columns set in song_line, so a column
    // moved there has to be moved here too.
    second.number(2, number, 2)
        .at(5, std::string(1, letter) + "M  " + day_name(weekday_of(day), SETUP.LANG, 9) + "  " + date)
        .at(37, "W O R K     S H E E T")
        .at(70, "GRP TEMPO S.C.  OPEN  KEY-IN   RTIME       PRI   HIGHEST RULE");
    prt_line(second.str());
    prt_line(ReportLine()
                 .at(1, std::string(" CLOCK ").append(hra.code.view()))
                 .at(67, "ROLE TYP  MOOD")
                 .at(83, "TIMB  PK/YR KEY-OUT")
                 .at(107, "DUR")
                 .at(111, "END")
                 .at(127, "BROKEN")
                 .str());
    prt_line(ReportLine().at(2, std::string(127, '=')).str());
}

// Prints one song line; returns the length that the running time moves on by.
int song_line(int p, const QPOS_FULL& placed, int running) {
    DRIVER_SONG s;
    s.cart = placed.CART;
    IOSONG('R', s);
    SNGSCR('P', s);
    char opener = s.field(OPENER, 1)[0];
    // For openers 'T' and 'U' the length stored with the position counts, not the song's own. The
    // value returned is the one printed, so the running time agrees with the sheet.
    int length = (opener == 'T' || opener == 'U') ? placed.LENGTH : s.song.SNGLEN;
    Name artist(s.field(ARTIST1, 24));
    EDFLD(artist, Name(s.field(ARTIST2, 24)));
    // The label is always seven columns wide: four of code, a hyphen or a blank, and two of
    // subcode.
    std::string label = std::string(s.field(ALBCOD, 4)) + (Name(s.field(ALBSUB, 2)).blank() ? " " : "-") +
                        std::string(s.field(ALBSUB, 2));
    int group = s.song.GRPNUM;
    ReportLine line;
    line.number(2, p, 2)
        .at(4, ". ")
        .at(6, s.field(CAT, 3))
        .at(10, label)
        .at(18, s.field(TITLE, 24))
        .at(43, artist.view())
        .at(68, s.field(ROLE, 2))
        .at(71, group >= 1 && group <= 26 ? std::string(1, static_cast<char>('A' + group - 1)) : " ")
        .at(73, s.field(TYPE, 1))
        .at(75, s.field(TEMPO, 2))
        .at(78, s.field(MOOD, 1))
        .at(80, s.field(SOUND, 4))
        .at(85, s.field(TIMBRE, 2))
        .at(88, s.field(OPENER, 1))
        .at(90, s.field(PKYR, 2))
        .at(93, s.field(KEYIN, 3))
        .at(97, s.field(KEYOUT, 3))
        .at(101, mmss(running))
        .at(107, mmss(length))
        .at(113, s.field(END, 1))
        .at(115, std::string(1, static_cast<char>('0' + placed.TSTLVL % 10)))
        .at(117, placed.POSMRK != 0 ? RULNAM.get(placed.POSMRK).view() : std::string_view());
    prt_line("");
    prt_line(line.str());
    return length;
}

// An unscheduled position adds nothing to the running time, so its missing minutes show up as a
// negative gap at the next timed break.
void unscheduled_line(int p, char category) {
    prt_line("");
    prt_line(ReportLine()
                 .number(2, p, 2)
                 .at(4, std::string(". CLOCK CATEGORY ").append(1, category))
                 .at(26, "*****   POSITION   UNSCHEDULED   *****     ")
                 .str());
}

void print_hour(int h, DayNumber day) {
    QHRA hra;
    QHRB hrb;
    RDQHR(h, hra, hrb);
    EJECT();
    hour_heading(h, day, hra);
    // The stored count is held to 0 through 20 before it drives the loop over the positions.
    int npos = std::clamp<int>(hra.NPOS, 0, 20);
    if (npos == 0) {
        for (int i = 0; i < 4; ++i) prt_line("");
        prt_line(ReportLine().at(30, "NOTHING SCHEDULED THIS HOUR").str());
        return;
    }
    int running = 0;
    int breaks = 0;
    for (int p = 1; p <= npos; ++p) {
        // Stopping here leaves the page without its closing break and total.
        if (BRKFLG != 0) return;
        QPOS position;
        read_position(qtest_record::hour_position(h, p), position);
        char mark = position_mark(position);
        if (mark == '*' || mark == '$') {
            // Marks are counted, not numbered in the file: the nth marked position takes the nth
            // length and the nth start. The break is printed ahead of the position that carries
            // the mark.
            ++breaks;
            int stored = hra.breaks.get(breaks, 0);  // a break past the 13th has no length
            int length = stored;
            int gap = 0;
            // A negative length marks a break with a fixed start, and the running time is reset to
            // that start. With running 1250, start 1200 and stored -120 the gap is 50, the break
            // prints at 20: 0 and running goes on from 1320. A stored +120 would float instead:
            // break at 20:50, running 1370, no gap.
            if (stored < 0) {
                length = timed_length(stored);
                int at = hrb.starts.get(breaks, 0);
                gap = running - at;
                running = at;
            }
            gap_or_empty(gap);
            break_line(running, length);
            running += length;
        }
        if (position.has_cart())
            running += song_line(p, position.song, running);
        else
            unscheduled_line(p, position.open.CAT);
    }
    // The break that closes the hour has no marked position; its length is the entry after those
    // of the marked breaks.
    ++breaks;
    int stored = hra.breaks.get(breaks, 0);
    int length = stored;
    int gap = 0;
    if (stored < 0) {
        length = timed_length(stored);
        // A timed closing break is placed to end with the hour, so it needs no stored start: -120
        // starts at 3480, and the total then comes to exactly 3600.
        int end = 3600 - length;
        gap = running - end;
        running = end;
    }
    gap_or_empty(gap);
    prt_line("");
    break_line(running, length);
    running += length;
    prt_line("");
    prt_line(ReportLine().at(68, "TOTAL TIME").at(90, mmss(running)).str());
}

std::string date_text(const YMD& d) {
    // Month 0 stands for no date and prints as eight blanks, the width of a real one.
    if (d.month == 0) return std::string(8, ' ');
    return two_digits(d.month) + "/" + two_digits(d.day) + "/" + two_digits(d.year);
}

}  // namespace

// Hours run from 1 to 24, where hour 1 begins at midnight: 1 gives 12 'M', 2 gives 1 'A', 12 gives
// 11 'A', 13 gives 12 'N' and 24 gives 11 'P'.
void HR12N(int hour, char& letter, int& number) {
    if (hour == 1) {
        number = 12;
        letter = 'M';
    } else if (hour == 13) {
        number = 12;
        letter = 'N';
    } else if (hour <= 12) {
        number = hour - 1;
        letter = 'A';
    } else {
        number = hour - 13;
        letter = 'P';
    }
}

// Packs each pair into one number, 1-9 for tempo and 1-25 for timbre: "MF" is (2 - 1) * 3 + 3 = 6,
// and "25" is (2 - 1) * 5 + 5 = 10. If either half is missing or unknown, the whole pair becomes
// 0.
void TMPPAK(Byte& tempo, Byte& timbre, std::string_view letters, std::string_view digits) {
    auto speed = [](char c) { return c == 'S' ? 1 : c == 'M' ? 2 : c == 'F' ? 3 : 0; };
    int a = letters.size() > 0 ? speed(letters[0]) : 0;
    int b = letters.size() > 1 ? speed(letters[1]) : 0;
    tempo = static_cast<Byte>(a != 0 && b != 0 ? (a - 1) * 3 + b : 0);
    auto level = [](char c) { return c >= '1' && c <= '5' ? c - '0' : 0; };
    int x = digits.size() > 0 ? level(digits[0]) : 0;
    int y = digits.size() > 1 ? level(digits[1]) : 0;
    timbre = static_cast<Byte>(x != 0 && y != 0 ? (x - 1) * 5 + y : 0);
}

// Translates the hour mask to marks in mode 'D' and marks to mask in any other mode. The mask
// holds three rows of 24 bits, highest bit first, while the text keeps the three marks of an hour
// side by side. Row 1, hour 10 is therefore byte 4, bit 0x40, and the mark 28 characters after the
// first.
void BITMRK(char mode, DRIVER_SONG& s) {
    for (int row = 0; row < 3; ++row) {
        for (int hour = 1; hour <= 24; ++hour) {
            std::size_t byte = static_cast<std::size_t>(row * 3 + (hour - 1) / 8);
            Byte bit = static_cast<Byte>(0x80 >> ((hour - 1) % 8));
            char& mark = s.text[static_cast<std::size_t>(HOUR_MARKS - 1 + (hour - 1) * 3 + row)];
            if (mode == 'D') {
                mark = (s.song.HRMASK[byte] & bit) != 0 ? 'N' : ' ';
            } else if (mark == 'N') {
                s.song.HRMASK[byte] = static_cast<Byte>(s.song.HRMASK[byte] | bit);
            } else {
                // Any mark other than 'N' clears the bit, so an erased mark does not survive in
                // the record.
                s.song.HRMASK[byte] = static_cast<Byte>(s.song.HRMASK[byte] & ~bit);
            }
        }
    }
}

// Mode 'R' reads the record of `s.cart` into the fields, 'W' writes them back and 'D' overwrites
// the record. `s.cart` must be set beforehand; a number outside 1 to MAXCRT touches no file and
// leaves TITLID at 0.
void IOSONG(char mode, DRIVER_SONG& s) {
    if (s.cart < 1 || s.cart > SETUP.MAXCRT) {
        console_line(std::string("CART NUMBER").append(right(s.cart, 6)).append(" NOT VALID (IOSONG)"));
        s.song.TITLID = 0;
        return;
    }
    std::array<Byte, TUNE_RECORD> bytes{};
    if (mode == 'R') {
        std::fill_n(s.text.begin(), GROUP, ' ');
        if (file_read(TUNE_UNIT, s.cart, bytes) < bytes.size()) {
            console_line("* ERROR IN WRITE TO SONG FILE, GO TO BACKUP");
            return;
        }
        decode(std::span<const Byte>(bytes), s.song);
        for (std::size_t i = 0; i < 6; ++i) {
            // Each target byte is split into two decimal digits, 37 into 3 and 7, and 'W' joins
            // them again.
            s.age_digits[2 * i] = s.song.TARGET[i] / 10;
            s.age_digits[2 * i + 1] = s.song.TARGET[i] % 10;
        }
        // The sign of DATEA is kept apart from its day number, since only the absolute value
        // converts to a date; 'W' puts the two together again.
        s.first_date_sign = s.song.DATEA < 0 ? -1 : 1;
        s.first_date = day_to_ymd(std::abs(static_cast<int>(s.song.DATEA)));
        s.second_date = s.song.DATEB != 0 ? day_to_ymd(s.song.DATEB) : YMD{};
        s.put(ALBCOD, s.song.ALBCOD.view());
        s.put(ROLE, s.song.ROLE.view());
        s.put(SOUND, s.song.SNDCOD.view());
        s.put(END, std::string(1, s.song.END));
        s.put(OPENER, std::string(1, s.song.OPENER));
        s.put(ALBSUB, s.song.ALBSUB.view());
        s.put(CAT, std::string(1, s.song.CAT));
        s.put(BYTE59, std::string(1, static_cast<char>(s.song.bytes59[0])));
        s.put(BYTE60, std::string(1, static_cast<char>(s.song.bytes59[1])));
        BITMRK('D', s);
        return;
    }
    // Only the age digits, the dates and the hour marks are gathered here. Edits to other text
    // fields reach the record only if SNGSCR 'U' has moved them into `s.song` first.
    if (mode == 'W') {
        for (std::size_t i = 0; i < 6; ++i)
            s.song.TARGET[i] = static_cast<Byte>(s.age_digits[2 * i] * 10 + s.age_digits[2 * i + 1]);
        int first = day_from_ymd(s.first_date.year, s.first_date.month, s.first_date.day);
        s.song.DATEA = static_cast<Word>(s.first_date_sign < 0 ? -first : first);
        s.song.DATEB = static_cast<Word>(day_from_ymd(s.second_date.year, s.second_date.month, s.second_date.day));
        BITMRK('C', s);
        encode(s.song, std::span<Byte>(bytes));
    } else if (mode != 'D') {
        console_line("ERROR IN IOSONG");
        return;
    }
    // For 'D' the buffer is still all zeros at this point, so the record is blanked while `s`
    // keeps its contents.
    file_write(TUNE_UNIT, s.cart, bytes);
}

// Modes 'P' and 'E' fill the text from the record, 'U' and 'D' take the text back. The way back
// covers fewer fields: titles, artists, length, level and slot, dates and play counts are shown
// but not read from the text.
void SNGSCR(char mode, DRIVER_SONG& s) {
    SONG& g = s.song;
    if (mode == 'P' || mode == 'E') {
        int level = g.LV, slot = g.PK;
        char c1 = ' ', c2 = ' ';
        CODCNV('P', level, slot, c1, c2);
        s.put(LEVEL_SLOT, std::string{c1, c2});
        Name name;
        IOTITL('R', g.TITLID, name);
        s.put(TITLE, name.view());
        IOARTS('R', g.ARTID1, name);
        s.put(ARTIST1, name.view());
        // The name is emptied first, or a song without a second artist would show the first one
        // twice.
        name = Name();
        if (g.ARTID2 != 0) IOARTS('R', g.ARTID2, name);
        s.put(ARTIST2, name.view());
        s.put(LENGTH, right(g.SNGLEN / 60, 2) + ":" + two_digits(g.SNGLEN % 60));
        TempoTimbre tt = TMPTMB(g.TEMPO, g.TIMBRE);
        s.put(TEMPO, std::string{tt.tempo_open, tt.tempo_close});
        s.put(TIMBRE, std::string{tt.timbre_open, tt.timbre_close});
        s.put(MOOD, digit_or_blank(g.MOOD));
        s.put(TYPE, digit_or_blank(g.STYPE));
        s.put(PKYR, g.codes74[4] != 0 ? right(g.codes74[4], 2) : "  ");
        Text<3> key;
        // The key code is passed through a local copy, so showing a song cannot alter its record.
        Byte code = g.KEYIN;
        MUSKEY('T', key, code);
        s.put(KEYIN, key.view());
        code = g.KEYOUT;
        MUSKEY('T', key, code);
        s.put(KEYOUT, key.view());
        s.put(CART, right(s.cart, 4));
        s.put(FIRST_DATE, date_text(s.first_date));
        s.put(SECOND_DATE, date_text(s.second_date));
        s.put(PLAYS, right(g.PLAYS, 5));
        s.put(LAST_PLAY, right(g.LSTPLY, 5));
        s.put(GROUP, std::string(1, g.GRPNUM >= 1 && g.GRPNUM <= 26 ? static_cast<char>('A' + g.GRPNUM - 1) : ' '));
        return;
    }
    if (mode == 'U' || mode == 'D') {
        g.ALBCOD = Text<4>(s.field(ALBCOD, 4));
        g.ALBSUB = Text<2>(s.field(ALBSUB, 2));
        g.CAT = s.field(CAT, 1)[0];
        g.ROLE = Text<2>(s.field(ROLE, 2));
        g.SNDCOD = Text<4>(s.field(SOUND, 4));
        g.OPENER = s.field(OPENER, 1)[0];
        g.END = s.field(END, 1)[0];
        TMPPAK(g.TEMPO, g.TIMBRE, s.field(TEMPO, 2), s.field(TIMBRE, 2));
        g.MOOD = static_cast<Byte>(txt_to_int(s.field(MOOD, 1)));
        g.STYPE = static_cast<Byte>(txt_to_int(s.field(TYPE, 1)));
        g.codes74[4] = static_cast<Byte>(txt_to_int(s.field(PKYR, 2)));
        Text<3> key(s.field(KEYIN, 3));
        MUSKEY('C', key, g.KEYIN);
        key = Text<3>(s.field(KEYOUT, 3));
        MUSKEY('C', key, g.KEYOUT);
        char group = s.field(GROUP, 1)[0];
        // Reverses the letter shown by 'P': 'A' to 'Z' become 1 to 26, and anything else, a blank
        // included, becomes 0.
        g.GRPNUM = static_cast<Byte>(group >= 'A' && group <= 'Z' ? group - 'A' + 1 : 0);
        return;
    }
    console_line("WRONG CODE IN SCREEN");
}

// The range is cut to hours 1 through 24, and a first hour after the last prints none. FONTP runs
// after an early stop as well, so each FONTN is matched.
void WRKSHT(DayNumber day, int first, int last) {
    FONTN();
    for (int h = std::max(first, 1); h <= std::min(last, 24); ++h) {
        if (BRKFLG != 0) break;
        print_hour(h, day);
    }
    FONTP();
}

}  // namespace kad
