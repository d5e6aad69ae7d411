// Writes SCHD.TRN with the log's built-in texts, one line per text, for a station to translate.
//
//   schd_trn FILE

#include <iostream>

#include "engine/log/log_lines.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    using namespace kad;
    if (argc != 2) {
        std::cerr << "usage: schd_trn FILE\n";
        return 2;
    }
    constexpr int unit = 1;
    if (!file_open_text(unit, argv[1], TextMode::Write, OpenHow::Replace)) {
        std::cerr << "schd_trn: cannot write " << argv[1] << ": " << file_error_text(last_file_error()) << "\n";
        return 1;
    }
    reset_log_texts();
    for (int n = 1; n <= built_in_log_texts(); ++n) file_write_line(unit, trn_line(n));
    file_close(unit);
    return 0;
}
