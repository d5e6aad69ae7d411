// The hours of the log and of the rejection lines as the station shows them.

#include "data/records.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"

namespace kad {

Text<6> HRTIMT(const Engine&, int minutes) {
    // Minute 0 of the grid is the previous day's hour 23; a grid time shows as the hour of its own day.
    int k = minutes / 60 - 1;
    const int n = minutes % 60;
    if (k <= 0) k += 24;
    else if (k > 24) k -= 24;
    Text<6> text;
    if (SETUP.HRSTYL == 1) {
        int g = k - 1;
        char letter = 'A';
        if (k - 1 > 11) {
            g = k - 13;
            letter = 'P';
        }
        if (g == 0) {
            g = 12;
            letter = letter == 'P' ? 'N' : 'M';
        }
        text.assign(number_text(g, 2));
        text[5] = letter;
    } else {
        text.assign(number_text(k - 1, 2));
    }
    text[2] = ':';
    const std::string mm = number_text(n, 2);
    text[3] = mm[0] == ' ' ? '0' : mm[0];
    text[4] = mm[1];
    return text;
}

void HR12L(HourSetup& hour) {
    int h = hour.hour - 1;
    char letter = 'A';
    if (h >= 12) letter = 'P';
    if (h > 12) h -= 12;
    if (h == 12) letter = 'N';
    if (h == 0) {
        h = 12;
        letter = 'M';
    }
    hour.hour12 = h;
    hour.hour_letter = letter;
}

} // namespace kad
