// The event lines of the scheduling log. Every fixed word comes from the message table; a value goes to
// the value column of its text, so that a translated table moves the values with its words.
//
// The lines of a category, an hour, its quota and its recycling name the category of the pass; the lines
// of a search name the letter the search has made current, which is a fallback's while one is in use.

#include <algorithm>
#include <string>

#include "data/musical_keys.h"
#include "data/names.h"
#include "engine/log/log_lines.h"
#include "platform/files.h"
#include "screen/day_numbers.h"
#include "screen/fms.h"
#include "screen/printing.h"

namespace kad {
namespace {

/// The log's hour of the current hour set-up: two columns of the 12-hour clock.
void put_hour(LogLine& line, const Engine& e, int col) { line.number(col, e.hour.hour12, 2); }

/// Puts the hour, its letter and the position at COL: "HOUR hh L POS. pp"; returns the column that
/// follows the position by one blank.
int put_hour_position(LogLine& line, const Engine& e, int col, int pos) {
    const int ph = put_text(line, col, 59, log_column(59));
    put_hour(line, e, ph);
    line.put(ph + 2, e.hour.hour_letter);
    const int p = ph + 4;
    put_text(line, p, 60, log_column(60));
    line.number(p + log_column(60), pos, 2);
    return p + log_column(60) + 3;
}

/// The line as the message line shows it: up to its first full stop.
void show(const LogLine& line) { msg_show(line.text.view()); }

/// SONG bytes 49-50 of the current song, the code within its album.
std::string_view album_sub(const Engine& e) { return e.song.ALBSUB.view(); }

} // namespace

template <std::size_t N>
int LNPFX(const Engine& e, ColumnLine<N>& line) {
    // The lines that start with it have passed their own gates.
    line = ColumnLine<N>{};
    line.at(2, e.song.ALBCOD.view());
    if (SETUP.ALBMOD != 3) return 7;
    line.put(6, '-');
    line.at(7, album_sub(e));
    return 10;
}
template int LNPFX(const Engine&, LogLine&);
template int LNPFX(const Engine&, WideLogLine&);

void LNKEYS(const Engine& e, char mode, int& p, WideLogLine& line, int key, int n) {
    const Text<3> neighbour = key_text(key);
    Text<3> own;
    if (mode == 'C') own = key_text(e.song.key_in);
    else if (mode == 'O') own = key_text(e.song.key_out);
    line.at(p, log_text(n));
    p += 26;
    LNMSG(n + 1, p, line);
    line.at(p + 1, own.view());
    line.put(p + 4, '/');
    line.at(p + 5, neighbour.view());
}

Text<24> LBL24(const Engine& e, int n, int v) {
    if (n >= 1 && n <= 10) return e.memo.HRARTS[n].name;
    Name name;
    IOARTS('R', v < 0 ? -v : v, name);
    std::replace(name.bytes.begin(), name.bytes.end(), '.', ' ');
    return name;
}

void LNSTRT(Engine& e, const Text<8>& time) {
    LogLine line;
    line.at(put_text(line, 2, 134, log_column(134)), time.view());
    // The start line goes to the print unit and the message line, never to the console.
    LogSwitches quiet = e.log;
    quiet.A = 'N';
    OUTLIN(quiet, line);
    LNBLNK(quiet);
    line.put(50, '.');
    show(line);
}

void LNCATH(const Engine& e) {
    LogLine line;
    if (e.pass.sequence == SEQUENCE_SPECIAL) {
        line.at(10, log_text(153));
    } else {
        line.put(put_text(line, 10, 145), e.pass.letter);
    }
    if (e.log.A == 'Y') {
        for (int i = 0; i < 21; ++i) console_line("");
        OUTLIN(e.log, line);
    } else if (e.log.B == 'Y') {
        OUTLIN(e.log, line);
    }
    line.put(50, '.');
    show(line);
    LNBLNK(e.log);
}

void HRHEAD(const Engine& e, int phase, int month, int kind, const Text<2>& clock) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    int ph = put_text(line, 2, 59, log_column(59));
    put_hour(line, e, ph);
    line.put(ph + 2, e.hour.hour_letter);
    int p = ph + 2 + 4;
    line.at(p, "DP");
    line.number(p + 3, e.hour.daypart, 1);
    p += 7;
    ph = put_text(line, p, 140, log_column(140));
    line.number(ph, phase, 1);
    p = ph + 4;
    line.at(p, "CAT");
    line.put(p + 4, e.pass.letter);
    p += 8;
    if (kind >= 1 && kind <= 3) {
        p = put_text(line, p, 136 + kind, log_column(136 + kind));
    } else {
        ph = put_text(line, p, 141, log_column(141));
        line.number(ph, e.pass.sequence, 2);
        p = ph + 2;
    }
    line.put(p, ' ');
    p += 2;
    ph = put_text(line, p, 136, log_column(136));
    line.number(ph, e.hour.format, 1);
    p = ph + 4;
    ph = put_text(line, p, 135, log_column(135));
    line.at(ph, clock.view());
    p = ph + 5;
    line.at(p, DAYTXT(day_from_ymd(e.pass.year, month, e.pass.day_of_month)).view());
    LNBLNK(e.log);
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNQUOT(const Engine& e) {
    if (!ordinary_gate(e.log)) return;
    LNBLNK(e.log);
    LogLine line;
    line.at(2, log_text(168));
    int p = log_column(168) + 1;
    int ph = put_text(line, p, 66);
    line.put(ph, e.pass.letter);
    p = ph + 2;
    ph = put_text(line, p, 169);
    put_hour(line, e, ph);
    line.put(ph + 3, e.hour.hour_letter);
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNPLCD(const Engine& e, int pos) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    line.at(2, "** ");
    int ph = put_text(line, 5, 56, log_column(56));
    line.number(ph, pos, 2);
    int p = put_text(line, ph + 3, 112, log_column(112));
    line.at(p, e.song.ALBCOD.view());
    p += 4;
    if (e.song.ALBSUB[0] != ' ') {
        line.put(p, '-');
        line.at(p + 1, album_sub(e));
        p += 4;
    } else {
        p += 2;
    }
    line.put(p, e.song.letter);
    line.number(p + 2, e.song.level, 1);
    line.at(p + 4, "** ");
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNPDRP(const Engine& e, int pos) {
    LogLine line;
    const int p = put_hour_position(line, e, 2, pos);
    if (e.search.TSTLVL > 1) {
        const int ph = put_text(line, p, 57, log_column(57));
        line.number(ph, e.search.TSTLVL, 1);
        put_text(line, ph + 3, 63, log_column(63) - 1);
    } else {
        put_text(line, p, 58, log_column(58) - 1);
        put_text(line, p + std::max(0, log_column(58) - 1), 63, log_column(63) - 1);
    }
    // A placement at a dropped priority always reaches the print unit.
    LogSwitches forced = e.log;
    forced.B = 'Y';
    OUTLIN(forced, line);
    LNBLNK(e.log);
}

void LNPNTS(const Engine& e, int pos) {
    const QPOL& policy = e.log.policy;
    if (policy.traced_cart > 0 && policy.traced_cart != e.song.cart) return;
    const int c = e.song.category, l = e.song.level;
    if (c >= 1 && c <= CATEGORIES && l >= 1 && l <= LEVELS && policy.log_flags[log_flag_index(c, l)] == 'N')
        return;
    LogLine line;
    line.at(1, e.song.ALBCOD.view());
    line.put(5, e.song.ALBSUB.blank() ? ' ' : '-');
    line.at(6, album_sub(e));
    line.put(9, e.song.letter);
    line.number(11, e.song.level, 1);
    int p = put_text(line, put_hour_position(line, e, 13, pos), 61, log_column(61));
    if (e.search.TSTLVL > 1) {
        const int ph = put_text(line, p, 57, log_column(57));
        line.number(ph, e.search.TSTLVL, 1);
        p = ph + 2;
    } else {
        p = put_text(line, p, 58, log_column(58));
    }
    put_text(line, p, 62, 79 - p);
    // Written whole, behind one blank of carriage control, and always to the print unit.
    const std::string written = " " + std::string(line.text.view());
    if (e.log.A == 'Y') console_line(written);
    prt_line(written);
}

void LNTSTP(const Engine& e, int pos) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    int p = 0;
    if (e.pass.sequence == SEQUENCE_SPECIAL) {
        p = put_text(line, 2, 133, log_column(133));
    } else {
        const int ph = put_text(line, 2, 66, log_column(66));
        line.put(ph, e.song.letter);
        p = ph + 2;
    }
    int ph = put_text(line, p, 59, log_column(59));
    put_hour(line, e, ph);
    line.put(ph + 2, e.hour.hour_letter);
    p = ph + 4;
    if (pos > 0) {
        ph = put_text(line, p, 56, log_column(56));
        line.number(ph, pos, 2);
        p = ph + 2;
    }
    line.put(p, ',');
    p += 2;
    ph = put_text(line, p, 132, log_column(132));
    line.number(ph, e.search.TSTLVL + 1, 1);
    LNBLNK(e.log);
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNMAXC(const Engine& e) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    const int p = put_text(line, 2, 129, log_column(129));
    const int ph = put_text(line, p, 66, log_column(66));
    line.put(ph, e.song.letter);
    line.number(ph + 2, e.song.level, 1);
    LNBLNK(e.log);
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNSAMH(const Engine& e) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    line.at(10, log_text(162));
    line.at(2, e.song.ALBCOD.view());
    line.at(7, album_sub(e));
    OUTLIN(e.log, line);
}

void LNNOMU(Engine& e, int pos) {
    // The "no music" line reaches the print unit always and the console also when switch A asks for
    // these lines alone. The switches are the caller's again afterwards; the pass's saved pair, from
    // which each category starts, is left as it is.
    LogSwitches forced = e.log;
    if (forced.A == 'B') forced.A = 'Y';
    forced.B = 'Y';
    LNBLNK(forced);
    LogLine line;
    int p = put_text(line, 2, 130, log_column(130));
    int ph = put_text(line, p, 59, log_column(59));
    put_hour(line, e, ph);
    line.put(ph + 2, e.hour.hour_letter);
    line.put(ph + 3, ',');
    p = ph + 5;
    ph = put_text(line, p, 66, log_column(66));
    line.put(ph, e.song.letter);
    line.at(ph + 1, ", ");
    p = ph + 3;
    ph = put_text(line, p, 56, log_column(56));
    line.number(ph, pos, 2);
    line.put(ph + 2, ',');
    line.at(ph + 4, log_text(131));
    OUTLIN(forced, line);
    LNBLNK(forced);
}

void LNPOSN(const Engine& e, int pos, int m1, int m2) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    int p = 2;
    LNMSG(60, p, line);
    p += 1;
    line.number(p, pos, 2);
    p += 3;
    LNMSG(59, p, line);
    put_hour(line, e, p);
    line.put(p + 2, e.hour.hour_letter);
    p += 4;
    LNMSG(66, p, line);
    line.put(p, e.song.letter);
    p += 1;
    line.at(p, log_text(m1));
    line.at(p + 26, log_text(m2));
    OUTLIN(e.log, line);
}

void LNSPAR(const Engine& e, int pos, int artist) {
    if (!ordinary_gate(e.log)) return;
    LogLine line;
    int p = LNPFX(e, line);
    line.put(p, e.song.letter);
    line.number(p + 2, e.song.level, 1);
    p += 4;
    LNMSG(1, p, line);
    line.number(p, e.search.RULEPR, 1);
    p += 2;
    int ph = put_text(line, p, 56, log_column(56));
    line.number(ph, pos, 2);
    p = ph + 3;
    ph = put_text(line, p, 45, log_column(45));
    line.number(ph, artist, 5);
    OUTLIN(e.log, line);
}

void LNRCYC(const Engine& e, int level) {
    if (!ordinary_gate(e.log)) return;
    LNBLNK(e.log);
    LogLine line;
    line.at(2, log_text(170));
    const int col = log_column(170) + 1;
    line.put(col, e.pass.letter);
    line.number(col + 2, level, 1);
    show(line);
    OUTLIN(e.log, line);
    LNBLNK(e.log);
}

void LNINTR(Engine& e) {
    LogLine line;
    line.at(2, log_text(123));
    line.at(28, log_text(124));
    LogSwitches forced = e.log;
    forced.A = 'Y';
    forced.B = 'Y';
    LNBLNK(forced);
    OUTLIN(forced, line);
}

} // namespace kad
