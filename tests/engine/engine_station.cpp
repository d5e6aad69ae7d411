/*
 * Builds on disk everything one engine pass needs, and reads the resulting schedule back for a
 * test to check. The station comes first, because its lists and the format 1 sections are then
 * read back, changed and rewritten, and the lists also turn category letters into the numbers the
 * run work file is indexed by. The run work file is then filled record by record and closed, so
 * log switches are changed afterwards by reopening it. The global FMTTAB is overwritten on the way
 * and keeps the run's format when the writing is done.
 */
#include "tests/engine/engine_station.h"

#include <stdexcept>

#include "data/day_schedule.h"
#include "data/hour_records.h"
#include "data/index_sections.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "screen/printing.h"

namespace kad {

void close_station() {
    // A pass stopped half-way leaves its log report open: end it, so that the next test starts clean.
    ENDPRT(Text<18>());
    file_close_range(1, 49);
}

void set_log_switches(Byte switches, std::optional<Byte> mode) {
    Word failed = 0;
    OPQTST('O', failed);
    QOPT o;
    // The record is read before it is changed, so the options not set here, and LOGMOD when no
    // mode is given, keep their stored values.
    read_qtest(qtest_record::QOPT, o);
    o.LOGSWB = switches;
    if (mode) o.LOGMOD = *mode;
    write_qtest(qtest_record::QOPT, o);
}

void write_engine_run(const EngineRun& run) {
    write_tiny_station(run.station);
    const TinyStation& st = run.station;

    // Format 1 of the station: every list may be searched to the run's depth.
    OPLP();
    IOSTN('R', SETUP);
    LISTS lists;
    IOLIST('R', lists);
    FMTTAB = FORMAT_TABLES{};
    FMTTAB.number = 1;
    IOSECT('R', lists, FMTTAB);
    for (int i = 1; i <= LIST_COUNT; ++i) lists.depth[i] = run.depth;
    IOSECT('W', lists, FMTTAB);
    // The per-cart index: each song's title and artists.
    const SectionLayout sections{st.maxcrt, st.maxcrt};
    SectionRecord buf{};
    for (const TinySong& t : st.songs) {
        // The cart number doubles as the title, so no two carts share one; album and the last two
        // artist slots stay 0.
        Word title = static_cast<Word>(t.cart), album = 0;
        IOLPX2('W', sections, t.cart, buf, title, album);
        std::array<Word, 4> artists{t.artist1, t.artist2, 0, 0};
        IOLPX4('W', sections, t.cart, buf, artists);
    }
    file_close(LP_UNIT);

    if (!file_open(TA_UNIT, "11TA.DAT", TA_RECORD, OpenHow::Replace)) throw std::runtime_error("11TA.DAT");
    std::array<Byte, TA_RECORD> name{};
    name.fill(' ');
    // A station with maxcrt 4 gets nine blank records, 1 to 9.
    for (int r = 1; r <= 2 * st.maxcrt + 1; ++r) file_write(TA_UNIT, r, name);
    file_close(TA_UNIT);

    Word failed = 0;
    OPQTST('N', failed);
    QRUN q;
    q.MONTH = static_cast<Word>(st.base.month);
    q.DAY = static_cast<Word>(st.base.day);
    q.YEAR = static_cast<Word>(st.base.year);
    q.NDAYS = 1;
    q.HRFRST = static_cast<Word>(run.first_hour);
    q.HRLAST = static_cast<Word>(run.last_hour);
    q.PASTAB[2] = 1;
    q.PASTAB[3] = 2;
    q.PASTAB[CURPAS] = run.special ? 2 : 1;
    q.QCATF = 1;
    q.QCATL = CATEGORIES;
    const DayNumber day = day_from_ymd(st.base.year, st.base.month, st.base.day);
    q.CMPDAY = static_cast<Word>(day - 1);
    q.NOREPT = 'N';
    write_qtest(qtest_record::QRUN, q);
    QDAYS d;
    d.MONTH = q.MONTH;
    d.DAY = q.DAY;
    d.YEAR = q.YEAR;
    d.WKDAY = static_cast<Word>(weekday_of(day));
    d.DAYON = 1;
    // One-based start of the ring's last day: a ring of 3 days with 10 plays each would give 21.
    d.PTBASE = static_cast<Word>((RING_DAYS - 1) * PLAYS_PER_DAY + 1);
    d.NXTHRS = 'N';
    d.HRFRST = q.HRFRST;
    d.HRLAST = q.HRLAST;
    d.CMPDAY = q.CMPDAY;
    write_qtest(qtest_record::QDAYS(1), d);
    write_qtest(qtest_record::QDAYS(2), QDAYS{});
    QOPT o;
    o.LOGSWB = 111;  // no log lines, print file
    o.LOGMOD = 101;
    write_qtest(qtest_record::QOPT, o);
    QCTL c;
    c.RCYSW = run.recycle;
    write_qtest(qtest_record::QCTL, c);
    QORDER order;
    const std::string& sequence = run.order.empty() ? st.letters : run.order;
    // Ranks count from 1, so "BA" gives B rank 1 and A rank 2. A letter without a category is
    // skipped but still uses up its rank, and a repeated letter keeps its last one.
    for (std::size_t k = 0; k < sequence.size() && k < CATEGORIES; ++k) {
        const int category = list_category(lists, sequence[k]);
        if (category != 0) order.ORDER[category] = static_cast<Word>(k + 1);
    }
    write_qtest(qtest_record::QORDER, order);
    write_qtest(qtest_record::QRANGE, QRANGE{});
    write_qtest(qtest_record::QPOL, QPOL{});
    for (int k = 0; k < 7; ++k) write_half(k, HOUR_MASKS{});

    for (int h = 1; h <= 24; ++h) {
        QHRA a;
        a.NPOS = static_cast<Word>(run.positions);
        a.code = Text<2>("AA");
        write_qtest(qtest_record::QHRA(h), a);
        write_qtest(qtest_record::QHRB(h), QHRB{});
        QHRCOK cook;
        // A status string may be short or absent: "XY" fills positions 1 and 2, and 3 to 20 get
        // '*'.
        const auto status = run.status.find(h);
        for (int p = 1; p <= 20; ++p)
            cook.status[p] = static_cast<Byte>(status != run.status.end() && p <= int(status->second.size())
                                                   ? status->second[static_cast<std::size_t>(p - 1)]
                                                   : '*');
        write_qtest(qtest_record::QHRCOK(h), cook);
        QHRCNT count;
        for (const auto& [letter, n] : run.quota) {
            const int category = list_category(lists, letter);
            if (category != 0) count.quota[category] = static_cast<Byte>(n);
        }
        write_qtest(qtest_record::QHRCNT(h), count);
        write_qtest(qtest_record::QHRPOS(h), QHRPOS{});
        write_qtest(qtest_record::QHRCAT(h), QHRCAT{});
        write_hour_control(h, HOUR_CONTROL_BLOCK{});
    }
    for (int column = 1; column <= 28; ++column)
        for (int p = 1; p <= 20; ++p) {
            QPOS_SHORT s;
            // Column 2, position 3 runs from 66 to 69. Position 20 ends where the next column
            // starts, so the times have no gaps. All 20 positions are written, however few the run
            // uses.
            s.START = static_cast<Word>((column - 1) * 60 + (p - 1) * 3);
            s.END = static_cast<Word>(s.START + 3);
            s.LENGTH = 180;
            s.LEVEL = '1';
            write_position(qtest_record::QPOS(column, p), s);
        }
    // These must follow the loop above, which would otherwise overwrite them with the default
    // positions.
    for (const auto& [record, s] : run.requests) write_position(record, s);
    file_close(QTEST_UNIT);
}

DayGrid scheduled_day(const EngineRun& run) {
    // Nothing is opened here, so the caller opens the station's files first, as placed() does with
    // OPLP. The hour tables are read along with the grid and dropped.
    DayGrid grid;
    HourTables tables;
    IODAY('R', run.station.base.year, run.station.base.month, run.station.base.day, grid, tables);
    return grid;
}

} // namespace kad
