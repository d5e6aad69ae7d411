/*
 * Opens the station's files on their fixed units and reads their records, turning a failure into
 * an error that names the file. One table ties each unit to its name and record length, and the
 * openers of station files look their unit up there. A required file that fails to open throws,
 * whereas the run work file in mode 'O' only sets a flag. Reads need the unit opened first.
 */
#include "data/station_files.h"

#include "data/station_names.h"
#include "data/write_mark.h"

namespace kad {
namespace {

struct StationFile {
    int unit;
    const char* name;
    int record_length;
};

constexpr StationFile FILES[] = {
    {LP_UNIT, LP_FILE, LP_RECORD},             {TA_UNIT, TA_FILE, TA_RECORD},
    {KATLOG_UNIT, KATLOG_FILE, KATLOG_RECORD}, {TUNE_UNIT, TUNE_FILE, TUNE_RECORD},
    {CLOCKS_UNIT, CLOCKS_FILE, CLOCKS_RECORD}, {ALBUM_UNIT, ALBUM_FILE, ALBUM_RECORD},
    {QTEST_UNIT, QTEST_FILE, QTEST_RECORD},
};

// The first row with the unit wins, so a unit must stand in the table once. An unlisted unit is
// fatal.
const StationFile& station_file(int unit) {
    for (const auto& f : FILES)
        if (f.unit == unit) return f;
    fatal("no station file on unit " + std::to_string(unit));
}

bool open_on_unit(int unit, OpenHow how, Sharing sharing) {
    const StationFile& f = station_file(unit);
    return file_open(f.unit, f.name, f.record_length, how, sharing);
}

/// The required files: the station cannot be worked on without them. One that another program holds is
/// refused, so that a screen can say so and go back where the operator came from.
void open_required(int unit, Sharing sharing = Sharing::DenyNone) {
    if (open_on_unit(unit, OpenHow::Existing, sharing)) return;
    int err = last_file_error();
    std::string message = std::string("cannot open ") + station_file(unit).name + ": " + file_error_text(err);
    // A file held by another program throws StationRefused, which a screen can catch; other causes
    // are fatal.
    if (file_error_held(err)) throw StationRefused(message);
    fatal(message);
}

}  // namespace

void OPLP() {
    // Comes before the open, so an interrupted station is refused without 11LP.DAT being touched.
    refuse_interrupted();
    open_required(LP_UNIT);
}
void open_lp_to_restore() { open_required(LP_UNIT); }
void OPTA() { open_required(TA_UNIT); }
void OPKAT() { open_required(KATLOG_UNIT); }
void OPTUNE() { open_required(TUNE_UNIT); }
void OPTUNX() { open_required(TUNE_UNIT, Sharing::Exclusive); }
void OPCLOC() { open_required(CLOCKS_UNIT); }

void OPQTST(char mode, Word& failed) {
    failed = 0;
    if (mode == 'O') {
        if (!open_on_unit(QTEST_UNIT, OpenHow::Existing, Sharing::DenyNone)) failed = 1;
    } else if (mode == 'N') {
        if (!open_on_unit(QTEST_UNIT, OpenHow::CreateIfMissing, Sharing::DenyNone))
            fatal(std::string("cannot create ") + QTEST_FILE + ": " + file_error_text(last_file_error()));
    }
}

// With any letter but 'O' an old file is deleted first, and a failed delete ends the program
// before the open for writing.
void OPTEMP(int unit, char mode) {
    constexpr const char* name = "TEMP01.DAT";
    if (file_exists(name)) {
        if (mode == 'O' && file_open_text(unit, name, TextMode::Read)) return;
        if (mode != 'O' && file_delete(name) != 0)
            fatal(std::string("cannot delete ") + name + ": " + file_error_text(last_file_error()));
    }
    if (!file_open_text(unit, name, TextMode::Write, OpenHow::Replace))
        fatal(std::string("cannot create ") + name + ": " + file_error_text(last_file_error()));
}

// Unlike station_file, this accepts any unit, falling back to its number, so an error message can
// always be built.
std::string unit_name(int unit) {
    std::string path = file_path(unit);
    if (!path.empty()) return path;
    for (const auto& f : FILES)
        if (f.unit == unit) return f.name;
    return "file unit " + std::to_string(unit);
}

void station_damaged(int unit, const std::string& how) { throw StationDamaged(unit_name(unit), how); }

// A closed unit is reported as such, not as damage. A record may be shorter than `out` if it
// reaches `need`: with a need of 100, 110 bytes pass and 99 throw StationDamaged.
void read_record(int unit, long rec, std::span<Byte> out, std::size_t need, std::string_view what) {
    if (!file_is_open(unit)) fatal("read from " + unit_name(unit) + ", which is not open");
    if (file_read(unit, rec, out) < need)
        station_damaged(unit, "record " + std::to_string(rec) + " (" + std::string(what) + ") is missing or short");
}

}  // namespace kad
