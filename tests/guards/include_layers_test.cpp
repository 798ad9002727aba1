// The layers of the product's source tree held against the table under
// "## Layers" in CODE-MAP.md: every `#include "..."` in a product directory
// names a file of its own directory or of one its row lets it include, every
// product directory has a row, and the rows flow one way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The top-level directories that hold sources but are not the product: its
// tests and its benchmark, which may reach into any layer.
const std::set<std::string> kNotProduct = {"tests", "bench"};

struct Layer {
  std::set<std::string> directories;  // "dos/": any file in it
  std::set<std::string> files;        // "console/text_helpers.h": that file alone
};

fs::path sourceRoot() { return QUOBRIX_SOURCE_DIR; }

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts between backticks in `cell`, in order.
std::vector<std::string> quoted(std::string_view cell) {
  std::vector<std::string> out;
  for (std::size_t open = cell.find('`'); open != std::string_view::npos;) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    out.emplace_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return out;
}

// The table under "## Layers": a row "| `dir/` ... | `a/`, `b/file.h` ... |"
// names the directory in its first cell (the first text in backticks) and what
// it may include in its second; rows of one directory add up. The header row
// and its rule name nothing in backticks and are passed over.
std::map<std::string, Layer> readLayerTable(const std::string& codeMap) {
  std::map<std::string, Layer> table;
  std::istringstream lines(codeMap);
  std::string line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      inSection = line == "## Layers";
      continue;
    }
    if (!inSection || line.rfind("|", 0) != 0) continue;
    const std::size_t split = line.find('|', 1);
    if (split == std::string::npos) continue;
    const std::vector<std::string> first = quoted(std::string_view(line).substr(1, split - 1));
    if (first.empty()) continue;
    Layer& layer = table[first.front()];
    for (const std::string& item : quoted(std::string_view(line).substr(split + 1))) {
      (item.back() == '/' ? layer.directories : layer.files).insert(item);
    }
  }
  return table;
}

std::map<std::string, Layer> layerTable() {
  return readLayerTable(readText(sourceRoot() / "CODE-MAP.md"));
}

bool isSource(const fs::path& file) {
  return file.extension() == ".h" || file.extension() == ".cpp";
}

// The product's directories as they are now: the top-level ones holding
// sources, as "name/".
std::vector<std::string> productDirectories() {
  std::vector<std::string> out;
  for (const fs::directory_entry& entry : fs::directory_iterator(sourceRoot())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.front() == '.' || kNotProduct.count(name) != 0) continue;
    bool hasSources = false;
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
      hasSources = hasSources || (file.is_regular_file() && isSource(file.path()));
    }
    if (hasSources) out.push_back(name + "/");
  }
  return out;
}

TEST(IncludeLayers, EveryProductDirectoryHasARow) {
  const std::map<std::string, Layer> table = layerTable();
  ASSERT_FALSE(table.empty()) << "CODE-MAP.md has no table under \"## Layers\"";
  const std::vector<std::string> directories = productDirectories();
  EXPECT_FALSE(directories.empty());
  for (const std::string& dir : directories) {
    EXPECT_EQ(table.count(dir), 1u) << dir << " has no row in CODE-MAP.md's \"## Layers\"";
  }
}

TEST(IncludeLayers, TheLayersFlowOneWay) {
  const std::map<std::string, Layer> table = layerTable();
  ASSERT_FALSE(table.empty());
  // What `dir` may include, as directories (a single file counts for its own).
  auto below = [&](const std::string& dir) {
    std::set<std::string> out;
    const auto row = table.find(dir);
    if (row == table.end()) return out;
    out = row->second.directories;
    for (const std::string& file : row->second.files)
      out.insert(file.substr(0, file.find('/') + 1));
    out.erase(dir);
    return out;
  };
  // A depth-first walk; a directory met again on its own path closes a cycle.
  std::vector<std::string> path;
  std::set<std::string> done;
  std::function<void(const std::string&)> walk = [&](const std::string& dir) {
    if (done.count(dir) != 0) return;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] != dir) continue;
      std::string cycle;
      for (std::size_t j = i; j < path.size(); ++j) cycle += path[j] + " -> ";
      ADD_FAILURE() << "the layers include each other: " << cycle << dir;
      return;
    }
    path.push_back(dir);
    for (const std::string& next : below(dir)) walk(next);
    path.pop_back();
    done.insert(dir);
  };
  for (const auto& [dir, layer] : table) walk(dir);
}

TEST(IncludeLayers, EveryIncludeKeepsToItsLayers) {
  const std::map<std::string, Layer> table = layerTable();
  ASSERT_FALSE(table.empty());
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  int includes = 0;
  for (const std::string& dir : productDirectories()) {
    const auto row = table.find(dir);
    if (row == table.end()) continue;  // named by EveryProductDirectoryHasARow
    const Layer& layer = row->second;
    std::string allowed = dir;
    for (const std::string& d : layer.directories) allowed += ", " + d;
    for (const std::string& f : layer.files) allowed += ", " + f;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot() / dir)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), sourceRoot()).generic_string();
      std::istringstream lines(readText(entry.path()));
      std::string line;
      for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        ++includes;
        const std::string target = m[1].str();
        const std::size_t slash = target.find('/');
        // A name without a directory is a file beside the one including it.
        const std::string targetDir =
            slash == std::string::npos ? dir : target.substr(0, slash + 1);
        const bool ok = targetDir == dir || layer.directories.count(targetDir) != 0 ||
                        layer.files.count(target) != 0;
        EXPECT_TRUE(ok) << file << ":" << number << ": #include \"" << target << "\": " << dir
                        << " may include only " << allowed;
      }
    }
  }
  EXPECT_GT(includes, 0);
}

}  // namespace
