// What the two file choosers offer.
#include "core/chooser_filters.h"

namespace scrivlet {

// Both build a fresh setup of dialog flags, default pattern and filter; input demands an existing
// file, while output asks before overwriting or creating one.
ChooserSetup InputChooserSetup() {
  return {ofReadOnly | ofHideReadOnly | ofPathMustExist | ofFileMustExist, "*.dat",
          "Data files (*.DAT)|*.DAT|All files (*.*)|*.*"};
}

ChooserSetup OutputChooserSetup() {
  return {ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt, "*.htm",
          "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*"};
}

}  // namespace scrivlet
