/*
 * Judges one candidate song for one grid position in three stages, where the first failed rule
 * ends the stage. A stage wraps the engine in a Stage, whose gate says whether a rule still counts
 * at the current test level and whose reject or pass normally gives the result. The stages share
 * engine state: the first sets the artist mode, the hour marks and the working copies of role and
 * sound that the third reads, so they must run in order for the same song. The third also notes
 * some failures, which the earlier stages use to turn away later candidates without repeating the
 * test.
 */
#include "engine/rules/stages.h"

#include <optional>

#include "data/names.h"
#include "data/small_routines.h"
#include "engine/log/log_lines.h"
#include "engine/rules/flow.h"
#include "engine/rules/neighbours.h"
#include "engine/rules/separation.h"
#include "engine/rules/timing.h"
#include "engine/search/tried_list.h"

namespace kad {

// Gives 0 both for a song without a category and for a rule outside the table. The relaxed rules
// of STAGE3 (both rotations and exact timing) read 0 as switched off, so they check for it
// themselves and do not go through the gate.
int rule_priority(const Judging& in, int rule) {
    const int c = song_category(in);
    if (c == 0 || !in.formats.RULPRI.contains(rule)) return 0;
    return in.formats.RULPRI[rule][c];
}

namespace {

/// The judgement of one stage: the verdicts of its rules as they are tried, and the gate.
struct Stage {
    Engine& e;
    Judging in;
    StageResult result;

    explicit Stage(Engine& engine) : e(engine), in(judging(engine)) {}

    /// Sets RULEPR to the rule's priority; true when the rule is tested at the current test level.
    bool gate(int rule) {
        // RULEPR is overwritten even when the answer is false. Where a strict rule and its relaxed
        // twin are asked in turn, it therefore ends up with the priority of the last one asked,
        // which is the one a rejection belongs to.
        e.search.RULEPR = rule_priority(in, rule);
        return applies(in, e.search.RULEPR);
    }
    /// Ends the stage with a rejection by RULE.
    StageResult reject(int rule, int kind, const Verdict& verdict) {
        result.status = Status::Rejected;
        result.rule = rule;
        result.REJKND = kind;
        result.verdict = verdict;
        // The result is forced to 'F' here, so callers may pass an empty verdict when a rule has
        // nothing to report. The copy in the memo is taken after that and matches what the stage
        // returns; pass leaves the memo alone.
        result.verdict.result = 'F';
        e.memo.last = result.verdict;
        e.memo.REJKND = kind;
        return result;
    }
    /// Ends the stage with the candidate passed.
    StageResult pass() {
        result.status = Status::Passed;
        result.rule = NO_RULE;
        return result;
    }
};

/// Adds one to a count of a 1-based table; a place outside it is ignored.
template <std::size_t N>
void count(Table1<int, N>& table, int i) {
    // The guard matters because some callers compute the index from a letter, as in letter - 'A' +
    // 1: 'C' counts in place 3, while a character below 'A' gives an index of 0 or less and is not
    // counted.
    if (table.contains(i)) ++table[i];
}

/// The flag of a 1-based place in a text of flags; 'Y' outside it.
template <std::size_t N>
char flag_at(const Text<N>& flags, int i) {
    // Answering 'Y' outside the text means that a mood, tempo or timbre value with no flag of its
    // own cannot cause a rejection.
    return i >= 1 && i <= static_cast<int>(N) ? flags[static_cast<std::size_t>(i - 1)] : 'Y';
}

/// True when one of the song's four sound codes is LETTER.
bool has_code(const Text<4>& codes, char letter) {
    for (char c : codes.bytes)
        if (c == letter) return true;
    return false;
}

/// Nudges a relaxed rule's depth or step: the levels of dropping below its priority.
struct Relaxed {
    int value = 0;
    int priority = 0;   ///< what the rule reports
};
Relaxed relax(int value, int priority, int level) {
    // Each test level from the priority upward takes one more off the value, and the reported
    // priority stays one above the level, so the rule shrinks instead of being dropped. With value
    // 3 and priority 4, level 3 leaves {3, 4}, level 4 gives {2, 5} and level 6 gives {0, 7}.
    // Beyond that the value goes negative, and callers must handle zero and below.
    if (level >= priority) return {value + priority - level - 1, level + 1};
    return {value, priority};
}

/// The artist, title and relaxed-artist windows: the hour's, or the song's own category's when the
/// category being scheduled is '*'. The recomputed windows stay with the hour.
void windows_for_song(Engine& e, const Judging& in) {
    if (e.song.letter != '*') return;
    // Policies 4, 5 and 6 count steps of five minutes, so a policy of 12 becomes a window of 60
    // minutes.
    e.hour.title_window = policy(in, 4) * 5;
    e.hour.artist_window = policy(in, 5) * 5;
    e.hour.relaxed_artist_window = policy(in, 6) * 5;
}

/// Keeps the artist of a rule-23 conflict in the hour's artist slots; returns its slot, 0 when none.
int keep_artist(Engine& e, int artist, int time) {
    // The whole table is searched for the artist before a free slot is taken, so one artist never
    // gets a second slot from here. An artist already present and a full table both return 0, and
    // the caller passes that number on in REJDET.value.
    for (int j = 1; j <= e.memo.HRARTS.size(); ++j)
        if (e.memo.HRARTS[j].artist == artist) return 0;
    for (int j = 1; j <= e.memo.HRARTS.size(); ++j) {
        HourArtist& slot = e.memo.HRARTS[j];
        if (slot.artist != 0) continue;
        slot.artist = static_cast<Word>(artist);
        slot.time = static_cast<Word>(time);
        IOARTS('R', artist, slot.name);
        // Dots in the name are turned into blanks in the slot's own copy, after IOARTS has been
        // called on it.
        for (char& c : slot.name.bytes)
            if (c == '.') c = ' ';
        return j;
    }
    return 0;
}

/// The artist rules of the third stage. Returns a rejection, or nothing when the song passes them.
std::optional<StageResult> artist_rules(Stage& st, int pos) {
    Engine& e = st.e;
    const Judging& in = st.in;
    const int mode = e.search.ARTMODE;
    // Mode 1 is set by STAGE1 when the clock asks for a particular artist at this position; the
    // separation rules are then skipped altogether. Mode -1 means TSPART found a relaxed entry for
    // the song's artist, and mode 0 is the ordinary case.
    if (mode == 1) return std::nullopt;
    bool relaxed = mode == -1;
    if (!relaxed) {
        if (policy(in, 5) == 0) return std::nullopt;
        // While rule 23 is in force, its answer is final: a song that passes the full window is
        // not measured against the relaxed one. Only when the gate closes on 23 does the code
        // below try rule 24. A zero policy 5 has already switched off both.
        if (st.gate(23)) {
            windows_for_song(e, in);
            Verdict v = TARTST(in, pos, e.hour.artist_window);
            if (!v.failed()) return std::nullopt;
            v.REJDET.value = keep_artist(e, v.REJVAL, v.REJDET.time);
            return st.reject(23, -1, v);
        }
        relaxed = true;
    }
    const int rule = mode == -1 ? RULE_SPECIAL_ARTIST : 24;
    windows_for_song(e, in);
    int window = e.hour.relaxed_artist_window;
    // In this mode REJVAL carries the window in minutes, not an artist. TSPART is asked again
    // because STAGE1 kept only the mode and not the window.
    if (rule == RULE_SPECIAL_ARTIST) window = TSPART(in, pos).REJVAL;  // the special artist's own window
    if (window == 0 || !st.gate(rule) || e.search.ARTMODE > 0) return std::nullopt;
    Verdict v = TARTST(in, pos, window);
    if (v.failed()) return st.reject(rule, -1, v);
    if (rule == RULE_SPECIAL_ARTIST) {
        // TARTST looks for the artist on the grid; the special artist must also be clear of the
        // comparison day for the same number of minutes before the grid begins, so a position
        // early in the grid needs this second test.
        v = TSPDAY(in, pos, window);
        if (v.failed()) return st.reject(rule, -1, v);
    }
    return std::nullopt;
}

} // namespace

// ------------------------------------------------------------------------------------------- stage 1

StageResult STAGE1(Engine& e, int pos, Word clock_artist) {
    Stage st(e);
    const Judging& in = st.in;
    Search& s = e.search;
    CurrentSong& song = e.song;
    const int h = e.hour.hour, column = h + 2;
    const int c = song_category(in);
    // These resets come before any test, so that nothing from the previous candidate survives: a
    // leftover ARTMODE would change the artist rules of STAGE3, and a leftover mark would stay on
    // the position.
    s.ARTMODE = 0;
    song.role_work = song.role;
    e.grid.at(column, pos).POSMRK = 0;

    if (e.pass.no_repeat && NRPTST(e) == 'F') {
        s.RULEPR = 9;
        return st.reject(RULE_NO_REPEAT, 1, {});
    }

    // Maximum separation is tried only before anything has been dropped and for a song whose slot
    // is not positive. A song that has been away long enough gets its test level raised to the
    // category's MAXPRI, at most 9, so the gates that follow see the higher level. MSFLAG
    // remembers that the level was raised for this song.
    if (s.DRPLVL == 0 && song.slot <= 0) {
        s.MSFLAG = 0;
        const int list = c != 0 && song.level >= 1 && song.level <= LEVELS ? list_index(c, song.level) : 0;
        const SEPARATION& max = in.formats.MAXSEP;
        const int top = c != 0 ? in.formats.MAXPRI[c] : 0;
        if (top != 0 && (max.days.get(list) != 0 || max.hours.get(list) != 0 || max.minutes.get(list) != 0) &&
            TSEPQK(in, pos) == 'Y') {
            s.TSTLVL = std::min(top, 9);
            ++e.counts.rejections[RULE_MAX_SEPARATION_MARK];
            e.grid.at(column, pos).POSMRK = '$';
            s.MSFLAG = 1;
        }
    }

    if (st.gate(RULE_SPECIAL_ARTIST)) {
        const Verdict v = TSPART(in, pos);
        if (v.failed()) {
            LNSPAR(e, pos, v.REJVAL);
            // The raised level belonged to this song alone, so it is put back to the drop level
            // before leaving. This exit does not go through reject: the status is Dropped, no rule
            // is named, the memo keeps its previous verdict, and the song is entered in the tried
            // list.
            if (s.MSFLAG == 1) s.TSTLVL = s.DRPLVL;
            TRYADD(e, pos, -1, RULE_SPECIAL_ARTIST);
            st.result.status = Status::Dropped;
            st.result.rule = NO_RULE;
            st.result.verdict = v;
            return st.result;
        }
        if (v.result == 'T') s.ARTMODE = -1;
    }

    // STAGE3 fills this list with carts that failed daypart rotation in this hour, so a repeat is
    // turned away before the costlier tests. When the gate closes, the list is ignored and STAGE3
    // judges the cart again with its relaxed depth.
    if (e.hour.dpx_count > 0 && st.gate(RULE_DAYPART_ROTATION))
        for (int i = 0; i < std::min(e.hour.dpx_count, 30); ++i)
            if (e.hour.DPXLST[static_cast<std::size_t>(i)] == song.cart) return st.reject(RULE_DAYPART_ROTATION, 1, {});

    // There is no gate here: an 'N' for the hour rejects at any test level, and the priority is
    // set only for the report. The marks must be worked out before STAGE3, because the rotation
    // tests count forbidden hours from this same memo.
    s.RULEPR = rule_priority(in, RULE_DAYPART);
    e.memo.hour_marks = MARKS(e.pass.day_type, song.HRMASK);
    if (e.memo.hour_marks[static_cast<std::size_t>(h - 1)] == 'N') return st.reject(RULE_DAYPART, 1, {});

    s.RULEPR = rule_priority(in, 31);
    const Verdict opener = TOPENR(in, pos);
    if (opener.failed()) return st.reject(31, -1, opener);
    // A positive REJVAL from a passed opener test is a length, which replaces the song's own.
    // Exact timing in STAGE3 then judges the song by that length.
    if (opener.REJVAL > 0) song.length = static_cast<Word>(opener.REJVAL);

    s.RULEPR = rule_priority(in, 30);
    const Verdict mood = TCLOMD(in, pos);
    if (mood.failed()) {
        // On a rejection, role_work is borrowed to hold the clock's request instead of the song's
        // role. The sound request below does the same.
        song.role_work = clock_mood_shown(e.grid.get(column, pos));
        return st.reject(30, -1, mood);
    }

    song.sound_work = song.sound;

    const GridPosition& here = e.grid.get(column, pos);
    const char r1 = here.SNDREQ[0] == '\0' ? ' ' : here.SNDREQ[0];
    const char r2 = here.SNDREQ[1] == '\0' ? ' ' : here.SNDREQ[1];
    if (static_cast<unsigned char>(r1) > ' ' && st.gate(32)) {
        bool passed = false;
        // 'N' followed by a letter demands that the song lacks that sound code. "II" demands an
        // artist in common with the song just before it in the hour, and position 1 meets it
        // without a test. In other cases the first letter must be among the song's codes; an 'N'
        // with a blank after it is looked up as a code too.
        if (r1 == 'N' && r2 != ' ') {
            passed = !has_code(song.sound_work, r2);
        } else if (r1 == 'I' && r2 == 'I') {
            passed = pos == 1;
            if (pos > 1) {
                const int before = e.pass.day_grid.at(pos - 1, h);
                // The a != 0 check keeps an absent second artist in one song from matching an
                // absent second artist in the other.
                for (int a : {CartIndex::of(e.carts.artist1, before), CartIndex::of(e.carts.artist2, before)})
                    if (a != 0 && (song.artist1 == a || song.artist2 == a)) passed = true;
            }
        } else {
            passed = has_code(song.sound_work, r1);
        }
        if (!passed) {
            song.role_work[0] = r1;
            song.role_work[1] = r2;
            return st.reject(32, -1, {});
        }
    }

    if (clock_artist != 0 && st.gate(33)) {
        // The mode is set before the artist is compared and replaces a -1 from the special artist
        // test, so a song that fits the clock's artist skips the artist separation rules later.
        s.ARTMODE = 1;
        if (song.artist1 != clock_artist && song.artist2 != clock_artist) return st.reject(33, -1, {});
    }

    bool targeted = false;
    for (Byte d : e.hour.TGTREQ) targeted = targeted || d != 0;
    if (targeted && st.gate(RULE_TARGET_MARKET))
        for (int g = 1; g <= 2; ++g)
            for (int a = 1; a <= 6; ++a) {
                // The requests lie in two runs of six, one run per group: group 2, audience 3 is
                // at index 8. A request of 0 asks for nothing, and a song digit of 0 is not held
                // against the song.
                const int wanted = e.hour.TGTREQ[static_cast<std::size_t>(6 * (g - 1) + a - 1)];
                const int digit = static_cast<int>(song.target[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(g - 1)]);
                if (wanted != 0 && digit > 0 && digit < wanted) return st.reject(RULE_TARGET_MARKET, -1, {});
            }
    return st.pass();
}

// ------------------------------------------------------------------------------------------- stage 2

StageResult STAGE2(Engine& e, int pos) {
    Stage st(e);
    const Judging& in = st.in;
    CurrentSong& song = e.song;
    PositionFlags& flags = e.memo.flags;
    const char runopt = e.pass.options.RUNOPT;
    const int c = song_category(in);

    if (song.mood != 0) {
        if (st.gate(3)) {
            if (flag_at(flags.MOODOK, song.mood) == 'N') {
                count(e.counts.mood_rejections, song.mood);
                Verdict v;
                v.REJVAL = 1;
                return st.reject(3, -1, v);
            }
        } else {
            // With the strict mood rule dropped, the relaxed one takes over with a priority one
            // above the stored figure: a stored 4 is reported as 5 and still tested at level 4,
            // but not at level 5. A stored 0 switches it off.
            const int stored = rule_priority(in, RULE_RELAXED_MOOD);
            e.search.RULEPR = stored + 1;
            if (stored > 0 && stored + 1 > e.search.TSTLVL) {
                MoodLimits wide = mood_limits(in.formats.MOODPR);
                // Each limit moves half of the way to its end of the range, rounded down: a high
                // of 11 becomes 13 and a low of 7 becomes 5. One extra step of rise and fall is
                // allowed as well.
                wide.high = std::min(wide.high + (15 - wide.high) / 2, 15);
                wide.low = std::max(wide.low - (wide.low - 3) / 2, 3);
                ++wide.fall;
                ++wide.rise;
                flags.MOODOK = TMOOD(in, pos, runopt, wide);
                // If even the widened limits admit no mood, the flags are opened to all five so
                // that the position can still be filled, and the log gets a line about it.
                if (flags.MOODOK.view().find_first_not_of('N') == std::string_view::npos) {
                    flags.MOODOK = Text<5>("YYYYY");
                    const int key = pos + c + e.hour.hour;
                    if (e.memo.memo_key != key) {
                        e.memo.memo_key = key;
                        LNPOSN(e, pos, 127, 128);
                    }
                }
                if (flag_at(flags.MOODOK, song.mood) == 'N') {
                    count(e.counts.mood_rejections, song.mood);
                    Verdict v;
                    v.REJVAL = 1;
                    return st.reject(RULE_RELAXED_MOOD, -1, v);
                }
            }
        }
    }

    if (st.gate(4))
        for (std::size_t i = 0; i < 5; ++i) {
            const char banned = flags.SNDNOT[i];
            // The scan ends at the first blank or NUL, so letters are found only while they stand
            // without a gap from the start of the list.
            if (banned == '\0' || banned == ' ') break;
            for (std::size_t k = 0; k < 4; ++k)
                if (song.sound[k] != ' ' && song.sound[k] == banned) {
                    count(e.counts.sound_rejections, banned - 'A' + 1);
                    Verdict v;
                    v.REJDET.value = static_cast<int>(k) + 1;
                    return st.reject(4, -1, v);
                }
        }

    if (song.type >= 1 && song.type <= 4 && st.gate(7)) {
        // The answer is kept per song type: the first candidate of a type pays for TTYPSQ, and
        // later ones of that type reuse 'F' or 'P' while the flags stand. A rejection from the
        // memo carries an empty verdict.
        char& memo = flags.TYPMEM[static_cast<std::size_t>(song.type - 1)];
        if (memo == 'F') return st.reject(7, -1, {});
        if (memo != 'P') {
            const Verdict v = TTYPSQ(in, pos, runopt);
            memo = v.failed() ? 'F' : 'P';
            if (v.failed()) return st.reject(7, -1, v);
        }
    }

    if (song.tempo != 0) {
        int rule = 0;
        if (st.gate(1)) rule = 1;
        else if (st.gate(2)) rule = 2;
        if (rule != 0) {
            const Text<9> tempo = TTEMPO(in, pos, runopt, rule == 2);
            // Only the first nine places are replaced. The places from 10 up hold the timbre flags
            // that rule 11 reads below and must survive this copy.
            for (std::size_t i = 0; i < 9; ++i) flags.TEMPOK[i] = tempo[i];
            if (flag_at(tempo, song.tempo) == 'N') {
                count(e.counts.tempo_rejections, song.tempo);
                return st.reject(rule, -1, {});
            }
        }
    }

    if (song.timbre != 0 && st.gate(11)) {
        // One timbre number packs two values of 1 to 5. Timbre 12 gives opening 3 and closing 2,
        // which are looked up at places 17 and 11 of TEMPOK.
        const int opening = (song.timbre - 1) / 5 + 1;
        const int closing = song.timbre - 5 * (opening - 1);
        if (flag_at(flags.TEMPOK, 14 + opening) == 'N' || flag_at(flags.TEMPOK, 9 + closing) == 'N')
            return st.reject(11, -1, {});
    }

    if (st.gate(6))
        for (int j = 1; j <= 2; ++j) {
            const std::size_t at = static_cast<std::size_t>(2 * (j - 1));
            // An empty pair is skipped, since otherwise a song with a blank role would match it
            // and be rejected. The pairs are filled by the role test of STAGE3.
            if (flags.ROLMEM[at] == ' ' && flags.ROLMEM[at + 1] == ' ') continue;
            if (flags.ROLMEM[at] == song.role[0] && flags.ROLMEM[at + 1] == song.role[1]) {
                Verdict v;
                v.REJDET.value = j;
                return st.reject(6, -1, v);
            }
        }
    return st.pass();
}

// ------------------------------------------------------------------------------------------- stage 3

StageResult STAGE3(Engine& e, int pos) {
    Stage st(e);
    const Judging& in = st.in;
    Search& s = e.search;
    CurrentSong& song = e.song;
    PositionFlags& flags = e.memo.flags;
    const char runopt = e.pass.options.RUNOPT;
    const int c = song_category(in);
    const int now = play_index(in, pos);

    // Daypart rotation: relaxed, never dropped, while its priority is above 0.
    const int depth = policy(in, 1), dp_priority = rule_priority(in, RULE_DAYPART_ROTATION);
    if (depth != 0 && dp_priority != 0) {
        const Relaxed r = relax(depth, dp_priority, s.TSTLVL);
        s.RULEPR = r.priority;
        if (r.value > 0 && TDPROT(in, r.value).failed()) {
            // Once 30 carts are listed, further ones are still rejected but no longer remembered,
            // so they come through to this test each time.
            if (e.hour.dpx_count < 30) e.hour.DPXLST[static_cast<std::size_t>(e.hour.dpx_count++)] = static_cast<Word>(song.cart);
            return st.reject(RULE_DAYPART_ROTATION, 1, {});
        }
    }

    // Hour rotation: relaxed likewise; a depth relaxed to nothing asks about the comparison day instead.
    const int hours = policy(in, 2), hr_priority = rule_priority(in, RULE_HOUR_ROTATION);
    if (hours != 0 && hr_priority != 0) {
        Relaxed r = relax(hours, hr_priority, s.TSTLVL);
        s.RULEPR = r.priority;
        // A depth of 100 is a signal to THRROT, not a real depth. With policy 2 and priority 3,
        // level 2 tests depth 2, level 3 depth 1 and level 4 the comparison day; at level 5 the
        // value is -1 and the rule is skipped.
        if (r.value == 0) r.value = 100;
        if (r.value > 0) {
            Verdict v = THRROT(in, r.value, pos);
            if (v.failed()) return st.reject(RULE_HOUR_ROTATION, 1, v);
        }
    }

    if (auto rejected = artist_rules(st, pos)) return *rejected;

    const int group = song.group;
    // A strict window of zero switches off both group rules, even if a relaxed window is set.
    if (group != 0 && in.formats.GRPWIN.get(group).strict != 0) {
        const GROUP_WINDOW windows = in.formats.GRPWIN[group];
        int rule = 0;
        if (st.gate(25)) rule = 25;
        else if (windows.relaxed != 0 && st.gate(26)) rule = 26;
        if (rule != 0) {
            Verdict v = TGROUP(in, pos, rule == 25 ? windows.strict : windows.relaxed);
            // The window in minutes goes into REJVAL, so the rejection reports the limit that was
            // applied and not what TGROUP left there.
            v.REJVAL = rule == 25 ? windows.strict : windows.relaxed;
            if (v.failed()) return st.reject(rule, -1, v);
        }
    }

    if (policy(in, 4) != 0 && st.gate(18)) {
        const Verdict v = TTITLE(in, pos);
        if (v.failed()) return st.reject(18, -1, v);
    }

    if (policy(in, 7) != 0 && st.gate(19)) {
        const Verdict v = TALBUM(in, pos, policy(in, 7) * 5);
        if (v.failed()) return st.reject(19, -1, v);
    }

    {
        const Verdict v = TYSTWK(in, pos, now);
        if (v.failed()) {
            // TYSTWK covers rules 20, 21 and 22 in one call, so the priority can be looked up only
            // after the verdict has named the rule that failed.
            s.RULEPR = rule_priority(in, v.rule);
            return st.reject(v.rule, -1, v);
        }
    }

    if (policy(in, 11) != 0 && st.gate(17)) {
        const Verdict v = TLASTP(in, now, policy(in, 11));
        if (v.failed()) return st.reject(17, -1, v);
    }

    if (!song.sound_work.blank()) {
        int rule = 0;
        if (st.gate(4)) rule = 4;
        else if (st.gate(5)) rule = 5;
        if (rule != 0) {
            // Both sound tests use one table: the strict limits while rule 4 holds, the relaxed
            // ones under rule 5. REJDET.value is the 1-based place of the failing code among the
            // song's four, hence the - 1 when its letter is fetched.
            const Table1<Word, SOUND_CODES>& limits = rule == 4 ? in.formats.SNDLIM : in.formats.SNDLMR;
            Verdict v = TSOUND(in, pos, limits);
            if (v.failed()) {
                const char letter = song.sound_work[static_cast<std::size_t>(v.REJDET.value - 1)];
                flags.SNDNOT[static_cast<std::size_t>(v.REJDET.value - 1)] = letter;
                count(e.counts.sound_rejections, letter - 'A' + 1);
                return st.reject(rule, -1, v);
            }
            v = TSNDRX(in, pos, runopt, limits);
            if (v.failed()) {
                const char letter = song.sound_work[static_cast<std::size_t>(v.REJDET.value - 1)];
                count(e.counts.sound_rejections, letter - 'A' + 1);
                const std::size_t free = flags.SNDNOT.view().find(' ');
                if (free != std::string_view::npos) flags.SNDNOT[free] = letter;
                return st.reject(rule, -1, v);
            }
        }
    }

    if (st.gate(RULE_CONDITIONAL_DAYPART)) {
        const Verdict v = TCONDP(in);
        if (v.failed()) return st.reject(RULE_CONDITIONAL_DAYPART, 1, v);
    }

    const int list = c != 0 && song.level >= 1 && song.level <= LEVELS ? list_index(c, song.level) : 0;
    const SEPARATION& min = in.formats.MINSEP;
    if (min.days.get(list) + min.hours.get(list) + min.minutes.get(list) != 0 && st.gate(16)) {
        const Verdict v = TMINSP(in, pos, now);
        if (v.failed()) return st.reject(16, -1, v);
    }

    if (!song.role.blank() && st.gate(6)) {
        const Verdict v = TROLE(in, pos, runopt);
        if (v.failed()) {
            // The value says which of the two remembered pairs to fill: 1 writes characters 0 and
            // 1, 2 writes characters 2 and 3. Below 1 the failure is not kept, so STAGE2 cannot
            // repeat it for the next song with that role.
            if (v.REJDET.value >= 1) {
                const std::size_t at = static_cast<std::size_t>(2 * (v.REJDET.value - 1));
                flags.ROLMEM[at] = song.role[0];
                flags.ROLMEM[at + 1] = song.role[1];
            }
            return st.reject(6, -1, v);
        }
    }

    // Exact timing: relaxed, never dropped. A position that fell back judges by its own category's priority.
    int timing = rule_priority(in, RULE_EXACT_TIMING);
    if (s.fallback != Fallback::None) {
        // After a fallback the song comes from another category than the clock asked for, so the
        // priority is read for the category written at the position. If that name is unknown,
        // timing stays 0 and the rule is skipped.
        const int requested = CATNUM(e.pass.lists, e.grid.get(e.hour.hour + 2, pos).category);
        timing = requested != 0 ? in.formats.RULPRI[RULE_EXACT_TIMING][requested] : 0;
    }
    if (timing != 0) {
        int steps = 0;
        s.RULEPR = timing;
        if (s.TSTLVL >= timing) {
            // The number of steps widens the window in TTIMNG. With priority 5, level 4 gives no
            // steps, level 5 gives one and level 6 gives two, the last reported with priority 7.
            steps = s.TSTLVL - timing + 1;
            s.RULEPR = s.TSTLVL + 1;
        }
        const TimingVerdict t = TTIMNG(in, steps);
        // The bounds are kept whether or not the song fits.
        e.memo.last_bounds = {static_cast<Word>(t.bounds[0]), static_cast<Word>(t.bounds[1])};
        if (t.verdict.failed()) return st.reject(RULE_EXACT_TIMING, -1, t.verdict);
    }

    if (st.gate(10)) {
        const Verdict v = TAPPEL(in, pos, runopt);
        if (v.failed()) return st.reject(10, -1, v);
    }

    if (song.key_in != 0 || song.key_out != 0) {
        int rule = 0;
        if (st.gate(8)) rule = 8;
        else if (st.gate(9)) rule = 9;
        if (rule != 0) {
            const Verdict v = THARMO(in, pos, runopt, rule == 8 ? 'Y' : 'N');
            if (v.failed()) {
                song.role_work[0] = v.REJDET.value == 1 ? 'I' : 'O';
                return st.reject(rule, -1, v);
            }
        }
    }
    return st.pass();
}

} // namespace kad
