/*
 * Prepares the engine's hour state for filling one category in one hour. HRSET and RDHCTL load the
 * hour's format, shares, quotas and patterns for the hour number already in e.hour, and CATUSE
 * tells whether the category is wanted at all. CLRPOS marks which positions are open and blanks
 * the work entries, and POSSAV relies on that blanking to know a position's first candidate from
 * later ones.
 */
#include "engine/search/hour_setup.h"

#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "engine/search/recycling.h"

namespace kad {
namespace {

/// The numeric value of a digit character; anything else is 0.
int digit_of(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

/// The integer of a four-character field: leading blanks skipped, digits read up to the first non-digit.
int field_number(const Text<4>& field) {
    // A field of two blanks and "47" gives 47, "12A4" gives 12, and a blank field gives 0.
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    int v = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) v = v * 10 + (field[i] - '0');
    return v;
}

} // namespace

void HRSET(Engine& e) {
    HourSetup& hour = e.hour;
    Pass& pass = e.pass;
    const int c = pass.category;
    const int h = hour.hour;
    const auto kept = hour.LVSHR;

    int n = digit_of(pass.hour_formats[static_cast<std::size_t>(h - 1)]);
    // A zero or a non-digit counts as format 1. The tables are read again only when the format
    // changes, so FMTTAB must still hold previous_format's tables.
    if (n <= 1) n = 1;
    if (n != hour.previous_format) {
        FMTTAB.number = static_cast<Word>(n);
        IOSECT('R', pass.lists, FMTTAB);
        IOCTAB('R', FMTTAB);
        hour.previous_format = n;
    }
    hour.format = n;
    for (int l = 1; l <= LEVELS; ++l) hour.LVSHR[static_cast<std::size_t>(l - 1)] = FMTTAB.level_share[c][l];
    // The level picks rest on the shares, so they start again only when the shares differ from the
    // last set-up.
    if (hour.LVSHR != kept) hour.LVPICK = {};
    X5TRIP(e);
    HR12L(hour);
    hour.daypart = DAYPT(pass.window.bounds, h);
    HRHEAD(e, pass.S, pass.month, 0, hour.code);
    for (int l = 1; l <= LEVELS; ++l) {
        Word& depth = pass.lists.depth[list_index(c, l)];
        // The depth is cut to the songs present and then to DEPTH_LIMIT: a depth of 50 in a level
        // of 30 songs becomes at most 30.
        depth = std::min(depth, pass.lists.counts[list_index(c, l)]);
        depth = std::min<Word>(depth, DEPTH_LIMIT);
    }
    if (h != hour.previous_hour) {
        hour.previous_hour = h;
        hour.DPXLST = {};
        hour.dpx_count = 0;
    }
    // The artist slots belong to one hour of one category; the next category may set up the same hour.
    e.memo.HRARTS = {};
}

void RDHCTL(Engine& e) {
    HourSetup& hour = e.hour;
    const int h = hour.hour;
    const HourRecords& records = e.pass.hour_records[h];
    for (int p = 1; p <= 20; ++p) hour.pattern[p] = records.prepared.PRPVAL[p];

    HOUR_CONTROL_BLOCK block = records.control;
    HOUR_CONTROL control;
    HRCNV('U', block, control, e.pass.lists.letters);

    const QHRCNT& counts = records.counts;
    for (int c = 1; c <= CATEGORIES; ++c) {
        hour.quota[c] = counts.quota[c];
        hour.separation[c] = control.TENS[c];
        hour.max_count[c] = control.UNITS[c];
    }
    hour.break_switch = control.UNITS[CATEGORIES + 1] == 'Y';
    for (int i = 1; i <= 4; ++i) {
        // PATTS holds four pairs of type and priority digits: pair 1 is characters 0 and 1, pair 4
        // is characters 6 and 7.
        hour.fallback_type[i] = static_cast<Word>(digit_of(control.PATTS[static_cast<std::size_t>(2 * (i - 1))]));
        hour.fallback_priority[i] = static_cast<Word>(digit_of(control.PATTS[static_cast<std::size_t>(2 * i - 1)]));
    }
    hour.ADJ = control.ADJ;
    for (int p = 1; p <= 20; ++p) {
        // A digit of 1 or more in the grid's pattern overrides the prepared value loaded above; 0
        // or a non-digit leaves it.
        const int d = digit_of(e.grid.patterns[h][static_cast<std::size_t>(p - 1)][0]);
        if (d >= 1) hour.pattern[p] = static_cast<Word>(d);
    }
}

bool CATUSE(Engine& e) {
    const int c = e.pass.category;
    for (int h = 1; h <= 24; ++h) {
        const QHRCNT& counts = e.pass.hour_records[h].counts;
        // The search also leaves its mark in hour.quota: the quota of the first hour that has one,
        // or that of hour 24 when none does.
        e.hour.quota[c] = counts.quota[c];
        if (counts.quota[c] > 0) return true;
    }
    return false;
}

void CLRPOS(Engine& e) {
    HourSetup& hour = e.hour;
    const int h = hour.hour;
    for (auto& w : hour.work) w = Text<7>();
    hour.clock_artist.fill(0);
    hour.marks = Text<20>();
    hour.fallen_back = Text<20>();
    const int n = std::clamp(hour.positions, 0, 20);
    for (int p = 1; p <= n; ++p) {
        const char status = e.grid.status_of(h, p);
        bool closed = e.grid.get(h + 2, p).cart > 0;
        // A pass with SPCPAS 0 opens only positions with status '*'; other passes open those with
        // neither '*' nor '!'. A position with a cart is closed in both.
        if (e.pass.SPCPAS == 0) closed = closed || status != '*';
        else closed = closed || status == '*' || status == '!';
        if (closed) hour.marks[static_cast<std::size_t>(p - 1)] = 'F';
    }
    for (int p = n + 1; p <= 20; ++p) hour.marks[static_cast<std::size_t>(p - 1)] = 'F';
}

Word POSSAV(Engine& e, int pos) {
    HourSetup& hour = e.hour;
    if (pos < 1 || pos > 20) return 0;
    GridPosition& g = e.grid.at(hour.hour + 2, pos);
    Text<7>& w = hour.work[pos];
    // The sixth character marks the entry as saved. Entries are kept by position and not by hour,
    // so CLRPOS must run before another hour is worked, or the old hour's requests would be
    // restored into it.
    if (w[5] != 'Y') {
        w[0] = g.opener;
        w[1] = g.SNDREQ[0];
        w[2] = g.SNDREQ[1];
        w[3] = static_cast<char>(g.mood_request[0]);
        w[4] = static_cast<char>(g.mood_request[1]);
        w[5] = 'Y';
        w[6] = g.level_request;
        Word artist = 0;
        // A field starting with 'T' is not read as an artist number and gives 0.
        if (g.artist[0] != 'T') artist = static_cast<Word>(field_number(g.artist));
        hour.clock_artist[pos] = artist;
        return artist;
    }
    g.opener = w[0];
    g.SNDREQ[0] = w[1];
    g.SNDREQ[1] = w[2];
    g.mood_request[0] = static_cast<Byte>(w[3]);
    g.mood_request[1] = static_cast<Byte>(w[4]);
    g.level_request = w[6];
    return hour.clock_artist[pos];
}

} // namespace kad
