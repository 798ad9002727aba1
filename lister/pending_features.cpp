// Stand-ins for the lister features that are not there yet (help and
// information windows, search, area overview): each answers with the error
// beep, like a key without a meaning.
#include "lister/lister.h"

namespace lister {

void Lister::ShowHelp() { ErrorBeep(); }
void Lister::ShowInfo() { ErrorBeep(); }
void Lister::SearchItem() { ErrorBeep(); }
void Lister::SearchAgain() { ErrorBeep(); }
// At the lister's start the overview only redraws the page, as for an
// overview without records; on its key it beeps.
void Lister::ShowOverview() {
  if (keyLoopRunning_) ErrorBeep();
  PageDraw();
}

}  // namespace lister
