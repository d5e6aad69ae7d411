// The hour's quota lines, written after each placement of an ordinary pass.

#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "screen/printing.h"

namespace kad {

QuotaState QUOTAR(Engine& e) {
    const int h = e.hour.hour;
    const int c = e.pass.category;
    QuotaState q;
    q.quota = e.hour.quota.get(c);
    const bool lines = e.log.B != 'N';
    for (int p = 1; p <= e.hour.positions && p <= 20; ++p) {
        const char status = e.grid.status_of(h, p);
        if (lines) {
            const bool closed = e.hour.marks[static_cast<std::size_t>(p - 1)] == 'F';
            prt_line(" POS " + number_text(p, 2) + " CAT " + std::string(1, status) + " PAT " +
                     number_text(e.hour.pattern[p], 2) + (closed ? " NOT AVAILABLE" : " AVAILABLE"));
        }
        if (status == e.song.letter && e.pass.day_grid.at(p, h) > 0) ++q.placed;
    }
    if (lines) {
        prt_line("");
        prt_line(" " + number_text(q.placed, 2) + " SCHEDULED " + number_text(q.quota, 2) + " QUOTA.   ");
        prt_line("");
    }
    return q;
}

} // namespace kad
