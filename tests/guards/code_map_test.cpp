// CODE-MAP.md's rows held against the tree. A row is a line "- `PATH`: ..."
// under a heading that names a directory ("## lister/") or under "## The
// tree's root"; `dir/name.{h,cpp}` names both files, and a PATH ending in "/"
// names a directory and everything in it. No file may have two rows, every row
// must name what is there, every source file (a .h, .cpp, .py or .sh, or any
// executable file) must have a row, and a header and its .cpp share one row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() { return QUOBRIX_SOURCE_DIR; }

struct Row {
  int line;                        // in CODE-MAP.md, from 1
  std::string named;               // as written between the backticks
  std::vector<std::string> paths;  // what it names, relative to the root
};

bool isFileSection(const std::string& heading) {
  return heading.ends_with("/") || heading == "The tree's root";
}

std::vector<Row> readRows() {
  std::vector<Row> rows;
  std::istringstream lines(test_support::readBytes(sourceRoot() / "CODE-MAP.md"));
  std::string line;
  bool inFiles = false;
  const std::regex row(R"(^- `([^`]+)`)");
  const std::regex shared(R"(^(.*)\.\{([^}]+)\}$)");
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.starts_with("## ")) {
      inFiles = isFileSection(line.substr(3));
      continue;
    }
    std::smatch m;
    if (!inFiles || !std::regex_search(line, m, row)) continue;
    Row r{.line = number, .named = m[1].str(), .paths = {}};
    std::smatch parts;
    if (std::regex_match(r.named, parts, shared)) {
      std::istringstream extensions(parts[2].str());
      for (std::string ext; std::getline(extensions, ext, ',');)
        r.paths.push_back(parts[1].str() + "." + ext);
    } else {
      r.paths.push_back(r.named);
    }
    rows.push_back(r);
  }
  return rows;
}

// The build directories (build/, build-bench/ and the like) and the tools'
// own caches hold no sources of the tree.
bool isSkipped(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  const std::string name = relative.filename().string();
  return first.starts_with("build") || name == ".git" || name == ".cache";
}

bool isSource(const fs::directory_entry& entry) {
  static const std::set<std::string> kExtensions = {".h", ".cpp", ".py", ".sh"};
  if (kExtensions.count(entry.path().extension().string()) != 0) return true;
  const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return (entry.status().permissions() & exec) != fs::perms::none;
}

std::vector<std::string> sourceFiles() {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(sourceRoot());
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), sourceRoot());
    if (isSkipped(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && isSource(*it)) out.push_back(relative.generic_string());
  }
  return out;
}

TEST(CodeMap, NoFileHasTwoRows) {
  const std::vector<Row> rows = readRows();
  ASSERT_FALSE(rows.empty()) << "CODE-MAP.md has no file rows";
  std::map<std::string, int> firstLine;
  for (const Row& row : rows) {
    for (const std::string& path : row.paths) {
      const auto [it, fresh] = firstLine.emplace(path, row.line);
      if (!fresh)
        ADD_FAILURE() << path << " has two rows in CODE-MAP.md, on lines " << it->second << " and "
                      << row.line;
    }
  }
}

TEST(CodeMap, EveryRowNamesWhatIsThere) {
  for (const Row& row : readRows()) {
    for (const std::string& path : row.paths) {
      const fs::path entry = sourceRoot() / path;
      const bool there = path.ends_with("/") ? fs::is_directory(entry) : fs::is_regular_file(entry);
      if (!there)
        ADD_FAILURE() << "CODE-MAP.md line " << row.line << " names " << path
                      << ", which is not in the tree";
    }
  }
}

TEST(CodeMap, EverySourceFileHasARow) {
  std::set<std::string> files;
  std::vector<std::string> directories;
  for (const Row& row : readRows()) {
    for (const std::string& path : row.paths) {
      if (path.ends_with("/")) {
        directories.push_back(path);
      } else {
        files.insert(path);
      }
    }
  }
  const std::vector<std::string> sources = sourceFiles();
  EXPECT_FALSE(sources.empty());
  for (const std::string& source : sources) {
    bool listed = files.count(source) != 0;
    for (const std::string& dir : directories) listed = listed || source.starts_with(dir);
    if (!listed) ADD_FAILURE() << source << " has no row in CODE-MAP.md";
  }
}

TEST(CodeMap, AHeaderAndItsCppShareARow) {
  std::map<std::string, const Row*> rowOf;
  const std::vector<Row> rows = readRows();
  for (const Row& row : rows) {
    for (const std::string& path : row.paths) rowOf.emplace(path, &row);
  }
  for (const auto& [path, row] : rowOf) {
    if (!path.ends_with(".h")) continue;
    const std::string stem = path.substr(0, path.size() - 2);
    const auto cpp = rowOf.find(stem + ".cpp");
    if (cpp == rowOf.end() || cpp->second == row) continue;
    ADD_FAILURE() << path << " and " << stem << ".cpp have rows of their own (CODE-MAP.md lines "
                  << row->line << " and " << cpp->second->line << "); they share one: `" << stem
                  << ".{h,cpp}`";
  }
}

}  // namespace
