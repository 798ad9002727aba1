// The tag route; see tag_file.h.
#include "request/tag_file.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace request {

namespace {

constexpr std::size_t kProgramNameMax = 8;
constexpr const char* kCreateSite = "0008:0001";
constexpr const char* kWriteSite = "0008:0002";
constexpr const char* kCloseSite = "0008:0003";

}  // namespace

std::string tagFileName(std::string_view exePath) {
  return dos::baseName(exePath).substr(0, kProgramNameMax) + ".TAG";
}

std::string requestLines(const TagList& tagList) {
  std::string lines;
  for (const std::string& name : tagList.names()) lines += name + "\r\n";
  return lines;
}

RequestOutcome WriteTagFile(const TagList& tagList, std::string_view exePath) {
  const std::string name = tagFileName(exePath);
  dos::DosFile file;
  if (const dos::DosError e = file.createNoLink(name); e != dos::DosError::ok) {
    const bool link = e == dos::DosError::accessDenied && dos::isSymbolicLink(name);
    return RequestOutcome::runTimeError(e, kCreateSite, name,
                                        link ? dos::kSymbolicLinkRefused : "");
  }
  const std::string lines = requestLines(tagList);
  const std::string written = file.name();
  if (const dos::DosError e = file.write(lines.data(), lines.size()); e != dos::DosError::ok) {
    (void)file.close();
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, kWriteSite, name);
  }
  if (const dos::DosError e = file.close(); e != dos::DosError::ok) {
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, kCloseSite, name);
  }
  return RequestOutcome::done();
}

}  // namespace request
