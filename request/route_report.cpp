// What the request routes tell the user; see route_report.h.
#include "request/route_report.h"

#include "console/console_output.h"
#include "dos/dos_path.h"
#include "msgbase/fido_address.h"
#include "request/tag_file.h"
#include "request/tag_list.h"
#include "text/ascii_case.h"

namespace request {

// Turns what happened on a request route into text for the user. Names pass through a TagList on
// their way to the .TAG file, so a duplicate is written once; if that write fails, the full list
// given goes into the outcome's unsaved names instead. The kind and code of the outcome passed in
// stay as they are.
RequestOutcome keepInTagFile(console::Console& console, const std::vector<std::string>& names,
                             std::string_view exePath, const std::string& why,
                             RequestOutcome then) {
  TagList list;
  for (const std::string& name : names) (void)list.add(name);
  const std::string tagName = tagFileName(exePath);
  if (WriteTagFile(list, exePath).isDone()) {
    console::writeLine(console, why + "; the names are in " + tagName + ".");
  } else {
    console::writeLine(console, why + "; " + tagName +
                                    " could not be written either, the names follow on standard "
                                    "error.");
    then.unsaved = names;
  }
  return then;
}

std::string bbsLineProblem(const config::ListerConfig& config, std::string_view exePath) {
  const std::string cfg(config::kConfigFileName);
  // Line number 0 stands for no line found, so it is tested before the error text, which needs a
  // number to quote.
  if (config.bbsLineNumber == 0)
    return cfg + " has no line for " + text::upperCase(dos::lastComponent(exePath));
  if (!config.bbsLineError.empty())
    return cfg + " line " + std::to_string(config.bbsLineNumber) + ": " + config.bbsLineError;
  return {};
}

// Only 1 takes the singular, so a count of 0 gives "0 names".
std::string countOf(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string addressText(const config::FidoAddress& a) {
  return msgbase::addressText({a.zone, a.net, a.node, a.point});
}

}  // namespace request
