// The metadata files beside the project's pictures (the picture's path plus ".meta", one
// setting per line) and the folder walks of the asset tools that rewrite them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::tools {

// A file's lines read as UTF-8: breaks "\n", "\r\n" or "\r", a leading byte order mark dropped,
// no empty line after a final break. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path);

// Recorded setting lines, each under its key plus ":", in the order of first recording.
using MetaLines = std::vector<std::pair<std::string, std::string>>;
// Gives the line to record for a key (without the colon) and the source line that holds it.
using LineRewrite = std::function<std::string(const std::string& key, const std::string& line)>;

// For each line and each key in order: a line holding key + ":" is recorded under it; a later
// line replaces an earlier one in place.
MetaLines RecordLines(const std::vector<std::string>& lines, const std::vector<std::string>& keys,
                      const LineRewrite& rewrite = {});
// Each line holding a recorded key (the first in recording order) becomes its recorded line;
// the others stay. Every line ends with "\n".
std::string ReplaceLines(const std::vector<std::string>& lines, const MetaLines& recorded);

// Writes `text` over a metadata file and gives it back exactly the permissions it had.
void RewriteMetaFile(const std::filesystem::path& path, std::string_view text);

enum class Destination { kOptional, kRequired };
// Copies the lines of `keys` from `src` into `dst`. A source that cannot be read throws; a
// source without any key changes nothing; an unreadable destination throws when required and
// is skipped when optional. True when `dst` was rewritten.
bool CopyMetaLines(const std::filesystem::path& src, const std::filesystem::path& dst,
                   const std::vector<std::string>& keys, Destination destination,
                   const LineRewrite& rewrite = {});

// The folders at any depth below `root`, each before its own, siblings by name; symbolic links
// are not followed. Throws std::filesystem::filesystem_error when `root` cannot be listed.
std::vector<std::filesystem::path> AllFolders(const std::filesystem::path& root);
// The folders directly below `root`, by name; throws as AllFolders.
std::vector<std::filesystem::path> ChildFolders(const std::filesystem::path& root);
// The regular files directly in `dir` whose names end with `suffix`, by name; throws as above.
std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& dir, std::string_view suffix);

// `path` made absolute and normal; throws std::runtime_error when it leaves `root`.
std::filesystem::path InsideRoot(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace kavro::tools
