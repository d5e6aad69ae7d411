#include "driver/hour_preparation.h"

#include <algorithm>
#include <string>

#include "data/hour_records.h"
#include "data/position_records.h"
#include "data/run_work_file.h"
#include "driver/driver.h"
#include "screen/report_line.h"
#include "screen/dos_services.h"
#include "screen/printing.h"
#include "screen/settings.h"

namespace kad {

namespace {

constexpr int CARRIED = 5;      // working entries 1..5 are the hour before's last positions
constexpr int LOOK_AHEAD = 5;   // and five entries after the hour are the next hour's first
constexpr int ENTRIES = 30;
constexpr int FORCED = 5;       // TRYLVL of a position where every clock slot has been tried
// A fill loop that has not reached its limit after this many turns has met a clock that cannot be laid;
// the hour keeps what it has.
constexpr int MAX_TURNS = 2000;

char break_mark(const HOUR_PREP& prep, int position, int hour) {
    if (position < 1 || position > 20 || hour < 1 || hour > 24) return ' ';
    return prep.BRKMRK[position][hour];
}

int slot_entry(const HOUR_PREP& prep, int slot, int entry) {
    if (slot < 1 || slot > 5) return 0;
    return prep.SLTENT[static_cast<std::size_t>(slot - 1)].get(entry, 0);
}

int slot_count(const HOUR_PREP& prep, int slot) { return prep.SLTCNT.get(slot, 0); }

WORK_ENTRY entry_at(const HOUR_PREP& prep, int q) { return prep.work.get(q, WORK_ENTRY{}); }

// The scheduled type of a position record: its song's type when a cart is there.
int scheduled_type(int record) {
    QPOS position;
    read_position(record, position);
    return position.has_cart() ? position.song.STYPE : 0;
}

// The song type of a position whose cart word is 1, else 0.
int carried_type(int record) {
    QPOS position;
    read_position(record, position);
    return position.song.CART == 1 ? position.song.STYPE : 0;
}

void clear_work(HOUR_PREP& prep, int from, int to) {
    for (int q = std::max(from, 1); q <= std::min(to, ENTRIES); ++q) prep.work[q] = WORK_ENTRY{};
}

// The clock-slot table of the hour: five rows of six one-digit entries.
void load_clock_slots(HOUR_PREP& prep, int hour) {
    HOUR_CONTROL_BLOCK block = read_hour_control(hour);
    HOUR_CONTROL control;
    HRCNV('U', block, control, Text<CATEGORIES>());
    for (int s = 1; s <= 5; ++s) {
        auto& row = prep.SLTENT[static_cast<std::size_t>(s - 1)];
        for (int j = 1; j <= 6; ++j) {
            char c = control.SLOTS[static_cast<std::size_t>((s - 1) * 6 + (j - 1))];
            row[j] = (c >= '0' && c <= '9') ? c - '0' : 0;
        }
        int count = 1;
        for (int j = 2; j <= 6 && row[j] != 0; ++j) ++count;
        prep.SLTCNT[s] = count == 1 ? 0 : count;
    }
}

void take_scheduled(HOUR_PREP& prep, int q, int value) {
    WORK_ENTRY e;
    e.value = value;
    e.fixed = value != 0 ? 'Y' : 'N';
    prep.work.put(q, e);
}

// Sets up the clock slots and the working entries of one hour.
void HPHOUR(HOUR_PREP& prep, int h) {
    load_clock_slots(prep, h);
    int npos = prep.NPOS[h];
    if (h == 1) {
        for (int i = 1; i <= CARRIED; ++i) prep.work[i] = WORK_ENTRY{prep.PREVAL[i], 1, 3, 'Y'};
        for (int p = 1; p <= npos; ++p) take_scheduled(prep, p + CARRIED, prep.SCHVAL[p][1]);
        for (int i = 1; i <= LOOK_AHEAD; ++i) take_scheduled(prep, npos + CARRIED + i, prep.SCHVAL[i][2]);
        return;
    }

    Table1<WORK_ENTRY, ENTRIES> before = prep.work;
    int n = prep.NPOS[h - 1];
    auto handed = [&](int q) {
        WORK_ENTRY e = before.get(q, WORK_ENTRY{});
        if (e.fixed != 'Y') e.slot = 0;
        return e;
    };
    // The carried entries: the hour before's last five positions, right-aligned when it had fewer.
    clear_work(prep, 1, CARRIED);
    if (n >= CARRIED) {
        for (int i = 1; i <= CARRIED; ++i) prep.work[i] = handed(n + i);
    } else if (n > 0) {
        for (int i = 1; i <= n; ++i) prep.work[CARRIED - n + i] = handed(CARRIED + i);
    }
    // The hour's positions: the first five as the hour before looked ahead at them.
    for (int p = 1; p <= npos; ++p) {
        if (n > 0 && p <= LOOK_AHEAD)
            prep.work.put(p + CARRIED, handed(n + CARRIED + p));
        else
            prep.work.put(p + CARRIED, WORK_ENTRY{prep.SCHVAL[p][h], 0, 0, 'N'});
        WORK_ENTRY e = entry_at(prep, p + CARRIED);
        e.fixed = e.value != 0 ? 'Y' : 'N';
        if (e.fixed == 'N') e.slot = e.entry = 0;
        prep.work.put(p + CARRIED, e);
    }
    // The look-ahead.
    int ahead = npos + CARRIED;
    if (h < 24) {
        clear_work(prep, ahead + 1, ENTRIES);
        if (prep.NPOS[h + 1] != 0)
            for (int i = 1; i <= LOOK_AHEAD; ++i) take_scheduled(prep, ahead + i, prep.SCHVAL[i][h + 1]);
        prep.TRYLVL.fill(0);
    } else {
        clear_work(prep, ahead + 1, ENTRIES);
        for (int i = 1; i <= LOOK_AHEAD; ++i) take_scheduled(prep, ahead + i, prep.NXTVAL[i]);
    }
}

// Assigns clock slot `slot` to the working entries from `pos` on and advances `pos`.
void HPFILL(HOUR_PREP& prep, int slot, int& pos, int hour) {
    int n = slot_count(prep, slot);
    for (int j = 1; j <= n; ++j) {
        int q = pos + j - 1;
        WORK_ENTRY e = entry_at(prep, q);
        e.slot = slot;
        prep.work.put(q, e);
        if (e.value == 0 && e.fixed == 'Y') {
            pos += j;
            return;
        }
        if (j > 1 && prep.mode == 'N' && break_mark(prep, q - CARRIED, hour) == '*') {
            pos = q;
            return;
        }
        if (e.fixed != 'Y') e.value = slot_entry(prep, slot, j);
        e.entry = j;
        prep.work.put(q, e);
    }
    pos += n;
}

void set_trylvl(HOUR_PREP& prep, int from, int count, int level) {
    for (int q = from; q < from + count; ++q) prep.TRYLVL.put(q, level);
}

// The length of the group that holds hour position `position`, 0 when none does.
int group_length(const HOUR_PREP& prep, int position) {
    int sum = 0;
    for (int g = 1; g <= 12; ++g) {
        sum += prep.GRPLEN[g];
        if (sum >= position) return prep.GRPLEN[g];
    }
    return 0;
}

// Tries to lay the clock slot that covers P again from its start with another slot; the slot laid, or 0.
int back_track(HOUR_PREP& prep, int& P, int C, int hour) {
    int k = entry_at(prep, P).entry;
    int B = C - k;
    if (B < 1) return 0;
    std::array<WORK_ENTRY, ENTRIES + 2> saved{};
    int last = std::min(C, ENTRIES);
    for (int q = B; q <= last; ++q) {
        saved[static_cast<std::size_t>(q)] = prep.work[q];
        WORK_ENTRY& e = prep.work[q];
        e.slot = e.entry = 0;
        if (e.fixed == 'N') e.value = 0;
    }
    for (int s = 1; s <= 5; ++s) {
        int n = slot_count(prep, s);
        if (n == 0 || n == k || s <= prep.TRYLVL.get(B, 0)) continue;
        if (HPTEST(prep, s, B, hour) == 'P') {
            P = B;
            set_trylvl(prep, B, n, s);
            return s;
        }
    }
    for (int q = B; q <= last; ++q) {
        prep.TRYLVL[q] = 0;
        prep.work[q] = saved[static_cast<std::size_t>(q)];
    }
    return 0;
}

// Fits the clock slots over one hour; false when Ctrl-Break stopped it.
bool fit_hour(HOUR_PREP& prep, int h) {
    int npos = prep.NPOS[h];
    int limit = npos + (prep.mode == 'N' ? 5 : 10);
    int start = 6;
    if (h > 1 && prep.mode == 'Y' && prep.NPOS[h - 1] != 0) start = prep.NPOS[h - 1] > 4 ? 1 : 6 - prep.NPOS[h - 1];
    int C = 11;
    for (int q = start; q <= 11; ++q) {
        if (entry_at(prep, q).slot == 0) {
            C = q;
            break;
        }
    }

    for (int turn = 0; C <= limit && turn < MAX_TURNS; ++turn) {
        int P = C;
        if (C < 6) {
            P = 6;
            for (int q = C; q <= 6; ++q) {
                if (entry_at(prep, q).entry == 1) {
                    P = q;
                    break;
                }
            }
        }
        C = entry_at(prep, P).entry == 1 ? P : P + 1;

        int fill = 0;
        int length = group_length(prep, P - CARRIED);
        for (int s = 1; s <= 5 && fill == 0; ++s) {
            if (slot_count(prep, s) != length) continue;
            if (prep.TRYLVL.get(P, 0) >= s) break;
            if (HPTEST(prep, s, P, h) == 'P') fill = s;
        }
        for (int s = prep.TRYLVL.get(P, 0) + 1; s <= 5 && fill == 0; ++s)
            if (HPTEST(prep, s, P, h) == 'P') fill = s;

        if (fill != 0) {
            if (BRKFLG != 0) return false;
        } else {
            int recorded = entry_at(prep, P).slot;
            bool may_back_track = P > 1 && slot_count(prep, recorded) != 0 &&
                                  !(break_mark(prep, P - CARRIED, h) == '*' && prep.mode == 'N');
            if (may_back_track) fill = back_track(prep, P, C, h);
            if (fill == 0) {
                set_trylvl(prep, P, slot_count(prep, 1), FORCED);
                fill = 1;
            }
        }
        int before = P;
        HPFILL(prep, fill, P, h);
        // A slot with no entries lays nothing; the cursor still moves on, so that the hour ends.
        C = std::max(P, before + 1);
    }
    return true;
}

// Clears the prepared values and marks and the working entries before the hours are fitted.
void HPCLR(HOUR_PREP& prep) {
    for (auto& row : prep.PRPVAL) row.fill(0);
    for (auto& row : prep.PRPMRK) row.fill(' ');
    prep.work.fill(WORK_ENTRY{});
}

// Stores the hour's results; the carried entries go back to the hour before.
void HPCARY(HOUR_PREP& prep, int h) {
    if (h > 1 && prep.NPOS[h - 1] > 0) {
        for (int i = 1; i <= CARRIED; ++i) {
            int p = prep.NPOS[h - 1] - CARRIED + i;
            if (p >= 1) prep.PRPVAL[p][h - 1] = prep.work[i].value;
        }
    }
    for (int p = 1; p <= prep.NPOS[h]; ++p) prep.PRPVAL[p][h] = entry_at(prep, p + CARRIED).value;
}

}  // namespace

char HPTEST(const HOUR_PREP& prep, int slot, int start, int hour) {
    int n = slot_count(prep, slot);
    if (n == 0) return 'F';
    for (int j = 1; j <= n; ++j) {
        int q = start + j - 1;
        WORK_ENTRY e = entry_at(prep, q);
        int v = e.value;
        int want = slot_entry(prep, slot, j);
        if (v == 0 && e.fixed == 'Y') continue;
        if (j > 1 && prep.mode == 'N' && break_mark(prep, q - CARRIED, hour) == '*') return 'P';
        if (v == 0) continue;
        bool fits = want == v || (v == 5 && (want == 1 || want == 2)) || (v == 6 && (want == 2 || want == 3)) ||
                    (v == 7 && (want == 3 || want == 4));
        if (!fits) return 'F';
    }
    return 'P';
}

void HPLOAD(HOUR_PREP& prep) {
    char mode = prep.mode;
    prep = HOUR_PREP{};
    prep.mode = mode;
    for (auto& row : prep.BRKMRK) row.fill(' ');
    for (auto& row : prep.PRPMRK) row.fill(' ');

    // The previous day's hour 24 (grid column 2): the five positions that end with the last one carried,
    // right-aligned.
    int last = 0;
    for (int p = 1; p <= 20; ++p) {
        QPOS position;
        read_position(qtest_record::QPOS(2, p), position);
        if (position.song.CART == 1) last = p;
    }
    for (int i = 1; i <= CARRIED && last != 0; ++i) {
        int p = last - CARRIED + i;
        if (p >= 1) prep.PREVAL[i] = carried_type(qtest_record::QPOS(2, p));
    }
    for (int k = 1; k <= LOOK_AHEAD; ++k) prep.NXTVAL[k] = carried_type(qtest_record::QPOS(27, k));

    for (int h = 1; h <= 24; ++h) {
        QHRA hra;
        read_qtest(qtest_record::QHRA(h), hra);
        QHRCOK cok;
        read_qtest(qtest_record::QHRCOK(h), cok);
        prep.NPOS[h] = std::clamp<int>(hra.NPOS, 0, 20);
        prep.BRKMRK[1][h] = '*';
        int at = 1;
        for (int g = 1; g <= 12; ++g) {
            prep.groups[static_cast<std::size_t>(h)][g] = cok.groups[g];
            at += cok.groups[g];
            if (at <= 20) prep.BRKMRK[at][h] = '*';
        }
        for (int p = 1; p <= prep.NPOS[h]; ++p) prep.SCHVAL[p][h] = scheduled_type(qtest_record::hour_position(h, p));
    }
}

bool fit_hours(HOUR_PREP& prep) {
    for (int h = 1; h <= 24; ++h) {
        if (BRKFLG != 0) return false;
        if (h > 1 && prep.NPOS[h - 1] == 0) prep.TRYLVL.fill(0);
        int npos = prep.NPOS[h];
        if (npos == 0) continue;
        HPHOUR(prep, h);

        prep.GRPLEN.fill(0);
        int group = 1;
        for (int p = 1; p <= npos; ++p) {
            if (p >= 2 && prep.BRKMRK[p][h] == '*' && group < 12) ++group;
            ++prep.GRPLEN[group];
        }
        bool any_slot = false;
        for (int s = 1; s <= 5; ++s) any_slot = any_slot || prep.SLTCNT[s] != 0;
        if (!any_slot) continue;

        if (!fit_hour(prep, h)) return false;

        for (int p = 1; p <= npos; ++p) {
            WORK_ENTRY e = entry_at(prep, p + CARRIED);
            bool differs = e.value <= 4 && e.value != slot_entry(prep, e.slot, e.entry);
            prep.PRPMRK[p][h] = differs ? '*' : ' ';
        }
        if (BRKFLG != 0) return false;
        HPCARY(prep, h);
    }
    return true;
}

void HPGRID(const HOUR_PREP& prep) {
    static constexpr std::string_view LABELS = "12 1 2 3 4 5 6 7 8 9101112 1 2 3 4 5 6 7 8 91011";
    std::string labels = " HR   ";
    std::string fits = " POS  ";
    for (int h = 1; h <= 24; ++h) {
        labels += std::string(LABELS.substr(static_cast<std::size_t>(2 * (h - 1)), 2)) + " ";
        fits += "FT ";
    }
    prt_line(labels);
    prt_line(fits);
    auto digit = [](int value) { return value > 0 ? static_cast<char>('0' + value % 10) : ' '; };
    for (int p = 1; p <= 20; ++p) {
        std::string line(1, ' ');
        line.append(right(p, 2)).append("   ");
        for (int h = 1; h <= 24; ++h) {
            line += digit(prep.SCHVAL[p][h]);
            line += digit(prep.PRPVAL[p][h]);
            line += prep.PRPMRK[p][h];
        }
        prt_line(line);
    }
    for (int h = 1; h <= 24; ++h) {
        QHRCNT count;
        read_qtest(qtest_record::QHRCNT(h), count);
        QHRPOS prepared;
        prepared.word0 = count.word0;
        for (int p = 1; p <= 20; ++p) prepared.PRPVAL[p] = static_cast<Byte>(prep.PRPVAL[p][h] & 0xFF);
        write_qtest(qtest_record::QHRPOS(h), prepared);
    }
}

void HRPREP() {
    BRKFLG = 0;
    sys_catch_break(BRKFLG);
    HOUR_PREP prep;
    QOPT opt;
    read_qtest(qtest_record::QOPT, opt);
    prep.mode = opt.HPMODE;
    HPLOAD(prep);

    SCRSET.PRTMOD = 2;
    Text<18> name = OPPRT(HOUR_GRID_REPORT);
    HPCLR(prep);
    if (fit_hours(prep) && BRKFLG == 0) HPGRID(prep);
    EJECT();
    ENDPRT(name);
}

}  // namespace kad
