// libarchive loaded when a list needs it (see archive_library.h). Each
// function the list layer calls is one row of kFunctions below; its
// definition under libarchive's own name hands the call to the function of
// the loaded library, so that a signature differing from archive.h's does not
// compile, and a function called without its row does not link.
#include "list/archive_library.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

#include <array>
#include <cstddef>

namespace {

// X(return type, name, parameters, arguments): every libarchive function the
// list layer calls.
#define QUOBRIX_LIBARCHIVE_FUNCTIONS(X)                                                    \
  X(struct archive*, archive_read_new, (void), ())                                         \
  X(int, archive_read_free, (struct archive * a), (a))                                     \
  X(int, archive_read_support_filter_gzip, (struct archive * a), (a))                      \
  X(int, archive_read_support_filter_bzip2, (struct archive * a), (a))                     \
  X(int, archive_read_support_filter_xz, (struct archive * a), (a))                        \
  X(int, archive_read_support_filter_lzma, (struct archive * a), (a))                      \
  X(int, archive_read_support_filter_lzip, (struct archive * a), (a))                      \
  X(int, archive_read_support_filter_zstd, (struct archive * a), (a))                      \
  X(int, archive_read_support_filter_lz4, (struct archive * a), (a))                       \
  X(int, archive_read_support_filter_compress, (struct archive * a), (a))                  \
  X(int, archive_read_support_filter_uu, (struct archive * a), (a))                        \
  X(int, archive_read_support_format_7zip, (struct archive * a), (a))                      \
  X(int, archive_read_support_format_ar, (struct archive * a), (a))                        \
  X(int, archive_read_support_format_cab, (struct archive * a), (a))                       \
  X(int, archive_read_support_format_cpio, (struct archive * a), (a))                      \
  X(int, archive_read_support_format_iso9660, (struct archive * a), (a))                   \
  X(int, archive_read_support_format_lha, (struct archive * a), (a))                       \
  X(int, archive_read_support_format_rar, (struct archive * a), (a))                       \
  X(int, archive_read_support_format_rar5, (struct archive * a), (a))                      \
  X(int, archive_read_support_format_tar, (struct archive * a), (a))                       \
  X(int, archive_read_support_format_warc, (struct archive * a), (a))                      \
  X(int, archive_read_support_format_xar, (struct archive * a), (a))                       \
  X(int, archive_read_support_format_zip, (struct archive * a), (a))                       \
  X(int, archive_read_open_filename, (struct archive * a, const char* name, size_t block), \
    (a, name, block))                                                                      \
  X(int, archive_read_next_header, (struct archive * a, struct archive_entry * *entry),    \
    (a, entry))                                                                            \
  X(la_ssize_t, archive_read_data, (struct archive * a, void* buffer, size_t size),        \
    (a, buffer, size))                                                                     \
  X(int, archive_errno, (struct archive * a), (a))                                         \
  X(const char*, archive_error_string, (struct archive * a), (a))                          \
  X(int, archive_format, (struct archive * a), (a))                                        \
  X(int, archive_filter_count, (struct archive * a), (a))                                  \
  X(la_int64_t, archive_filter_bytes, (struct archive * a, int n), (a, n))                 \
  X(int, archive_read_data_block,                                                          \
    (struct archive * a, const void** buffer, size_t* size, la_int64_t* offset),           \
    (a, buffer, size, offset))                                                             \
  X(const char*, archive_entry_pathname, (struct archive_entry * e), (e))                  \
  X(const char*, archive_entry_pathname_utf8, (struct archive_entry * e), (e))             \
  X(mode_t, archive_entry_filetype, (struct archive_entry * e), (e))                       \
  X(la_int64_t, archive_entry_size, (struct archive_entry * e), (e))                       \
  X(int, archive_entry_size_is_set, (struct archive_entry * e), (e))

enum Function : std::size_t {
#define QUOBRIX_ENUM(ret, name, params, args) name##_,
  QUOBRIX_LIBARCHIVE_FUNCTIONS(QUOBRIX_ENUM)
#undef QUOBRIX_ENUM
      kFunctionCount
};

constexpr std::array<const char*, kFunctionCount> kNames = {
#define QUOBRIX_NAME(ret, name, params, args) #name,
    QUOBRIX_LIBARCHIVE_FUNCTIONS(QUOBRIX_NAME)
#undef QUOBRIX_NAME
};

using Functions = std::array<void*, kFunctionCount>;

// Opens `soname` and finds every function in it: the handle, or none with
// the reason (the handle is then closed again).
void* openLibrary(const char* soname, Functions& functions, std::string& fault) {
  void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    fault = why != nullptr ? why : std::string(soname) + " cannot be loaded";
    return nullptr;
  }
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    functions[i] = ::dlsym(handle, kNames[i]);
    if (functions[i] == nullptr) {
      ::dlclose(handle);
      fault = std::string(soname) + " has no " + kNames[i];
      return nullptr;
    }
  }
  return handle;
}

// The process's one loaded library: a library is loaded into the process,
// not into an object of it. Never closed, as a linked library is not.
struct Loaded {
  Functions functions{};
  std::string fault;
  Loaded() { (void)openLibrary(QUOBRIX_LIBARCHIVE_SONAME, functions, fault); }
};

const Loaded& loaded() {
  static const Loaded library;
  return library;
}

}  // namespace

namespace list {

const std::string& loadArchiveLibrary() { return loaded().fault; }

std::string archiveLibraryFault(const char* soname) {
  Functions functions{};
  std::string fault;
  if (void* handle = openLibrary(soname, functions, fault)) ::dlclose(handle);
  return fault;
}

}  // namespace list

// libarchive's functions under their own names. Called only once
// loadArchiveLibrary() said the library is loaded.
extern "C" {
#define QUOBRIX_FORWARD(ret, name, params, args) \
  ret name params { return reinterpret_cast<decltype(&::name)>(loaded().functions[name##_]) args; }
QUOBRIX_LIBARCHIVE_FUNCTIONS(QUOBRIX_FORWARD)
#undef QUOBRIX_FORWARD
}
