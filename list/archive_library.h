// libarchive, loaded when a list needs it: a list executable is read without
// it, so the viewer starts without mapping it and the libraries it pulls in
// (compression, crypto, XML). Code in this layer calls libarchive's functions
// by their own names, as with the library linked; those names are defined
// here and hand each call to the loaded library.
#pragma once

#include <string>

namespace list {

// Loads libarchive (its soname, once per process) and every function the list
// layer calls. Empty when it is loaded, else why it cannot be (the system
// loader's reason). Call it before the first libarchive call of a reading.
[[nodiscard]] const std::string& loadArchiveLibrary();

// The reason why the library of `soname` cannot serve the list layer (it
// cannot be loaded, or lacks a function it calls); empty when it can. It is
// not kept: for tests of the refusal.
[[nodiscard]] std::string archiveLibraryFault(const char* soname);

}  // namespace list
