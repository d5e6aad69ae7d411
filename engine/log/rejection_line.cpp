/*
 * Builds the log line for a candidate song that failed a rule and writes it to the log's outputs.
 * LNREJ applies the gates, rejection_line lays down the head with song, priority and position, and
 * rule_part adds the details of the rule behind it. The fields of the verdict change their meaning
 * with the rule number, so whatever fills a verdict must agree with the case that prints it. The
 * wording and most value columns come from the message table, so a translated table moves the
 * values along with its texts.
 */
#include "engine/log/rejection_line.h"

#include <algorithm>
#include <string>

#include "data/hour_entry.h"
#include "engine/log/reports.h"

namespace kad {
namespace {

/// The age groups of the audience-appeal line.
constexpr std::array<std::string_view, 6> AGE_GROUPS{" <18 ", "18-24", "25-34", "34-45", "46-54", " >55 "};

/// The song's four sound-code letters.
std::string_view sound_codes(const CurrentSong& song) { return song.sound_work.view(); }

/// A rotation word right-aligned in four columns.
void word4(WideLogLine& line, int col, int value) { line.number(col, value, 4); }

/// The rule part of the line from column Q.
void rule_part(const Engine& e, int rule, const Verdict& v, int Q, WideLogLine& line) {
    // P is the running column: LNMSG stops just before the value and leaves P on its column. Cases
    // that join two texts place the second at Q + 26, the full width of a text.
    const CurrentSong& song = e.song;
    int P = Q;
    switch (rule) {
    case 1:
    case 2: {
        const TempoTimbre t = TMPTMB(song.tempo, song.timbre);
        LNMSG(rule == 1 ? 2 : 3, P, line);
        line.put(P, t.tempo_open);
        line.put(P + 1, t.tempo_close);
        break;
    }
    case 3:
    case RULE_RELAXED_MOOD:
        LNMSG(rule == 3 ? 5 : 4, P, line);
        line.number(P, song.mood, 1);
        break;
    case 4:
    case 5:
        LNMSG(rule == 4 ? 6 : 7, P, line);
        line.number(P, v.REJDET.value, 1);
        line.at(P + 2, sound_codes(song));
        break;
    case 6:
        LNMSG(8, P, line);
        line.at(P, song.role.view());
        break;
    case 7:
        LNMSG(9, P, line);
        line.number(P, song.type, 1);
        break;
    case 8:
    case 9: {
        // The role's first letter picks the wording: 'O' takes the "SONG ENDS" texts, any other
        // the "SONG BEGINS" ones. N is the first half of a sentence split over two entries, such
        // as 10 and 11.
        const bool closing = song.role_work[0] == 'O';
        const int n = rule == 8 ? (closing ? 12 : 10) : (closing ? 16 : 14);
        LNKEYS(e, closing ? 'O' : 'C', P, line, v.REJVAL, n);
        break;
    }
    case 10: {
        // Two digits packed in one value: 13 gives g = 1 and a = 3, printed as "MEN 25-34". An age
        // digit outside 1..6 leaves the age blank.
        const int g = v.REJVAL / 10, a = v.REJVAL % 10;
        LNMSG(18, P, line);
        // Text 64 names both audiences, the second in its first word and the first in its second.
        line.at(P, log_text(64).substr(g == 1 ? 4 : 0, 3));
        if (a >= 1 && a <= 6) line.at(P + 4, AGE_GROUPS[static_cast<std::size_t>(a - 1)]);
        break;
    }
    case 11: {
        const TempoTimbre t = TMPTMB(song.tempo, song.timbre);
        LNMSG(19, P, line);
        line.put(P, t.timbre_open);
        line.put(P + 1, t.timbre_close);
        break;
    }
    case RULE_CONDITIONAL_DAYPART:
        line.at(Q, log_text(22));
        break;
    case RULE_DAYPART_ROTATION:
        LNMSG(23, P, line);
        line.number(P, e.hour.daypart, 1);
        word4(line, P + 2, song.DPROT);
        break;
    case RULE_HOUR_ROTATION:
        // The value 100 selects the quarter-hour wording; any other is reported as an hour
        // rotation. There a daypart outside 1..5 prints 0 instead of indexing past HRROT.
        if (v.REJVAL == 100) {
            line.at(Q, log_text(25));
        } else {
            const int d = e.hour.daypart;
            LNMSG(24, P, line);
            line.number(P, v.REJDET.value, 1);
            word4(line, P + 2, d >= 1 && d <= 5 ? song.HRROT[static_cast<std::size_t>(d - 1)] : 0);
        }
        break;
    case 16:
        // The sign tells the unit: zero or below is hours negated, above zero is minutes. So -50
        // prints 2 days and 2 hours, and 135 prints 2 hours and 15 minutes. As an argument,
        // put_text runs before number, which therefore overwrites the XX of the text.
        if (v.REJVAL <= 0) {
            const int H = -v.REJVAL;
            line.number(put_text(line, Q, 27), H / 24, 2);
            line.number(put_text(line, Q + 26, 28), H % 24, 2);
        } else {
            line.number(put_text(line, Q, 29), v.REJVAL / 60, 2);
            line.number(put_text(line, Q + 26, 30), v.REJVAL % 60, 2);
        }
        break;
    case 17:
        line.at(Q, log_text(33));
        P = Q + 26;
        LNMSG(34, P, line);
        line.number(P, v.REJVAL, 4);
        break;
    case 18:
        line.at(Q, log_text(35));
        break;
    case 19:
        LNMSG(36, P, line);
        // The value is split by 60: 95 prints as " 1:35".
        line.number(P, v.REJVAL / 60, 2);
        line.put(P + 2, ':');
        line.number(P + 3, v.REJVAL % 60, 2);
        break;
    case 20:
    case 21:
    case 22:
        line.at(Q, log_text(rule == 20 ? 37 : rule == 21 ? 38 : 39));
        // Text 40 starts one column late so that the four-column number, at Q + 26 to Q + 29, ends
        // exactly over its XXX.
        line.at(Q + 27, log_text(40));
        line.number(Q + 26 + log_column(40) - 1, v.REJVAL, 4);
        break;
    case 23:
    case 24: {
        const Text<24> label = LBL24(e, v.REJDET.value, v.REJVAL);
        LNMSG(rule == 23 ? 41 : 42, P, line);
        // The label is cut to end before the time at P + 21; its full 24 characters would run into
        // it.
        line.at(P, label.view().substr(0, rule == 23 ? 20 : 18));
        line.at(P + 21, HRTIMT(e, v.REJDET.time).view());
        break;
    }
    case 25:
    case 26: {
        const int g = song.group;
        LNMSG(rule == 25 ? 43 : 44, P, line);
        // Groups count from 1: group 3 prints as 'C'.
        line.put(P, static_cast<char>('A' + g - 1));
        break;
    }
    case RULE_SPECIAL_ARTIST:
        // A detail value above 500 marks the form with yesterday's play. Its time is converted
        // first, 13 becoming 14 * 60 + 1 = 841, and the label is cut shorter to make room for the
        // extra word.
        if (v.REJDET.value > 500) {
            const Text<24> label = LBL24(e, 0, v.REJVAL);
            const int time = (v.REJDET.time + 1) * 60 + 1;
            LNMSG(45, P, line);
            line.at(P, label.view().substr(0, 15));
            line.at(P + 16, HRTIMT(e, time).view());
            line.at(P + 22, log_text(46, log_column(46) - 1));  // the word without its unused placeholder
        } else {
            const Text<24> label = LBL24(e, v.REJDET.value, v.REJVAL);
            LNMSG(45, P, line);
            line.at(P, label.view().substr(0, 19));
            line.at(P + 20, HRTIMT(e, v.REJDET.time).view());
        }
        break;
    case RULE_EXACT_TIMING:
        line.number(put_text(line, Q, 47), song.length, 4);
        // The range comes from the engine's memo, not from the verdict, so it is the one stored
        // last. A negative lower bound shows as 0.
        line.number(Q + 26, std::max<int>(e.memo.last_bounds[0], 0), 4);
        line.number(Q + 31, e.memo.last_bounds[1], 4);
        break;
    case RULE_TARGET_MARKET:
        line.at(Q, log_text(55));
        break;
    case 30: {
        line.number(put_text(line, Q, 50), song.mood, 1);
        const int ph = put_text(line, Q + 26, 51);
        line.put(ph, song.role_work[0]);
        line.put(ph + 2, song.role_work[1]);
        break;
    }
    case 31:
        line.at(Q, log_text(52));
        break;
    case 32: {
        const int ph = put_text(line, Q, 53);
        line.at(ph, song.role_work.view());
        line.at(ph + 3, sound_codes(song));
        break;
    }
    case 33:
        line.at(Q, log_text(54));
        break;
    case RULE_NO_REPEAT:
        line.at(Q, log_text(48));
        break;
    default:  // rule 34: the head alone
        break;
    }
}

/// True for a rule that has a line.
bool has_line(int rule) {
    // A rule number outside these gets no line at all, so a new one has to be admitted here as
    // well as given a case in rule_part.
    return (rule >= 1 && rule <= 35) || rule == RULE_NO_REPEAT || rule == RULE_KICKED;
}

} // namespace

// Applies no gate of its own; an empty result means that the rule has no line.
std::optional<WideLogLine> rejection_line(const Engine& e, int rule, const Verdict& verdict, int pos) {
    if (!has_line(rule)) return std::nullopt;
    WideLogLine line;
    int P = LNPFX(e, line);
    line.put(P, e.song.letter);
    P += 2;
    line.number(P, e.song.level, 1);
    P += 2;
    if (rule == RULE_KICKED) {
        line.at(P, log_text(49));
        return line;
    }
    // Copies "FAILED " without its placeholder, so the priority lands where the XX stood.
    line.at(P, log_text(1, log_column(1) - 1));
    P += log_column(1) - 1;
    if (rule == RULE_DAYPART) {  // a daypart carries no priority
        line.at(P, log_text(20, log_column(20)));
        P += log_column(20) - 1;
        line.number(P, pos, 2);
        line.at(P + 3, log_text(21));
        return line;
    }
    // One column wide: a priority above 9 shows as 9.
    line.number(P, e.search.RULEPR, 1);
    P += 2;
    // This copy includes the first placeholder character, which the position number then covers. Q
    // moves on three columns, two for the number and one blank.
    line.at(P, log_text(56, log_column(56)));
    int Q = P + log_column(56) - 1;
    line.number(Q, pos, 2);
    Q += 3;
    rule_part(e, rule, verdict, Q, line);
    return line;
}

void LNREJ(const Engine& e, int rule, const Verdict& verdict, int pos) {
    // Needed besides position_gate: with both switches at 'B' that gate can pass, and OUTLIN would
    // then print the line.
    if (e.log.A != 'Y' && e.log.B != 'Y') return;
    if (!position_gate(e)) return;
    if (const auto line = rejection_line(e, rule, verdict, pos)) OUTLIN(e.log, *line);
}

} // namespace kad
