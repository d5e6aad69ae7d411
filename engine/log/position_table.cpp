// The table of the day's scheduled positions, printed after the last pass of a run: for every hour and
// position the category, the level and the highest priority broken to fill it.

#include <string>

#include "data/records.h"
#include "data/report_startup.h"
#include "data/run_work_file.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "screen/printing.h"
#include "screen/settings.h"

namespace kad {
namespace {

/// The widest line of the table: 24 cells of five columns from column 13.
constexpr int TABLE_COLUMNS = 130;
using TableLine = ColumnLine<TABLE_COLUMNS>;

/// TEXT from column COL.
std::string from(int col, std::string_view text) { return std::string(static_cast<std::size_t>(col - 1), ' ') + std::string(text); }

/// True in the last pass of the run: no pass kind has a later pass number.
bool last_pass(const QRUN& run) {
    for (int k = 1; k <= 6; ++k)
        if (run.PASTAB[CURPAS] < run.PASTAB[k]) return false;
    return true;
}

/// The cell of one position: category, level and the highest priority broken, or '-' when unfilled.
std::string cell(const Engine& e, int h, int p) {
    const GridPosition& g = e.grid.get(h + 2, p);
    if (g.category == ' ') return "   ";
    std::string c(3, ' ');
    c[0] = g.category;
    if (g.level >= 1 && g.level <= 3) c[1] = static_cast<char>('0' + g.level);
    if (e.pass.day_grid.at(p, h) <= 0) c[2] = '-';
    else if (g.test_level != 0) c[2] = number_text(g.test_level, 1)[0];
    return c;
}

} // namespace

void POSTAB(const Engine& e) {
    const Pass& pass = e.pass;
    if (!last_pass(pass.run)) return;
    const Word kept_setup = SETUP.PRTMOD, kept_screen = SCRSET.PRTMOD;
    SETUP.PRTMOD = SCRSET.PRTMOD = 2;
    const Text<18> name = OPPRT(POSITIONS_REPORT);
    prt_font_file('R');
    FONTP();

    prt_line("");
    prt_line("");
    prt_line(report_heading(e).text.view());
    for (int i = 0; i < 3; ++i) prt_line("");
    prt_line(from(16, "DISPLAY OF POSITIONS SCHEDULED FOR " +
                          report_date(pass.month, pass.day_of_month, pass.year)));
    prt_line("");
    prt_line("");

    FONTN();
    prt_line(from(60, "H O U R   O F    D A Y"));
    std::string clocks = " CLOCKS   ";
    for (int h = 1; h <= 24; ++h) clocks += "   " + std::string(pass.hour_a[h].code.view());
    prt_line("");
    prt_line(clocks);
    prt_line("");

    TableLine hours;
    if (SETUP.HRSTYL == 1) {
        hours.at(2, "POSITION   12M   1A   2A   3A   4A   5A   6A   7A   8A");
        hours.at(59, "9A  10A  11A  12N   1P   2P   3P   4P   5P   6P   7P");
        hours.at(114, "8P   9P  10P  11P");
        prt_line(hours.text.trimmed());
    } else if (SETUP.HRSTYL == 2) {
        hours.at(2, "POSITION     0    1    2    3    4    5    6    7    8");
        hours.at(59, "9   10   11   12    13   14   15   16   17   18   19");
        hours.at(114, "20   21   22   23");
        prt_line(hours.text.trimmed());
    }

    for (int p = 1; p <= 20; ++p) {
        TableLine line;
        line.number(3, p, 2);
        for (int h = 1; h <= 24; ++h) line.at(13 + 5 * (h - 1), cell(e, h, p));
        prt_line(line.text.view());
    }

    prt_line(from(85, "NOTE: ENTRIES ARE CATEGORY, LEVEL, AND"));
    prt_line(from(90, "HIGHEST PRIORITY BROKEN AT THIS POSITION."));
    prt_line(from(90, "AN  \"-\"  IS AN UNSCHEDULED POSITION."));
    FONTP();
    ENDPRT(name);
    SETUP.PRTMOD = kept_setup;
    SCRSET.PRTMOD = kept_screen;
}

} // namespace kad
