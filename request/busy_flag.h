// The mailer's busy flag of one node: a file <net><node>.bsy beside the node's
// request and flow files, which every BinkleyTerm-style mailer creates
// exclusively while it works on that node's files and removes afterwards.
// binkd sends a node's .REQ during a session and deletes it after the session,
// so names appended meanwhile would be lost; holding the same flag around the
// append keeps binkd from calling the node, and waiting while binkd holds it
// keeps us out of its session. The name is in lower case, as binkd writes it;
// an existing flag is found in any case. Like binkd, the viewer writes its
// process number into its flag, so that a flag left behind tells whose it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dos/dos_error.h"

namespace request {

// The busy flag beside `requestFileName` (…/0119020F.REQ gives …/0119020f.bsy).
[[nodiscard]] std::string busyFlagName(std::string_view requestFileName);

class BusyFlag {
 public:
  explicit BusyFlag(std::string name) : name_(std::move(name)) {}
  // A flag still held is removed: no way out leaves the node blocked.
  ~BusyFlag();
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  enum class Take { taken, busy, failed };
  // Creates the flag exclusively. busy: another program holds it (an entry of
  // that name exists, in any case); failed: it cannot be made (`error` says why:
  // 3 for a missing directory, 5 for one that cannot be written).
  [[nodiscard]] Take tryTake(dos::DosError& error);
  // Removes the flag when held; the code of the removal.
  [[nodiscard]] dos::DosError release();

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool held() const { return held_; }
  // The flag another program holds, in the case it was found (after busy).
  [[nodiscard]] const std::string& foundName() const { return foundName_; }
  // What that flag tells of its holder (after busy): the process number it
  // carries (0 when it carries none), and how long it has stood, in seconds
  // (-1 when that cannot be told).
  [[nodiscard]] long holderProcess() const { return holderProcess_; }
  [[nodiscard]] std::int64_t ageSeconds() const { return ageSeconds_; }

 private:
  std::string name_;
  std::string foundName_;
  long holderProcess_ = 0;
  std::int64_t ageSeconds_ = -1;
  bool held_ = false;
};

// The wait line's account of a held flag: "process 1234, for 5 minutes", or
// "no process number in it, for 2 hours".
[[nodiscard]] std::string holderText(long process, std::int64_t ageSeconds);

inline constexpr int kBusyWaitSeconds = 60;

enum class BusyWait { taken, gaveUp, failed };

// Takes the flag, waiting while another program holds it: the console says so
// in one line naming the flag as it was found (its case), the process number it
// carries and how long it has stood, and the flag is tried again every second
// for up to 60 seconds. Esc or Ctrl-C gives up at once; other keys are
// ignored. When the screen takes a new size meanwhile, `layOut` (when given)
// draws what lies under the line again and puts the cursor where it begins,
// and the line is written again.
[[nodiscard]] BusyWait waitForBusyFlag(console::Console& console, BusyFlag& flag,
                                       dos::DosError& error,
                                       const std::function<void()>& layOut = {});

}  // namespace request
