// The command-line form that needs no settings file: `scrivlet-cli [OPTIONS] INPUT -o OUTPUT`.
#pragma once

#include "cli/command_line.h"

namespace scrivlet {

// Converts (or, with --list, lists) as the options say, through the same conversion as
// /AUTO, and returns the exit status: 0 done, 1 a message ended it before anything was
// written, 2 an error or a category the input doesn't have. Reads and writes no settings
// file and no template file.
int RunDirect(const DirectOptions& options);

}  // namespace scrivlet
