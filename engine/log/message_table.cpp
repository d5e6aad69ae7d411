// The message table of the log: its built-in English texts, their value columns, and SCHD.TRN.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/log/log_lines.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {
namespace {

/// SCHD.TRN is read on a unit of its own, open only while it is read.
constexpr int TRN_UNIT = 94;

/// Texts 1..173; texts 174..180 are spare and hold NULs.
constexpr int BUILT_IN_TEXTS = 173;

// clang-format off
constexpr std::array<std::string_view, BUILT_IN_TEXTS> built_in = {
    // Rule and position lines.
    "FAILED XX", "TEMPO XX", "RELAXED TEMPO XX", "RELAXED MOOD XX", "MOOD INTENSITY X",
    "SOUND CODE X XXXX", "RELAXED SOUND CODE X XXXX", "TOO MANY SAME ROLE XX", "TYPE SEQUENCING X",
    "PERFECT HARMONY; SONG BEGI", "NS/AFTER  XXX/XXX", "PERFECT HARMONY; SONG ENDS", "/BEFORE  XXX/XXX",
    "REASONABLE HARMONY; SONG B", "EGINS/AFTER  XXX/XXX", "REASONABLE HARMONY; SONG E",
    "NDS/BEGINS   XXX/XXX", "INADEQUATE APPEAL FOR XXX", "TIMBRE XX", "AT POSITION XX",
    "DAYPARTED OUT OF THIS HOUR", "CONDITIONAL DAYPART", "DAYPART ROTATION X XXXX", "HOUR ROTATION X XXXX",
    "SAME QUARTER HOUR Y\"DAY", "SAME HOUR YESTERDAY", "MINIMUM SEPARATION; XX DAY", "S XX HOURS AWAY",
    "MINIMUM SEPARATION; XX HOU", "RS AND XX MINUTES", "MINIMUM SEPARATION; LESS T", "HAN 1 HOUR AWAY",
    "CART LAST PLAYED WITHIN", "XXX POSITIONS", "TITLE SEPARATION", "ALBUM SEPARATION XX:XX",
    "CART YESTERDAY WITHIN", "TITLE YESTERDAY WITHIN", "ARTIST YESTERDAY WITHIN", "XXX POSITIONS",
    "SAME ARTIST XXXXXXXXXXXXXX", "RELAXED ARTIST XXXXXXXXXXX", "ARTIST GROUP X", "RELAXED ARTIST GROUP X",
    "SPECIAL ARTIST X", "YESTERDAY X", "EXACT TIMING  XXXX  RANGE", "FAILED NO REPEAT",
    "KICKED TO BACK OF CATEGORY", "CLOCK MOOD, SONG IS X ;", " THE CLOCK REQUESTS X", "OPENER",
    "CLOCK SOUND CODE X", "CLOCK ARTIST", "TARGET MARKET", "POSITION X", "PRIORITIES 1 - X", "PRIORITY 1 X",
    "HOUR XXX", "POS. XX", "MAXIMUM SEPARATION: X", "NOT TESTED    .", "DROPPED       .", "FEM MEN",
    // The category summary.
    "SUMMARY FOR X", "CATEGORY X", "SPECIAL SCHEDULING", "SCHEDULE FOR X", "NUMBER SCHEDULED XXX",
    "HIGHEST  SONG", "RULE", "PRI FAILURE REJECT", "TEMPO", "RELAXED TEMPO", "MOOD FLOW", "ROLE", "SOUND CODE",
    "RELAXED SOUND CODE", "PERFECT HARMONY", "REASONABLE HARMONY", "TYPE SEQUENCE", "AUDIENCE APPEAL",
    "TIMBRE", "CONDITIONAL DAYPART", "DAYPART ROTATION", "HOUR ROTATION", "MINIMUM SEPARATION",
    "CART LAST PLAY", "TITLE SEPARATION", "ALBUM SEPARATION", "YESTERDAY CART", "YESTERDAY TITLE",
    "YESTERDAY ARTIST", "PREFERRED ARTIST", "RELAXED ARTIST", "PREFERRED GROUP", "RELAXED GROUP",
    "SPECIAL ARTIST", "EXACT TIMING", "TARGET MARKET", "CLOCK MOOD", "OPENER", "CLOCK SOUND CODE",
    "CLOCK ARTIST", "CLOCK CHART", "DAYPARTING X", "NUMBER OF SONGS", "PRIORITY", "NUMBER",
    "MAXIMUM SEPARATION", "RELAXED", "SCHEDULED X", "SCHEDULED NOT DROPPING PRI", "ORITIES", "SONGS",
    "DROPPING PRIORITY", "LEVEL ONE", "LEVEL TWO", "LEVEL THREE", "TOTAL", "UNSCHEDULED POSITIONS",
    "TOTAL REJECTIONS",
    // The other lines and reports.
    "PROGRAM INTERRUPTED AT YOU", "R REQUEST", " NOT SCHEDULED FOR LACK OF", " TIME IN THE CLOCK",
    "; NO MOOD SETTING POSSIBLE", ", NOT TESTING FOR MOOD", "AT MAXIMUM FOR X", "NO MUSIC SCHEDULED, X",
    "ALL PRIORITIES DROPPED.", "TESTING AT PRIORITY X", "TWOFER PASS AT X", "START SCHEDULING AT X",
    "CLOCK X", "POLICY X", "THEME X", "TWO-FER X", "TIMING X", "PHASE X", "PASS X",
    "SCHEDULING START TIME AT X", "SCHEDULING END TIME WAS X", "TOTAL IS XX:XX:XX", "SCHEDULING CATEGORY X",
    "MOOD REJECTIONS FOR PASS", "INTENSITY   COUNT", "TEMPO REJECTIONS FOR PASS", "TEMPO    COUNT",
    "SOUND CODE REJECTIONS", "SOUND   COUNT", "NONE", "SPECIAL SCHEDULING\t", "NOT AVAILABLE UNTIL PRIORI",
    "TY DROP X", "SONGS NOT ALLOWED FROM CAT", "EGORY X", "CATEGORY ADJACENCY FAILURE", "FAILED PATTERN X",
    "SONG TYPE X", "CATEGORY SEPARATION FAILS", "SONG NOT ALLOWED SAME HOUR", "TYPE NOT MATCHING PATTERN",
    "PATTERN     COUNT", "NO ARTIST FOR TWOFER", "NO PLACE FOR MORE CATEGORY", " X SONGS IN THIS HOUR",
    " QUOTA XX", "UNFILLED AT X", "RECYCLING CATEGORY X", "THEME SCHEDULING", "TWO-FER SCHEDULING",
    "SCHEDULING BY TIME",
};
// clang-format on

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/// The value column of a built-in text: its first X that does not follow a letter, or 0. Four texts
/// take their value elsewhere: after "POS", at the full stop, and one column past the X.
int value_column(int n, std::string_view text) {
    // For these texts the search below would give another column, so theirs are fixed by number.
    // Adding or removing a text earlier in the table shifts the numbers, and these cases must move
    // with it. In 60 the search would give 6, the first X; in 62 and 63 there is no X at all; in
    // 143 the X stands at 25 and the value goes to 26, the last column.
    switch (n) {
    case 60: return 4;
    case 62:
    case 63: return 15;
    case 143: return 26;
    default: break;
    }
    // The letter test passes over an X inside a word: in text 47, "EXACT TIMING  XXXX  RANGE", the
    // X after the E is skipped and the result is 15. Text 99, "EXACT TIMING", has no other X and
    // gets 0. Columns count from 1, which leaves 0 free for "no value".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == 'X' && (i == 0 || !is_letter(text[i - 1]))) return static_cast<int>(i) + 1;
    return 0;
}

Table1<LogText, LOG_TEXTS> built_in_table() {
    Table1<LogText, LOG_TEXTS> table;
    for (int n = 1; n <= LOG_TEXTS; ++n) {
        LogText& t = table[n];
        // The spare entries have to be left before the subscript below, because built_in ends at
        // BUILT_IN_TEXTS while the table runs on to LOG_TEXTS.
        if (n > BUILT_IN_TEXTS) {
            t.MSGTXT.bytes.fill('\0');
            t.MSGLEN = 0;
            continue;
        }
        const std::string_view text = built_in[static_cast<std::size_t>(n - 1)];
        t.MSGTXT = Text<26>(text);
        t.MSGLEN = static_cast<Word>(value_column(n, text));
    }
    return table;
}

/// Entry k from a line of SCHD.TRN: the value column right-aligned in columns 1-2, the text from column 4.
LogText trn_entry(std::string_view line) {
    // Takes the fields by position and passes over column 3 whatever it holds: " 8 FAILED XX"
    // gives column 8 and the text "FAILED XX". A line of three characters or fewer gives an empty
    // text, and a column above 26 is brought down to 26 so that it stays within the text.
    LogText t;
    const std::string_view column = line.substr(0, std::min<std::size_t>(2, line.size()));
    t.MSGLEN = static_cast<Word>(std::clamp(txt_to_int(column), 0, 26));
    t.MSGTXT = Text<26>(line.size() > 3 ? line.substr(3) : std::string_view());
    return t;
}

} // namespace

// Filled during static initialization from the constexpr texts. An initializer in another source
// file must not count on it being filled yet.
Table1<LogText, LOG_TEXTS> LOGMSG = built_in_table();

void reset_log_texts() { LOGMSG = built_in_table(); }

// The result is a view of the table entry, not a copy, so it should not be kept across LDTRN or
// reset_log_texts. It still contains the X placeholders: callers either cut it before the value
// column, as LNMSG does, or write the value over them afterwards.
std::string_view log_text(int n, int count) {
    if (!LOGMSG.contains(n)) return {};
    return LOGMSG[n].MSGTXT.view().substr(0, static_cast<std::size_t>(std::clamp(count, 0, 26)));
}

// Clamped here as well as on loading, since LOGMSG is open to writes from outside. With 0, LNMSG
// copies nothing and put_text returns the column just before the text.
int log_column(int n) { return LOGMSG.contains(n) ? std::clamp<int>(LOGMSG[n].MSGLEN, 0, 26) : 0; }

int built_in_log_texts() { return BUILT_IN_TEXTS; }

// The inverse of trn_entry: two columns of number, a blank, then the text without its trailing
// blanks. N must lie in 1..LOG_TEXTS, because the text is subscripted without the range test that
// log_column makes.
std::string trn_line(int n) {
    std::string line(2, ' ');
    const Text<2> column = txt_from_int<2>(log_column(n));
    line[0] = column[0];
    line[1] = column[1];
    line += ' ';
    line += LOGMSG[n].MSGTXT.trimmed();
    return line;
}

std::string PRGPTH(std::string_view name) {
    std::string dir = fms_prog_dir();
    // One trailing slash is dropped before the lookup; the size test keeps a directory that is
    // just "/" from becoming empty.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return resolve_name(name, dir);
}

void OPTRN() {
    // The texts live beside the programs, whatever the station's directory.
    const std::string path = PRGPTH("SCHD.TRN");
    // The file must already exist, and on success the unit stays open: the caller reads it and
    // closes it, as LDTRN does.
    if (!file_open_text(TRN_UNIT, path, TextMode::Read, OpenHow::Existing))
        fatal("cannot open the log texts " + path + " for the station's language: " +
              file_error_text(last_file_error()));
}

void LDTRN() {
    OPTRN();
    std::string line;
    // Line k replaces text k whole, column included, so a blank line is not skipped but empties
    // its text. The count is tested before the read, so lines after the 180th are left unread. A
    // shorter file leaves the remaining texts as they were, since the table is not reset first.
    for (int k = 1; k <= LOG_TEXTS && file_read_line(TRN_UNIT, line); ++k) LOGMSG[k] = trn_entry(line);
    file_close(TRN_UNIT);
}

} // namespace kad
