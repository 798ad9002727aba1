// The tag route; see tag_file.h.
#include "request/tag_file.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace request {

namespace {

constexpr std::size_t kProgramNameMax = 8;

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
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileCreate, name,
                                        link ? dos::kSymbolicLinkRefused : "");
  }
  const std::string lines = requestLines(tagList);
  const std::string written = file.name();
  if (const dos::DosError e = file.write(lines.data(), lines.size()); e != dos::DosError::ok) {
    (void)file.close();
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileWrite, name);
  }
  if (const dos::DosError e = file.close(); e != dos::DosError::ok) {
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileClose, name);
  }
  return RequestOutcome::done();
}

}  // namespace request
