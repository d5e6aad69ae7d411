// The 80-column log line, the two outputs of the log and the gates that decide whether a line is built.

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "engine/log/log_lines.h"
#include "platform/files.h"
#include "screen/printing.h"

namespace kad {

std::string number_text(long value, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto n = static_cast<std::size_t>(end - digits.data());
    if (n > w) {
        // A count cut to its first digits would read as a smaller count: it shows as the widest one.
        std::string widest(w, '9');
        if (value < 0 && w > 0) widest[0] = '-';
        return widest;
    }
    std::string text(w, ' ');
    std::copy(digits.data(), end, text.begin() + static_cast<std::ptrdiff_t>(w - n));
    return text;
}

template <std::size_t N>
int put_text(ColumnLine<N>& line, int col, int n, int count) {
    line.at(col, log_text(n, count));
    return col + log_column(n) - 1;
}
template int put_text(LogLine&, int, int, int);
template int put_text(WideLogLine&, int, int, int);

bool ordinary_gate(const LogSwitches& log) { return log.A == 'Y' || log.B == 'Y'; }

bool position_gate(const Engine& e) {
    const LogSwitches& log = e.log;
    // Switch A 'B' with switch B 'N' would let a line through that OUTLIN then writes nowhere: such a
    // line is not built at all.
    if (log.A != 'Y' && log.B == 'N') return false;
    const QPOL& policy = log.policy;
    if (policy.traced_cart > 0 && policy.traced_cart != e.song.cart) return false;
    if (policy.min_priority != 0 && e.search.RULEPR < policy.min_priority) return false;
    const int c = e.song.category, l = e.song.level;
    if (c >= 1 && c <= CATEGORIES && l >= 1 && l <= LEVELS && policy.log_flags[log_flag_index(c, l)] == 'N')
        return false;
    return true;
}

template <std::size_t N>
void OUTLIN(const LogSwitches& log, const ColumnLine<N>& line) {
    const std::string_view written = line.text.trimmed();
    if (log.B != 'N') prt_line(written);
    if (log.A == 'Y') console_line(written);
}
template void OUTLIN(const LogSwitches&, const LogLine&);
template void OUTLIN(const LogSwitches&, const WideLogLine&);

void LNBLNK(const LogSwitches& log) {
    if (log.B == 'Y') prt_line(" ");
    if (log.A == 'Y') console_line(" ");
}

template <std::size_t N>
void LNMSG(int n, int& p, ColumnLine<N>& line) {
    const int count = std::max(0, log_column(n) - 1);
    line.at(p, log_text(n, count));
    p += count;
}
template void LNMSG(int, int&, LogLine&);
template void LNMSG(int, int&, WideLogLine&);

} // namespace kad
