// The stand-in for VOSKAT: rebuilds the album index 11ALBUM.DAT from the songs, then goes back to the menu.
// A station in album mode cannot start without the index, so the data layer starts this program when the
// index is missing.

#include <string>

#include "data/album_index.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "platform/files.h"
#include "platform/run_main.h"
#include "platform/terminal.h"
#include "screen/fms.h"
#include "screen/runner.h"
#include "screen/station_refusal.h"

namespace kad {
namespace {

/// Builds the index afresh; the count of songs entered, or -1 when the index filled up.
int rebuild_album_index() {
    int entered = 0;
    // Cut off half-way, the index would lack songs without a word.
    station_write([&] {
        file_close(ALBUM_UNIT);
        file_delete(resolve_name("11ALBUM.DAT"));
        AlbumRecord header;
        OPALB('N', header);
        for (Cart cart = 1; cart <= SETUP.MAXCRT; ++cart) {
            SONG song;
            IOTUNE('R', cart, song);
            if (!is_song(cart, song) || song.ALBCOD.str() == "    ") continue;
            Cart found = 0;
            if (!ALBIDX('A', found, song.ALBCOD, song.ALBSUB, static_cast<Word>(cart))) {
                entered = -1;
                return;
            }
            ++entered;
        }
        file_close(ALBUM_UNIT);
    });
    return entered;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        auto rebuild = [] {
            kad::SCRINI();
            kad::OPTUNE();
            kad::msg_show("Rebuilding the album index from the songs.");
            int entered = kad::rebuild_album_index();
            if (entered < 0) kad::msg_wait_esc("The album index is full: not every song could be entered");
            else kad::msg_wait_esc("The album index is rebuilt: " + std::to_string(entered) + " songs");
        };
        // On a terminal a station that cannot be had, or that fails the rebuild, is said on the message line
        // and the operator is back in the menu; without one the program ends on it, as on any failure.
        if (kad::terminal_present()) kad::station_step(rebuild);
        else rebuild();
        kad::run_program(kad::Command("RUN MAIN "));
        return 0;
    });
}
