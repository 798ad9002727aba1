// The request output's choice of route; see write_requests.h.
#include "request/write_requests.h"

#include "request/netmail_request.h"
#include "request/outbound_request.h"
#include "request/tag_file.h"

namespace request {

RequestOutcome WriteRequests(console::Console& console, const TagList& tagList,
                             const config::ListerConfig& config, std::string_view exePath,
                             const std::function<void()>& layOut) {
  if (config.outboundConfigured)
    return WriteOutboundRequest(console, tagList, config, exePath, layOut);
  if (config.netmailConfigured) return WriteNetmailRequests(console, tagList, config);
  return WriteTagFile(tagList, exePath);
}

}  // namespace request
