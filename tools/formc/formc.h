#pragma once
// The form compiler: form and help sources in, one form library (and, if asked, loose images) out.
//
//     formc -o bin/forms.lib [--loose DIR] SOURCE...
//
// Nothing is written unless every source compiles; each mistake is reported as "file:line: message".

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/formc/fed_image.h"
#include "tools/formc/form_source.h"

namespace kad::formc {

/// One source file: its path (as messages name it) and its contents.
struct SourceFile {
    std::string path;
    std::string text;
};

/// Compiles a set of sources that make one library: each is parsed, then names must be unique per kind
/// and every help page that F1 can ask for (a form's help name, with each field's help number) must be
/// among them. Mistakes go to `errors`; the forms are only usable when it stays empty.
std::vector<FormDef> compile_forms(const std::vector<SourceFile>& sources, std::vector<SourceError>& errors);

/// "file:line: message", or "file: message" for a mistake that belongs to no line.
std::string format_error(const SourceError& e);

/// Runs the compiler on its command-line arguments (without the program name); messages go to `err`.
/// Result: the exit code, 0 when the library was written.
int formc_main(const std::vector<std::string>& args, std::ostream& err);

} // namespace kad::formc
