#include "debug/tools/meta_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/platform/paths.h"

namespace kavro::tools {
namespace fs = std::filesystem;

std::optional<std::vector<std::string>> ReadLines(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::optional<std::string> text = engine::platform::ReadText(path);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::vector<std::string> lines;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(rest);
      break;
    }
    lines.emplace_back(rest.substr(0, end));
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

MetaLines RecordLines(const std::vector<std::string>& lines, const std::vector<std::string>& keys,
                      const LineRewrite& rewrite) {
  MetaLines recorded;
  for (const std::string& line : lines) {
    for (const std::string& key : keys) {
      const std::string tag = key + ":";
      if (line.find(tag) == std::string::npos) continue;
      std::string value = rewrite ? rewrite(key, line) : line;
      auto it = std::find_if(recorded.begin(), recorded.end(), [&](const auto& r) { return r.first == tag; });
      if (it == recorded.end()) {
        recorded.emplace_back(tag, std::move(value));
      } else {
        it->second = std::move(value);
      }
    }
  }
  return recorded;
}

std::string ReplaceLines(const std::vector<std::string>& lines, const MetaLines& recorded) {
  std::string text;
  for (const std::string& line : lines) {
    auto it = std::find_if(recorded.begin(), recorded.end(),
                           [&](const auto& r) { return line.find(r.first) != std::string::npos; });
    text += it == recorded.end() ? line : it->second;
    text += '\n';
  }
  return text;
}

void RewriteMetaFile(const fs::path& path, std::string_view text) {
  const fs::perms before = fs::status(path).permissions();
  engine::platform::WriteText(path, text);
  fs::permissions(path, before, fs::perm_options::replace);
}

bool CopyMetaLines(const fs::path& src, const fs::path& dst, const std::vector<std::string>& keys,
                   Destination destination, const LineRewrite& rewrite) {
  std::optional<std::vector<std::string>> source = ReadLines(src);
  if (!source) throw std::runtime_error("cannot read " + src.string());
  const MetaLines recorded = RecordLines(*source, keys, rewrite);
  if (recorded.empty()) return false;
  std::optional<std::vector<std::string>> target = ReadLines(dst);
  if (!target) {
    if (destination == Destination::kOptional) return false;
    throw std::runtime_error("cannot read " + dst.string());
  }
  RewriteMetaFile(dst, ReplaceLines(*target, recorded));
  return true;
}

namespace {

template <class Keep>
std::vector<fs::path> Listing(const fs::path& dir, Keep keep) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (keep(entry)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool IsFolder(const fs::directory_entry& entry) { return !entry.is_symlink() && entry.is_directory(); }

void Walk(const fs::path& dir, std::vector<fs::path>& out) {
  for (const fs::path& child : Listing(dir, IsFolder)) {
    out.push_back(child);
    Walk(child, out);
  }
}

}  // namespace

std::vector<fs::path> AllFolders(const fs::path& root) {
  std::vector<fs::path> found;
  Walk(root, found);
  return found;
}

std::vector<fs::path> ChildFolders(const fs::path& root) { return Listing(root, IsFolder); }

std::vector<fs::path> FilesEndingWith(const fs::path& dir, std::string_view suffix) {
  return Listing(dir, [&](const fs::directory_entry& entry) {
    return !entry.is_symlink() && entry.is_regular_file() && entry.path().filename().string().ends_with(suffix);
  });
}

fs::path InsideRoot(const fs::path& root, const fs::path& path) {
  const fs::path base = fs::weakly_canonical(fs::absolute(root));
  const fs::path full = fs::weakly_canonical(fs::absolute(path));
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  if (b != base.end() && !(std::next(b) == base.end() && b->empty())) {
    throw std::runtime_error(path.string() + " is outside " + root.string());
  }
  return full;
}

}  // namespace kavro::tools
