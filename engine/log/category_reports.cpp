// The reports at the end of a category: the summary of its placements and rejections, the pattern
// mismatches, and the mood, tempo and sound-code rejections.

#include <array>
#include <numeric>
#include <string>

#include "data/records.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "platform/files.h"
#include "screen/printing.h"

namespace kad {
namespace {

/// One of the two places a report goes.
enum class Output { Print, Console };

// Every report line passes through here, so one report body serves both outputs and the two copies
// cannot drift apart.
void write(Output out, std::string_view line) {
    if (out == Output::Print) prt_line(line);
    else console_line(line);
}
void write(Output out, const LogLine& line) { write(out, line.text.view()); }
/// A blank line holds one blank; an empty line holds nothing.
void blank(Output out) { write(out, " "); }
void empty(Output out) { write(out, ""); }
/// A line with text N at column COL, as far as the text goes.
void text_line(Output out, int col, int n) {
    LogLine line;
    // The line is cut after column COL + 25, which leaves 26 columns for the text: at column 4 it
    // may fill columns 4 to 29.
    line.at(col, log_text(n));
    write(out, line.first(col + 25));
}

/// The rules of the summary's rows in the order of their labels, texts 73 onwards.
constexpr std::array<int, 34> summary_rules = {1,  2,  3,  6,  4,  5,  8,  9,  7,  10, 11, 13, 14, 15, 16, 17, 18,
                                               19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

/// The rows of the rule table that are printed, two to a line.
constexpr int PRINTED_ROWS = 32;

/// The category's priority of rule Q under the format tables of the hour last set up.
int priority_of(int q, int c) {
    // A rule or category that the tables do not hold counts as priority 0, so the row is still
    // printed; the test must come before the indexing below.
    if (!FMTTAB.RULPRI.contains(q) || !FMTTAB.RULPRI[q].contains(c)) return 0;
    return FMTTAB.RULPRI[q][c];
}

/// One output of the summary; false when it stopped after its counts.
bool summary_to(Output out, Engine& e) {
    const Pass& pass = e.pass;
    const Counters& n = e.counts;
    const int c = pass.category;
    // The date order also decides where the heading goes: above the two blank lines, or below them
    // when DATORD is 1. Three lines are written either way.
    if (SETUP.DATORD != 1) write(out, report_heading(e));
    blank(out);
    blank(out);
    if (SETUP.DATORD == 1) write(out, report_heading(e));

    LogLine title;
    const char letter = pass.letter;
    // These three letters take text 67 in place of text 66 and the letter itself.
    if (letter == '!' || letter == '#' || letter == '*') {
        title.at(25, log_text(65));
        // A value column counts from the start of its own text. Text 65 starts at column 25 here,
        // so a value column of 10 puts text 67 at 25 + 10 - 1 = 34.
        title.at(log_column(65) + 24, log_text(67));
    } else {
        title.at(30, log_text(65));
        const int col = log_column(65) + 29;
        title.at(col, log_text(66));
        title.put(col + log_column(66) - 1, letter);
    }
    write(out, title);
    blank(out);
    blank(out);

    // Built on a line of its own, so that the value column of text 69 counts from column 1; its
    // first 25 columns are then moved as a block to columns 56 to 80.
    LogLine scheduled;
    scheduled.at(1, log_text(69));
    scheduled.number(log_column(69), n.placed, 4);
    LogLine count;
    // Text 68 is cut just before its value column and the date starts right there. The lower limit
    // of 0 keeps the date from moving left of column 3.
    count.at(3, log_text(68, log_column(68) - 1));
    count.at(3 + std::max(0, log_column(68) - 1), report_date(pass.month, pass.day_of_month, pass.year));
    count.at(56, scheduled.first(25));
    write(out, count);

    // With no rejections in total and no position unfilled there is nothing to break down, so the
    // report stops here, and the false result also keeps SUMMRY from writing to the console.
    if (n.rejections[40] == 0 && n.unfilled == 0) return false;
    blank(out);
    blank(out);

    LogLine heads;
    heads.at(25, log_text(70));
    heads.at(65, log_text(70));
    write(out, heads);
    heads = LogLine{};
    heads.at(4, log_text(71));
    heads.at(21, log_text(72));
    heads.at(42, log_text(71));
    heads.at(61, log_text(72));
    write(out, heads);
    heads = LogLine{};
    heads.at(2, std::string(37, '='));
    heads.at(40, std::string(38, '='));
    write(out, heads);

    for (int i = 1; i <= PRINTED_ROWS / 2; ++i) {
        LogLine row;
        for (int side = 0; side < 2; ++side) {
            const int k = 2 * i - 1 + side;
            const int q = summary_rules[static_cast<std::size_t>(k - 1)];
            const int shift = side == 0 ? 0 : 40;
            // The label goes in before the numbers: on the left its 21 columns can reach column
            // 22, where the priority belongs.
            row.at(side == 0 ? 2 : 40, log_text(72 + k, 21));
            row.number(22 + shift, priority_of(q, c), 1);
            row.number(27 + shift, n.failures[q], 3);
            row.number(33 + shift, n.rejections[q], 5);
        }
        write(out, row);
    }

    blank(out);
    LogLine daypart;
    daypart.at(2, log_text(106));
    daypart.number(log_column(106), n.rejections[RULE_DAYPART], 5);
    write(out, daypart);
    blank(out);

    if (n.rejections[36] >= 1) {
        LogLine line;
        line.at(5, log_text(107));
        line.at(27, log_text(108));
        line.at(39, log_text(109));
        write(out, line);
        line = LogLine{};
        line.at(3, log_text(110));
        line.at(27, log_text(111));
        line.at(38, log_text(112, log_column(112) - 1));
        write(out, line);
        line = LogLine{};
        line.number(9, n.rejections[36], 4);
        line.number(30, FMTTAB.MAXPRI.get(c), 1);
        line.number(40, n.failures[36], 5);
        write(out, line);
        blank(out);
    }

    empty(out);
    LogLine full;
    full.at(3, log_text(113));
    full.at(29, log_text(114));
    // The number is appended to the 50 columns of text instead of being put at a value column, so
    // it starts at column 51 whatever the texts hold.
    write(out, std::string(full.first(50)) + number_text(n.full_priority, 6));
    blank(out);

    LogLine drops;
    drops.at(24, log_text(112, log_column(112) - 1));
    drops.at(60, log_text(115));
    write(out, drops);
    drops = LogLine{};
    drops.at(3, log_text(108));
    drops.at(20, log_text(116));
    drops.at(58, log_text(112, log_column(112) - 1));
    write(out, drops);
    blank(out);

    const std::array<int, 4> levels = {n.placed_level[1], n.placed_level[2], n.placed_level[3], n.placed};
    for (int p = 1; p <= 9; ++p) {
        LogLine line;
        line.number(7, p, 2);
        line.number(28, n.priority[p], 4);
        // The placements by level share the lines of priorities 1, 3, 5 and 7. Priority 5 gives
        // index 2, so its line shows text 119 and the count of level 3; priority 7 shows text 120
        // and the total placed.
        if (p % 2 == 1 && p <= 7) {
            const auto i = static_cast<std::size_t>(p / 2);
            line.at(61, log_text(117 + p / 2, 20));
            line.number(75, levels[i], 3);
            write(out, line.first(77));
        } else {
            write(out, line.first(31));
        }
    }

    blank(out);
    LogLine totals;
    totals.at(2, log_text(121));
    totals.number(27, n.unfilled, 4);
    totals.at(40, log_text(122));
    totals.number(66, n.rejections[40], 4);
    write(out, totals);
    blank(out);

    LNBLNK(e.log);
    LNBLNK(e.log);
    write(out, " \f");
    return true;
}

/// One output of the rejection report.
void rejections_to(Output out, const Counters& n) {
    // Stands in for a table whose counts are all zero, so that each heading is followed by
    // something.
    auto none = [&] {
        empty(out);
        empty(out);
        text_line(out, 4, 152);
        empty(out);
    };
    auto head = [&](int text) {
        empty(out);
        empty(out);
        text_line(out, 4, text);
        empty(out);
    };

    head(146);
    if (std::accumulate(n.mood_rejections.begin(), n.mood_rejections.end(), 0) != 0) {
        text_line(out, 4, 147);
        for (int i = 1; i <= 5; ++i) {
            LogLine line;
            line.number(5, i, 2);
            line.number(15, n.mood_rejections[i], 3);
            write(out, line.first(17));
        }
    } else {
        none();
    }

    head(148);
    if (std::accumulate(n.tempo_rejections.begin(), n.tempo_rejections.end(), 0) != 0) {
        text_line(out, 4, 149);
        static constexpr std::array<char, 3> speed = {'S', 'M', 'F'};
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b) {
                LogLine line;
                line.put(4, speed[static_cast<std::size_t>(a - 1)]);
                line.put(5, speed[static_cast<std::size_t>(b - 1)]);
                // The nine pairs lie row by row from index 1: M then F is A = 2, B = 3, hence
                // count (2 - 1) * 3 + 3 = 6.
                line.number(13, n.tempo_rejections[(a - 1) * 3 + b], 3);
                write(out, line.first(15));
            }
    } else {
        none();
    }

    head(150);
    if (std::accumulate(n.sound_rejections.begin(), n.sound_rejections.end(), 0) != 0) {
        text_line(out, 4, 151);
        for (int i = 1; i <= SOUND_CODES; ++i) {
            // Only codes with rejections get a row, whereas the mood and tempo tables show their
            // zero rows too. Code 3 prints as C.
            if (n.sound_rejections[i] == 0) continue;
            LogLine line;
            line.put(4, static_cast<char>('A' + i - 1));
            line.number(11, n.sound_rejections[i], 3);
            write(out, line.first(13));
        }
    } else {
        none();
    }
}

} // namespace

// Each part takes two columns, so the result has a fixed width that the headings rely on. The 25th
// of November begins "11/25/" when DATORD is 1 and "25/11/" otherwise.
std::string report_date(int month, int day, int year) {
    const bool month_first = SETUP.DATORD == 1;
    return number_text(month_first ? month : day, 2) + "/" + number_text(month_first ? day : month, 2) + "/" +
           number_text(two_digit_year(year), 2);
}

LogLine report_heading(const Engine& e) {
    LogLine line;
    line.at(2, SETUP.CALLS.view());
    // This is the date in the pass's today; the summary's count line shows the pass's own month
    // and day of month instead.
    line.at(70, report_date(e.pass.today.month, e.pass.today.day, e.pass.today.year));
    return line;
}

// The print unit always gets the summary; the console gets it only when the printed one ran to its
// end and switch A is Y or B. True means that it stopped after its counts.
bool SUMMRY(Engine& e) {
    bool ended = !summary_to(Output::Print, e);
    if (!ended && (e.log.A == 'Y' || e.log.A == 'B')) summary_to(Output::Console, e);
    Counters& n = e.counts;
    // Cleared only now, because both outputs read the same counts, and cleared even when the
    // summary stopped early. The placed counts and the mood, tempo and sound counts are not
    // touched here.
    n.priority = {};
    n.unfilled = 0;
    n.full_priority = 0;
    n.failures = {};
    n.rejections = {};
    return ended;
}

void PATCNT(Engine& e) {
    // With the gate closed nothing is written. The mismatch counts are only read here, so clearing
    // them is left to others.
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    line.at(4, log_text(163));
    OUTLIN(e.log, line);
    line = LogLine{};
    line.at(4, log_text(164));
    OUTLIN(e.log, line);
    for (int p = 1; p <= 7; ++p) {
        LogLine count;
        count.number(6, p, 1);
        count.number(17, e.counts.pattern_mismatch[p], 5);
        prt_line(count.first(21));
    }
}

void REJRPT(Engine& e) {
    // The console copy must come first, since the print branch ends by clearing the counts that
    // both show.
    if (e.log.A == 'Y') rejections_to(Output::Console, e.counts);
    // Leaving here keeps the mood, tempo and sound counts, so they go on adding up until a call
    // with switch B at Y prints and clears them.
    if (e.log.B != 'Y') return;
    rejections_to(Output::Print, e.counts);
    LNBLNK(e.log);
    e.counts.mood_rejections = {};
    e.counts.tempo_rejections = {};
    e.counts.sound_rejections = {};
}

} // namespace kad
