#pragma once
// The print-file manager: the reports that were left on disk as print files, newest first, with the date,
// time and title that each name carries; the operator views, copies, prints or deletes them.

#include <string>
#include <vector>

#include "platform/text_field.h"

namespace kad {

/// Most print files the manager lists.
constexpr int MOST_PRINT_FILES = 200;

/// The manager's list: the first eight characters of each file name, and a mark beside each (blank, 'P'
/// print, 'D' delete).
struct PrintFileList {
    std::vector<Text<8>> names;
    std::vector<char> marks;
    int count() const { return static_cast<int>(names.size()); }
};

/// The print-file manager; its window stays open when it returns, for the menu to close.
void PRTMGR();
/// Fills the list from the print files of the current directory: of more than 200, the 200 most recently
/// written; sorted newest first by name. The result is the count.
int pmg_find_files(PrintFileList& list);
/// The sort order of the list: true when a stands before b (descending over the eight characters).
bool pmg_cmp_names(const Text<8>& a, const Text<8>& b);
/// The 73-character row of an entry: mark, date, time and report title, or the name and INVALI for a
/// file that no report of the suite wrote. invalid is the text INVALI, titles by report number come from
/// title_of.
std::string print_row(const Text<8>& name, char mark, const std::string& invalid,
                      const std::string& (*title_of)(int report));
/// Draws the row of entry (1-based) in the field LINE of a page row of the manager's window; blank past
/// the end of the list.
void PRNROW(const PrintFileList& list, int page_row, int entry);
/// Carries out the marks: at most eight files to the printer, the 'D' files deleted. A file that could
/// not be deleted stays listed, one that could not be printed keeps its mark.
void DOMARK(PrintFileList& list);
/// Sends a print file to the printer through the command processor; 0 when it is printed or spooled.
int SPLPRN(const Text<8>& name);
/// Deletes the print file; 0 when it is gone.
int DELPRN(const Text<8>& name);
/// The file name of an entry: ".PRN" at its first '.' or character at or below blank, or after eight.
std::string PRNEXT(const Text<8>& name);
/// '0'-'9' give 1-10, 'A'-'Z' 11-36, anything else 0: a base-36 digit's value plus one.
int B36VAL(char c);
/// Minutes from midnight as six characters: "hh:mm" and, in the 12-hour style, 'A', 'P', 'M' (midnight)
/// or 'N' (noon); hours right-justified with a blank.
Text<6> MINTXT(int minutes);

}  // namespace kad
