// LoadOverview: the .INF file looked for (in the current directory, else
// beside the list) and loaded into the overview store.
#include "config/config_lookup.h"
#include "lister/lister.h"

namespace lister {

void Lister::LoadOverview() {
  std::string infName = opened_.programName + ".INF";
  // The file read, and the name the run-time errors give it.
  std::string path = opened_.source.infReadPath;
  std::string shown = infName;
  std::vector<std::string> places;
  if (path.empty()) {
    places = config::companionPlaces(opened_.path);
    // A file that is there but cannot be read is no missing one: that is the
    // open's run-time error, not the notice, and no other place is looked in.
    const dos::DosError lookup = config::findInPlaces(infName, places, path);
    ioCheck(lookup, dos::CheckSite::overviewOpen, path);
    shown = path;
  }
  ioCheck(overview_.load(std::move(infName), std::move(places), path, shown));
}

}  // namespace lister
