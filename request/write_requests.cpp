// The request output's choice of route; see write_requests.h.
#include "request/write_requests.h"

#include "request/netmail_request.h"
#include "request/outbound_request.h"
#include "request/route_report.h"
#include "request/signal_guard.h"
#include "request/tag_file.h"

namespace request {

RequestOutcome WriteRequests(console::Console& console, const TagList& tagList,
                             const config::ListerConfig& config, std::string_view exePath,
                             const std::function<void()>& layOut) {
  const SignalGuard guard(tagFileName(exePath), tagList.names());
  if (config.outboundConfigured)
    return WriteOutboundRequest(console, tagList, config, exePath, layOut);
  if (config.netmailConfigured) return WriteNetmailRequests(console, tagList, config, exePath);
  RequestOutcome outcome = WriteTagFile(tagList, exePath);
  if (outcome.isDone()) {
    SignalGuard::delivered(tagList.size());
    outcome.summary =
        countOf(tagList.size(), "name", "names") + " written to " + tagFileName(exePath);
  } else {
    // Nowhere else to keep them: standard error, after the terminal is back.
    outcome.unsaved = tagList.names();
  }
  return outcome;
}

}  // namespace request
