// The tag route; see tag_file.h.
#include "request/tag_file.h"

#include "dos/dos_file.h"
#include "dos/dos_path.h"

namespace request {

namespace {

// Builds the text of name requests and writes the tag list as a .TAG file. WriteTagFile takes its
// file name from tagFileName and its content from requestLines, which calls requestText for each
// name.
constexpr std::size_t kProgramNameMax = 8;

}  // namespace

// The cut comes before the extension is added: a base name of LONGPROGRAM gives LONGPROG.TAG.
std::string tagFileName(std::string_view exePath) {
  return dos::baseName(exePath).substr(0, kProgramNameMax) + ".TAG";
}

std::string requestText(std::string_view name, std::string_view password) {
  std::string text(name);
  if (!password.empty()) text += " !" + std::string(password);
  return text;
}

std::string requestLines(const std::vector<std::string>& names, std::string_view password) {
  std::string lines;
  for (const std::string& name : names) lines += requestText(name, password) + "\r\n";
  return lines;
}

RequestOutcome WriteTagFile(const TagList& tagList, std::string_view exePath) {
  const std::string name = tagFileName(exePath);
  dos::DosFile file;
  if (const dos::DosError e = file.createNoLink(name); e != dos::DosError::ok) {
    // The link test only picks the explanation for a refused create; the error code is passed on
    // unchanged.
    const bool link = e == dos::DosError::accessDenied && dos::isSymbolicLink(name);
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileCreate, name,
                                        link ? dos::kSymbolicLinkRefused : "");
  }
  // No password is given, so the file holds bare names.
  const std::string lines = requestLines(tagList.names());
  const std::string written = file.name();
  // The results of the clean-up are dropped so that the write's own error is the one reported.
  if (const dos::DosError e = file.write(lines.data(), lines.size()); e != dos::DosError::ok) {
    (void)file.close();
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileWrite, name);
  }
  // A failed close counts as a failed write, since data may not have reached the disk.
  if (const dos::DosError e = file.close(); e != dos::DosError::ok) {
    (void)dos::erase(written);
    return RequestOutcome::runTimeError(e, dos::CheckSite::tagFileClose, name);
  }
  return RequestOutcome::done();
}

}  // namespace request
