#pragma once
// Replacing a file so that a crash, a full disk or a pulled diskette never leaves it half written: the new
// content goes into a scratch file beside it, is synced, and only then takes the old file's name.

#include <span>
#include <string>

#include "platform/bytes.h"

namespace kad {

/// Writes `bytes` into the scratch file `scratch`, made new for this program (create_fresh), syncs it and
/// closes it; 0 or the errno. A failed write removes the scratch file.
int write_synced(const std::string& scratch, std::span<const Byte> bytes);

/// Renames the synced scratch file over `target` and syncs the directory; 0 or the errno.
int replace_with(const std::string& scratch, const std::string& target);

/// Makes a write past the file-size limit fail with EFBIG, as a full disk fails one with ENOSPC, instead of
/// ending the program by SIGXFSZ, so that the writer can remove its scratch file and say why.
void file_limit_fails_writes();

}  // namespace kad
