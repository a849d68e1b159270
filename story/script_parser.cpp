/*
 * Cuts a script into one entry per line and hands out its commands one at a time. Load moves
 * template bodies and "!" lines aside and blanks their entries, so an index into scripts remains a
 * line position. Next takes text from the template queue, then the header, then the line at
 * ProgramCounter, and turns it into a message or a keyword command. Jumps and restore points work
 * by moving ProgramCounter, which Next reads. The look-ahead queries leave that counter as it is.
 */
#include "story/script_parser.h"

#include <re2/re2.h>

#include <algorithm>

#include "base/parse.h"
#include "base/round.h"
#include "base/text.h"
#include "story/script_diagnostics.h"

namespace adv {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";    // U+FF1A
constexpr std::string_view kOpenName = "\xE3\x80\x90";          // U+3010
// The bracket closes a name only together with the colon after it, so a bracketed word inside a
// text is not taken for a speaker.
constexpr std::string_view kCloseName = "\xE3\x80\x91\xEF\xBC\x9A";  // U+3011 U+FF1A
constexpr std::string_view kYenN = "\xC2\xA5n";                 // U+00A5 'n'

// White space in a script: the controls \t \n \v \f \r, U+0085 and every Unicode separator.
#define ADV_WS "[\\t\\n\\v\\f\\r\\x{85}\\p{Z}]"

// The match is unanchored and covers one comparison: "if lflg[3] == 1" gives "lflg[3]", "==" and
// "1". The static compiles the pattern on the first call and keeps it.
const RE2& IfPattern() {
  static const RE2 re("if" ADV_WS "+([a-zA-Z0-9:\\[\\]]+)" ADV_WS "*([><=!]+)" ADV_WS
                      "*([a-zA-Z0-9:]+)");
  return re;
}
const RE2& IndexedFlagPattern() {
  static const RE2 re("([a-zA-Z0-9]+)\\[([0-9]+)\\]");
  return re;
}
const RE2& ColonFlagPattern() {
  static const RE2 re("([a-zA-Z0-9]+):([0-9]+)");
  return re;
}
// A preset line may end with a line feed: "$" matches after it.
const RE2& PresetPattern() {
  // The name ends at the first colon and the rest is the value list: "#hero:X:100 Y:20" gives
  // "hero" and "X:100 Y:20".
  static const RE2 re("#([^:]+):(.+)\\n?$");
  return re;
}

bool StartsWithColon(std::string_view s) {
  return (!s.empty() && s[0] == ':') || s.substr(0, kFullWidthColon.size()) == kFullWidthColon;
}
std::string_view DropLeadingColon(std::string_view s) {
  if (!s.empty() && s[0] == ':') return s.substr(1);
  if (s.substr(0, kFullWidthColon.size()) == kFullWidthColon) return s.substr(kFullWidthColon.size());
  return s;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Removes one leading and one trailing double quote.
std::string StripOneQuote(std::string_view s) {
  if (!s.empty() && s.front() == '"') s.remove_prefix(1);
  // Tested again because a text of one quote character is empty by now, and back() of an empty
  // view is undefined.
  if (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return std::string(s);
}

// Returns a reference either into the keyword table or to scratch, so scratch must outlive the
// result. Positions beyond the table are named by their number: the third parameter of "wait 100 1
// x" is stored as "2".
const std::string& PositionalName(const std::string& keyword, size_t position, std::string& scratch) {
  const auto& table = ScriptParser::commandParameters();
  auto it = table.find(keyword);
  if (it != table.end() && position < it->second.size()) return it->second[position];
  scratch = std::to_string(position);
  return scratch;
}

// Lines as a line reader yields them: a line ends at CR, LF or CR LF; a last piece without
// an end is a line too.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  const size_t n = text.size();
  // A line end at the very end of the text opens no further line: "a\n" is one line, "a\n\n" two,
  // and empty text none.
  while (start < n) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
  }
}

size_t CountLines(std::string_view text) {
  size_t count = 0;
  ForEachLine(text, [&](std::string_view) { ++count; });
  return count;
}

// Puts one line break in place of each line a comment touches. A comment whose closing mark begins
// its own line keeps the numbering; one inside a single line cuts that line in two and moves later
// lines down by one.
std::string RemoveBlockComments(std::string_view text) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t open = text.find("/*", pos);
    if (open == std::string_view::npos) break;
    size_t close = text.find("*/", open + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    for (size_t i = CountLines(text.substr(open, close - open)); i > 0; --i) out += "\r\n";
    pos = close + 2;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

std::vector<std::string> ScriptParser::ReadLines(std::string_view script) {
  const std::string text = RemoveBlockComments(script);
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) {
    size_t comment = line.find("//");
    // The cut ignores quotes and values: "voice FILE:a//b" becomes "voice FILE:a".
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    lines.push_back(base::Trim(line));
  });
  return lines;
}

// Returns a view into the argument, which must outlive it. Quotes, a leading "." and a trailing
// digit get no special treatment here, unlike in GetParameters and GetCommandName.
std::string_view ScriptParser::FirstWord(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == ',') return line.substr(0, i);
    if (line.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) return line.substr(0, i);
  }
  return line;
}

void ScriptParser::Load(std::string_view script, std::string fileName, int32_t pc) {
  CurrentScriptPath = std::move(fileName);
  header.clear();
  scripts = ReadLines(script);
  // The flag has to be reset because the new vector may have the same address and size as the old
  // one, which the cache check alone would not notice.
  _navigation.built = false;
  // Lines queued by a template call of the previous script belong to that script.
  templatePrograms.clear();
  std::vector<std::string>* openTemplate = nullptr;
  for (std::string& line : scripts) {
    if (openTemplate) {
      if (line == "end") {
        openTemplate = nullptr;
      } else {
        openTemplate->push_back(std::move(line));
      }
      // The string may have been moved from and then holds an unspecified value; clear makes it
      // the empty text that Next skips.
      line.clear();
    } else if (line.rfind("template ", 0) == 0) {
      std::string name = line.substr(line.find(' ') + 1);
      // Defining a name again replaces its body. Until a line that is exactly "end", lines go into
      // the body untouched, "!" lines included; without such a line the rest of the script does.
      openTemplate = &templates[name];
      openTemplate->clear();
      line.clear();
    } else if (!line.empty() && line[0] == '!') {
      // A header whose first word is itself a keyword ("!import") keeps its "!".
      if (IsKeyword(FirstWord(line))) {
        header.push_back(std::move(line));
      } else {
        header.push_back(line.substr(1));
      }
      line.clear();
    }
  }
  Jump(pc);
}

// Values beyond the last line are kept, since Next treats them as the end of the script.
void ScriptParser::Jump(int32_t programCounter) { ProgramCounter = std::max(programCounter, 0); }

bool ScriptParser::IsTemplate(std::string_view name) const {
  return !templates.empty() && templates.find(std::string(name)) != templates.end();
}

bool ScriptParser::ExpandTemplate(const std::vector<std::string>& body,
                                  const std::vector<std::string>& params,
                                  std::deque<std::string>& queue) {
  // Checked before the first push, so a refused expansion leaves the queue unchanged.
  if (queue.size() + body.size() > kMaxQueuedTemplateLines) return false;
  static const std::string kPlaceholders[8] = {"{0}", "{1}", "{2}", "{3}",
                                               "{4}", "{5}", "{6}", "{7}"};
  for (const std::string& bodyLine : body) {
    std::string expanded = bodyLine;
    if (expanded.find('{') != std::string::npos) {
      for (size_t i = 0; i < 8; ++i) {
        // params[0] is the template's own name, hence the shift by one: "fade room 500" gives
        // "room" for {0} and "500" for {1}. Missing parameters become empty text.
        const std::string& value = i + 1 < params.size() ? params[i + 1] : std::string();
        expanded = base::Replace(expanded, kPlaceholders[i], value);
      }
    }
    // Lines join the back of the queue, so the body of a nested call runs after the remaining
    // lines of its caller.
    queue.push_back(std::move(expanded));
  }
  return true;
}

ScriptParser::CommandPtr ScriptParser::Next() {
  // Counts template calls since the last header or script line within this call of Next. It
  // restarts with such a line, so a long run of ordinary template calls does not reach the bound.
  size_t expansions = 0;
  for (;;) {
    // The end test comes before the queues, so a template call on the last script line yields no
    // command.
    if (ProgramCounter < 0 || static_cast<size_t>(ProgramCounter) >= scripts.size()) return nullptr;
    const int32_t lineNumber = ProgramCounter + 1;
    std::string text;
    bool fromTemplate = false;
    if (!templatePrograms.empty()) {
      text = std::move(templatePrograms.front());
      templatePrograms.pop_front();
      fromTemplate = true;
    } else if (!header.empty()) {
      text = std::move(header.front());
      header.pop_front();
      expansions = 0;
    } else {
      text = scripts[ProgramCounter];
      ++ProgramCounter;
      expansions = 0;
    }
    if (text.empty()) continue;

    auto command = std::make_shared<ScriptCommand>(lineNumber, std::move(text));
    if (fromTemplate) command->code = "<color=#88f>" + command->code + "</color>";
    const std::vector<std::string> params = GetParameters(command->line);
    std::string name = params[0];
    if (name.empty()) continue;
    if (name[0] == '.') {
      command->async = true;
      name.erase(0, 1);
    }

    // Looked up before the trailing digit is cut, so a template whose name ends in a digit is
    // found by its full name.
    if (IsTemplate(name)) {
      if (++expansions > kMaxExpansionsPerLine ||
          !ExpandTemplate(templates.at(name), params, templatePrograms)) {
        InvokeScriptError("Template expansion does not end: " + name, command->code);
        // Dropping the queue ends the runaway expansion; reading goes on with the next header or
        // script line.
        templatePrograms.clear();
      }
      continue;
    }

    // One digit is cut: "bustshot2" is bustshot with number 2, while "se12" leaves "se1", which is
    // no keyword and so becomes a message.
    if (!name.empty() && IsAsciiDigit(name.back())) {
      command->number = name.back() - '0';
      name.pop_back();
    }
    if (size_t bracket = name.find('['); bracket != std::string::npos) {
      std::optional<int32_t> slot;
      // Guards the unsigned subtraction below, which would wrap for a name ending in "[". For
      // "bg[3]" the bracket is at 2 and the length 5 - 2 - 2 = 1, the text "3".
      if (name.size() - bracket >= 2) {
        slot = base::TryParseInt32(std::string_view(name).substr(bracket + 1, name.size() - bracket - 2));
      }
      if (!slot) {
        InvokeScriptError("Invalid slot number in \"" + name + "\"; the line is skipped.", command->code);
        continue;
      }
      command->number = *slot;
      name.erase(bracket);
    }

    // The colon forces a message: name still begins with it, so ":bg is a word" does not match the
    // keyword bg and reaches FillMessage without its colon.
    if (StartsWithColon(command->line)) {
      command->action = "message";
      command->line = std::string(DropLeadingColon(command->line));
    }
    if (!name.empty() && name[0] == '#') {
      RecordPreset(command->line);
      continue;
    }
    if (!name.empty() && name.back() == ':') continue;  // a label

    if (!IsKeyword(name)) {
      // Dropped before FillMessage could join two lines, so a message of two lines reports two
      // skips. Without the hook, messages are delivered.
      if (_hooks.isLoadEnd && !_hooks.isLoadEnd()) {
        if (_hooks.onMessageSkipped) _hooks.onMessageSkipped();
        continue;
      }
      FillMessage(*command);
      return command;
    }

    command->action = name;
    if (name == "if") {
      FillIf(*command, params);
    } else {
      FillParameters(*command, name, params);
    }
    return command;
  }
}

// Stores the pairs in written order for ApplyPresets. Pieces without a colon, empty ones among
// them, are passed over.
void ScriptParser::RecordPreset(std::string_view line) {
  std::string ch, values;
  if (!RE2::PartialMatch(line, PresetPattern(), &ch, &values)) return;
  Preset& preset = chParameters[ch];
  for (const std::string& piece : base::SplitAny(values, U" ,")) {
    size_t colon = piece.find(':');
    if (colon == std::string::npos) continue;
    preset.emplace_back(piece.substr(0, colon), StripOneQuote(std::string_view(piece).substr(colon + 1)));
  }
}

void ScriptParser::FillParameters(ScriptCommand& command, const std::string& name,
                                  const std::vector<std::string>& params) {
  std::string scratch;
  for (size_t i = 1; i < params.size(); ++i) {
    const size_t position = i - 1;
    std::string p = base::Trim(params[i]);
    // Copied before p is moved away below. It keeps the raw parameter, so for FILE:"my room" the
    // key and quotes stay in.
    if (position == 0) command.subAction = p;
    if (p.find(':') == std::string::npos) {
      // Named parameters use up positions too: in "bg room MASK:m 500" the last one has position
      // 2, the place of MASK, and replaces "m".
      command.Set(PositionalName(name, position, scratch), std::move(p));
      continue;
    }
    std::vector<std::string> pieces = base::Split(p, U':');
    // A jump target may hold a colon itself, so its key comes from the position: "jump A:start"
    // stores LABEL "start". p holds a colon, so pieces[1] exists; it is empty for "FILE:".
    const std::string key = name == "jump" ? PositionalName(name, position, scratch) : pieces[0];
    if (key == "CH") {
      // Parameters apply from left to right, so in "CH:hero X:10" the later X replaces the one of
      // the preset.
      ApplyPresets(command, pieces);
    } else {
      command.Set(key, StripOneQuote(pieces[1]));
    }
  }
}

// pieces[0] is the key CH itself; the rest are presets. An unknown one is reported and the others
// still apply.
void ScriptParser::ApplyPresets(ScriptCommand& command, const std::vector<std::string>& pieces) {
  for (size_t j = 1; j < pieces.size(); ++j) {
    const std::string& piece = pieces[j];
    const bool stacked = piece.find('+') != std::string::npos;
    bool first = true;
    for (const std::string& presetName : stacked ? base::Split(piece, U'+') : std::vector<std::string>{piece}) {
      auto it = chParameters.find(presetName);
      if (it == chParameters.end()) {
        InvokeScriptError("Undefined character preset: " + presetName, command.code);
        continue;
      }
      for (const auto& [key, value] : it->second) {
        // In a "+" stack the first pair is set and the later ones are added: X:100 Y:20 stacked
        // with X:5 Y:-5 ends as X 105 and Y 15.
        if (!stacked || first) {
          command.Set(key, value);
        } else {
          command.Add(key, value);
        }
        first = false;
      }
    }
  }
}

// Works on the whole line, since the parameter cut takes no notice of operators. A line without a
// matching comparison, such as "if true", sets the first condition alone and leaves OPERATOR
// unset.
void ScriptParser::FillIf(ScriptCommand& command, const std::vector<std::string>& params) {
  std::string left, op, right;
  if (RE2::PartialMatch(command.line, IfPattern(), &left, &op, &right)) {
    FlagReference a = ParseCondition(left);
    FlagReference b = ParseCondition(right);
    command.Set("CONDITION1", a.name);
    command.Set("ELEMENTNUM1", std::to_string(a.index));
    command.Set("OPERATOR", op);
    command.Set("CONDITION2", b.name);
    command.Set("ELEMENTNUM2", std::to_string(b.index));
  } else if (params.size() >= 2) {
    FlagReference a = ParseCondition(params[1]);
    command.Set("CONDITION1", a.name);
    command.Set("ELEMENTNUM1", std::to_string(a.index));
  }
}

// ProgramCounter already points behind the message, so the entry there is the candidate for its
// second line. A command, template call, preset, label, blank line or a line with its own speaker
// is not joined.
void ScriptParser::FillMessage(ScriptCommand& command) {
  if (ProgramCounter >= 0 && static_cast<size_t>(ProgramCounter) < scripts.size()) {
    std::string& following = scripts[ProgramCounter];
    if (!following.empty()) {
      const std::string followingName = GetCommandName(following);
      if (!followingName.empty() && !IsKeyword(followingName) && !IsTemplate(followingName) &&
          following.find(kOpenName) == std::string::npos) {
        command.line += "\n";
        command.line += following;
        command.code += following;
        // Blanked rather than stepped over: Next skips the entry, and positions of later lines
        // stay the same.
        following.clear();
      }
    }
  }
  MessageParts parts = GetMessage(command.line);
  command.action = "message";
  command.Set("NAME", std::move(parts.name));
  command.Set("MESSAGE", std::move(parts.text));
}

// Fills a mutable cache from a const method, so parallel calls on one parser need a lock. The
// stored pointer is compared, not read through.
const ScriptParser::NavigationIndex& ScriptParser::Navigation() const {
  // Rebuilt after a load, or when the lines were replaced in place.
  if (!_navigation.built || _navigation.lines != scripts.data() || _navigation.count != scripts.size()) {
    NavigationIndex index;
    index.kinds.resize(scripts.size(), LineKind::Other);
    for (size_t i = 0; i < scripts.size(); ++i) {
      const std::string_view first = FirstWord(scripts[i]);
      if (first.empty()) continue;
      std::string word = base::ToLowerInvariant(first);
      // The word is compared with prefix and digit in place, so ".if" and "if1" open no level in
      // the block scan.
      if (word == "if") {
        index.kinds[i] = LineKind::If;
      } else if (word == "endif") {
        index.kinds[i] = LineKind::EndIf;
      } else if (word == "else") {
        index.kinds[i] = LineKind::Else;
      } else if (word.back() == ':') {
        // emplace does not overwrite, so the first of several equal labels wins.
        index.labels.emplace(std::move(word), static_cast<int32_t>(i));
      }
    }
    index.built = true;
    index.lines = scripts.data();
    index.count = scripts.size();
    _navigation = std::move(index);
  }
  return _navigation;
}

void ScriptParser::JumpToLabel(std::string_view label, bool isJumpToElse) {
  const size_t count = scripts.size();
  const NavigationIndex& index = Navigation();
  if (base::ToLowerInvariant(label) != "endif") {
    // The first line whose first word is the label and a colon, compared without case.
    auto found = index.labels.find(base::ToLowerInvariant(label) + ":");
    // Resumes behind the label line. The line count stands for an unknown label and makes Next
    // return nullptr.
    ProgramCounter = found == index.labels.end() ? static_cast<int32_t>(count) : found->second + 1;
    return;
  }
  // The scan starts inside the block, so its own "if" counts already. With isJumpToElse, "if A, if
  // B, x, endif, else, y, endif" read from index 1 goes 2, 1, then 0 at the else, and resumes at
  // y.
  int depth = 1;
  for (size_t i = static_cast<size_t>(std::max(ProgramCounter, 0)); i < count; ++i) {
    const LineKind kind = index.kinds[i];
    if (kind == LineKind::If) {
      ++depth;
    } else if (kind == LineKind::EndIf) {
      --depth;
    } else if (kind == LineKind::Else && isJumpToElse && depth == 1) {
      --depth;
    }
    if (depth < 1) {
      ProgramCounter = static_cast<int32_t>(i + 1);
      return;
    }
  }
  ProgramCounter = static_cast<int32_t>(count);
}

// Reads the lines as Load does, so the result is an index into the same script once loaded. "!"
// lines are passed over because Load blanks them.
int32_t ScriptParser::GetLabelIndex(std::string_view script, std::string_view label) {
  const std::string target = base::ToLowerInvariant(label) + ":";
  const std::vector<std::string> lines = ReadLines(script);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '!') continue;
    if (base::ToLowerInvariant(FirstWord(lines[i])) == target) return static_cast<int32_t>(i);
  }
  return -1;
}

namespace {

bool FirstParameterIsAsync(const std::string& line) {
  if (line.empty()) return false;
  const std::string first = ScriptParser::GetParameters(line)[0];
  return !first.empty() && first[0] == '.';
}

}  // namespace

int32_t ScriptParser::BackToScript(std::string_view keyword, int32_t start) {
  const int32_t last = static_cast<int32_t>(scripts.size()) - 1;
  // clamp needs its upper bound no lower than its lower one; for an empty script last is -1. The
  // min below then gives -1 and the loop does not run.
  const int32_t index = std::clamp(start, 0, std::max(last, 0));
  int32_t result = 0;
  for (int32_t i = std::min(index, last); i >= 1; --i) {
    if (GetParameters(scripts[i])[0] != keyword) continue;
    int32_t j = i - 1;
    while (j >= 0 && FirstParameterIsAsync(scripts[j])) --j;
    result = j + 1;
    break;
  }
  ProgramCounter = result;
  return result;
}

int32_t ScriptParser::BackToScript(int32_t start) {
  int32_t result = std::clamp(start - 1, 0, static_cast<int32_t>(scripts.size()));
  while (result > 0 && FirstParameterIsAsync(scripts[result - 1])) --result;
  ProgramCounter = result;
  return result;
}

// Searches backwards from the line before start. A hit at index n - 1 returns n + 1, so index 5
// gives 7; no hit gives 0.
int32_t ScriptParser::GetPreviousMessageAfterward(int32_t start) const {
  const int32_t last = static_cast<int32_t>(scripts.size()) - 1;
  if (last < 0) return 0;
  int32_t n = std::clamp(start - 1, 0, last);
  while (n > 0) {
    const std::string name = GetCommandName(scripts[n - 1]);
    if (!name.empty() && !IsKeyword(name)) return n + 1;
    --n;
  }
  return n;
}

// Gives empty text for blank lines, presets and labels, and otherwise cuts one "." and one digit:
// ".bustshot2 a" gives "bustshot".
std::string ScriptParser::GetCommandName(std::string_view line) const {
  if (line.empty()) return std::string();
  std::string name = GetParameters(DropLeadingColon(line))[0];
  if (name.empty() || name[0] == '#' || name.back() == ':') return std::string();
  if (name[0] == '.') name.erase(0, 1);
  if (!name.empty() && IsAsciiDigit(name.back())) name.pop_back();
  return name;
}

bool ScriptParser::IsMessageCommand(std::string_view name) const {
  return !IsTemplate(name) && !IsKeyword(name);
}

bool ScriptParser::IsNewSceneCommand(std::string_view name) {
  return name == "scene" || name == "execute";
}

std::optional<std::string> ScriptParser::GetNextMessageName() const {
  // The walk uses a copy of the queue and its own counter, so that looking ahead consumes nothing.
  // Header lines are not looked at.
  std::deque<std::string> queue = templatePrograms;
  size_t pc = static_cast<size_t>(std::max(ProgramCounter, 0));
  size_t expansions = 0;
  for (;;) {
    std::string line;
    if (!queue.empty()) {
      line = std::move(queue.front());
      queue.pop_front();
    } else if (pc < scripts.size()) {
      line = scripts[pc++];
      expansions = 0;
    } else {
      return std::nullopt;
    }
    const std::string name = GetCommandName(line);
    if (name.empty()) continue;
    if (IsTemplate(name)) {
      if (++expansions > kMaxExpansionsPerLine ||
          !ExpandTemplate(templates.at(name), GetParameters(line), queue)) {
        return std::nullopt;
      }
      continue;
    }
    if (IsNewSceneCommand(name)) return std::string();
    if (!IsKeyword(name)) return GetMessage(DropLeadingColon(line)).name;
  }
}

// lineNumber serves as a zero-based index, so passing a one-based line number starts with the line
// after it. The first line that is no keyword decides, and a blank one gives empty text.
std::string ScriptParser::GetNextTalkCharacterName(int32_t lineNumber) const {
  for (size_t i = static_cast<size_t>(std::max(lineNumber, 0)); i < scripts.size(); ++i) {
    if (IsKeyword(GetCommandName(scripts[i]))) continue;
    const std::string first = GetParameters(scripts[i])[0];
    size_t open = first.find(kOpenName);
    size_t close = first.find(kCloseName);
    if (open == std::string::npos || close == std::string::npos || close < open + kOpenName.size()) {
      return std::string();
    }
    return first.substr(open + kOpenName.size(), close - open - kOpenName.size());
  }
  return std::string();
}

std::optional<std::string> ScriptParser::GetFirstSceneTextureName() const {
  for (const std::string& line : scripts) {
    if (line.empty()) continue;
    const std::vector<std::string> params = GetParameters(line);
    if (params.size() >= 2 && params[0] == "scene" && params[1] != "erase") {
      // "room+night" gives "room"; without a "+" find returns npos and the whole name is kept.
      return params[1].substr(0, params[1].find('+'));
    }
  }
  return std::nullopt;
}

std::vector<std::string> ScriptParser::GetParameters(std::string_view line) {
  // Tabs and ideographic spaces become blanks, blank runs one blank, blanks beside a comma go,
  // and "¥n" becomes a line feed.
  std::string s;
  s.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      c = ' ';
    } else if (c == '\xE3' && line.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
      c = ' ';
      i += kIdeographicSpace.size() - 1;
    } else if (c == '\xC2' && line.substr(i, kYenN.size()) == kYenN) {
      s += '\n';
      i += kYenN.size() - 1;
      continue;
    }
    if (c == ' ') {
      // This clean-up runs before quotes are read, so it reaches quoted text too: "one  , two" in
      // quotes becomes "one,two".
      if (!s.empty() && (s.back() == ' ' || s.back() == ',')) continue;
    } else if (c == ',') {
      if (!s.empty() && s.back() == ' ') s.pop_back();
    }
    s += c;
  }

  std::vector<std::string> params;
  const size_t n = s.size();
  auto isSeparator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  size_t i = 0;
  while (i < n) {
    while (i < n && isSeparator(s[i])) ++i;
    if (i >= n) break;
    if (s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string::npos) {
        ++i;  // a lone quote is dropped
        continue;
      }
      // Strips runs of quotes from both ends, so a pair with nothing between gives an empty
      // parameter, not none.
      std::string_view quoted = std::string_view(s).substr(i, close - i + 1);
      while (!quoted.empty() && quoted.front() == '"') quoted.remove_prefix(1);
      while (!quoted.empty() && quoted.back() == '"') quoted.remove_suffix(1);
      params.emplace_back(quoted);
      i = close + 1;
      continue;
    }
    size_t j = i;
    while (j < n && s[j] != '"' && !isSeparator(s[j])) ++j;
    // A key with a quoted value stays one parameter, quotes included: K:"x y" is not cut at the
    // blank. FillParameters removes the quotes later.
    if (j < n && s[j] == '"' && j - i >= 2 && s[j - 1] == ':') {
      size_t close = s.find('"', j + 1);
      if (close != std::string::npos) {
        params.emplace_back(s.substr(i, close - i + 1));
        i = close + 1;
        continue;
      }
    }
    params.emplace_back(s.substr(i, j - i));
    // s[i] was neither separator nor quote, so j has moved at least one character and the loop
    // gets on.
    i = j;
  }
  // Callers read element 0 without a check, so even an empty line must give one entry.
  if (params.empty()) params.emplace_back();
  return params;
}

// Text before the opening bracket is dropped when a name is found. Without a complete name the
// whole line is the text.
MessageParts ScriptParser::GetMessage(std::string_view line) {
  size_t open = line.find(kOpenName);
  if (open != std::string_view::npos) {
    size_t close = line.find(kCloseName, open + kOpenName.size());
    if (close != std::string_view::npos) {
      const size_t nameStart = open + kOpenName.size();
      return {std::string(line.substr(nameStart, close - nameStart)),
              std::string(line.substr(close + kCloseName.size()))};
    }
  }
  return {std::nullopt, std::string(line)};
}

FlagReference ScriptParser::ParseCondition(std::string_view text) {
  std::string name, elements;
  // The bracket form is tried first and neither pattern is anchored, so "x[1]:2" gives x and 1.
  if (RE2::PartialMatch(text, IndexedFlagPattern(), &name, &elements) ||
      RE2::PartialMatch(text, ColonFlagPattern(), &name, &elements)) {
    auto index = base::TryParseInt32(elements);
    // An index too large for 32 bits, as in lflg[99999999999], gives 0 and valid false.
    return {name, index.value_or(0), index.has_value()};
  }
  const bool hasDigit = std::any_of(text.begin(), text.end(), IsAsciiDigit);
  auto index = base::TryParseInt32(text);
  // The empty name marks texts with a digit: "5" gives index 5, "a1b" index 0 and not valid. A
  // plain word such as "true" gets IMMEDIATE and 0.
  return {hasDigit ? std::string() : std::string("IMMEDIATE"), index.value_or(0), index.has_value()};
}

// Two polynomials in z / 1000 that meet at scale 1 for z = 0. z = 1000 gives about 0.38 and z =
// -1000 about 2.46.
float ScriptParser::ConvertZtoScale(float z) {
  const float x = z / 1000.0f;
  if (z >= 0) {
    return 1.0f - 1.6265f * x + 2.6876f * x * x - 3.2485f * x * x * x + 2.0403f * x * x * x * x -
           0.4724f * x * x * x * x * x;
  }
  return 1.0f - 1.1874f * x + 1.6105f * x * x + 2.2212f * x * x * x + 0.8864f * x * x * x * x;
}

// Linear on both sides of 1, so it is no exact inverse of ConvertZtoScale: 0.5 gives 512, which
// converts back to about 0.56. Scale 1.5 gives -320.
int32_t ScriptParser::ConvertScaleToZ(float scale) {
  const float z = scale > 1.0f ? -640.0f * (scale - 1.0f) : 1024.0f * (1.0f - scale);
  return base::mathf::RoundToInt(z);
}

// Anything but "false" in whatever case or "0" counts as true, empty text included.
bool ScriptParser::ConvertBoolStrToBool(std::string_view text) {
  return !(base::ToLowerInvariant(text) == "false" || text == "0");
}

}  // namespace adv
