#pragma once
// The names of the station's own files: what a backup carries, what a restore may put back, and what no
// copy of a print file may replace.

#include <string_view>

namespace kad {

/// True for the name, in any case, of one of the station's files: the data files, the run work file, the
/// printer fonts, the reconciliation table, the run options, or a category's recycle file (11RECYCA.DAT).
bool station_file_name(std::string_view name);

/// True for a station file's name as a backup writes it into an archive: in upper case. A restore puts
/// back nothing else.
bool archived_station_file(std::string_view name);

}  // namespace kad
