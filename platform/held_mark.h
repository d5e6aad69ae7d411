#pragma once
// A mark: a small file in the current directory that says a process is in the middle of some work. The
// process holds the file locked for as long as it marks, so a mark whose holder still runs is told apart
// from one that a process left behind when it was killed: the lock goes with the process, the file stays.

#include <optional>
#include <string>
#include <string_view>

namespace kad {

/// How an attempt to take a mark went.
enum class MarkTaken {
    Taken,  ///< this process holds the mark and its text
    Held,   ///< another running process holds it
    Left,   ///< a process that has ended left it behind; its text is given
    NoRoom, ///< the disk has no room for it (nor does it hold one): the work goes on unmarked
};

/// The outcome of mark_take: what happened, and the text of a mark left behind.
struct MarkResult {
    MarkTaken how = MarkTaken::Taken;
    std::string left;
};

/// Takes the mark `name` for this process and writes `text` into it, synced. A mark left behind by an ended
/// process is taken over only when `take_left`; its text comes back either way, and one taken over that
/// cannot be rewritten for lack of room is held as it stands. A process holds one mark. Anything but a plain
/// file under the name (a link, a FIFO, a directory) is never written through: it reads as left behind by
/// a program it cannot name; one who takes a left mark over removes a link or FIFO there and marks afresh.
MarkResult mark_take(std::string_view name, std::string_view text, bool take_left);
/// What stands under the name that a taker of a left mark cannot remove (a directory, a device, a socket),
/// in words (entry_kind); nothing when the mark can be taken.
std::optional<std::string> mark_in_the_way(std::string_view name);
/// Replaces the text of the mark this process holds, synced; 0 or the errno, the text then as it was when
/// nothing could be written.
int mark_rewrite(std::string_view text);
/// Empties and removes the mark this process holds, and lets it go; nothing when it holds none.
void mark_clear();
/// Lets the mark this process holds go as it stands, so that it reads as left behind.
void mark_leave();
/// Counts one write about to be made while this process holds a mark; 0, or the errno that the write must
/// fail with. For the tests that cut a program off inside its writes: with KADENTRA_KILL_AT_WRITE=PROGRAM:n
/// in the environment the process kills itself (SIGKILL) at its n-th, and with
/// KADENTRA_FAIL_AT_WRITE=PROGRAM:n:ERROR (ENOSPC, EIO or EFBIG) its n-th and every later write fails, as
/// on a disk that has filled up or gone bad.
int mark_step();
/// Notes that a write under the mark this process holds has changed a file (a record, a delete, a rename).
void mark_changed();
/// True when a file has been changed under the mark this process holds since it was taken.
bool mark_changes();

/// The text of a mark that no running process holds; nothing when there is no mark, when it is empty (its
/// process ended before it wrote anything) or when its holder still runs. A name that holds no plain file
/// gives a blank line, a mark left by a program it cannot name.
std::optional<std::string> mark_left(std::string_view name);

} // namespace kad
