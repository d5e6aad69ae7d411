// The hour's quota lines, written after each placement of an ordinary pass.

#include <string>

#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "screen/printing.h"

namespace kad {

// Counts what the pass's category has in this hour against its quota, and prints the state of each
// position on the way. The count is made even when nothing is printed, because the caller gets it
// back.
QuotaState QUOTAR(Engine& e) {
    const int h = e.hour.hour;
    const int c = e.pass.category;
    QuotaState q;
    q.quota = e.hour.quota.get(c);
    // These lines go to the print unit alone, so switch A plays no part and 'B' prints just as 'Y'
    // does.
    const bool lines = e.log.B != 'N';
    for (int p = 1; p <= e.hour.positions && p <= 20; ++p) {
        const char status = e.grid.status_of(h, p);
        if (lines) {
            const bool closed = e.hour.marks[static_cast<std::size_t>(p - 1)] == 'F';
            std::string line = " POS ";
            line.append(number_text(p, 2)).append(" CAT ").append(1, status).append(" PAT ");
            line.append(number_text(e.hour.pattern[p], 2)).append(closed ? " NOT AVAILABLE" : " AVAILABLE");
            prt_line(line);
        }
        // The letter alone is not enough: the day grid must also hold a positive entry. Note that
        // it takes position before hour, the reverse of status_of.
        if (status == e.pass.letter && e.pass.day_grid.at(p, h) > 0) ++q.placed;
    }
    if (lines) {
        prt_line("");
        std::string line = " ";
        line.append(number_text(q.placed, 2)).append(" SCHEDULED ").append(number_text(q.quota, 2));
        line.append(" QUOTA.   ");
        prt_line(line);
        prt_line("");
    }
    return q;
}

} // namespace kad
