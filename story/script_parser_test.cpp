/*
 * Checks the parser by feeding it short scripts and comparing the commands, counters and errors
 * that come out. A shared fixture loads a script, drains Next and collects reported errors, while
 * other tests call Load, Jump and the look-ahead methods directly. Many tests are tables of cases,
 * with the script printed on failure. Several scripts in one test run through the same parser, so
 * templates and presets defined earlier remain in force there.
 */
#include "story/script_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "story/script_diagnostics.h"

namespace adv {
namespace {

using Fields = std::map<std::string, std::optional<std::string>>;

// GoogleTest builds a new fixture for each test, so parser state and collected errors do not pass
// from one test to another.
class ScriptParserTest : public ::testing::Test {
 protected:
  // Loads and reads to the end. The parser keeps its state afterwards, so a test can look at
  // scripts or templates once the commands are out.
  std::vector<ScriptParser::CommandPtr> RunAll(std::string_view script, int32_t pc = 0) {
    _parser.Load(script, "test", pc);
    std::vector<ScriptParser::CommandPtr> out;
    while (auto c = _parser.Next()) out.push_back(c);
    return out;
  }
  // Copying into a sorted map makes the comparison independent of the order in which operands were
  // set.
  static Fields OperandsOf(const ScriptCommand& c) {
    Fields f;
    for (const auto& [k, v] : c.operand) f[k] = v;
    return f;
  }

  ScriptParser _parser;
  std::vector<std::string> _errors;
  // Declared after _errors, which it writes to: members are destroyed in reverse order, so the
  // handler goes first.
  ScopedScriptErrorHandler _handler{[this](std::string_view m, std::string_view c) {
    _errors.push_back(std::string(m) + " @ " + std::string(c));
  }};
};

TEST_F(ScriptParserTest, CommandLinesFillRecords) {
  struct Case {
    std::string script;
    std::string action;
    std::string subAction;
    int32_t number;
    bool async;
    Fields fields;
  };
  // The rows pin the less obvious rules: position names replaced by numbers, a named parameter
  // using up a position, blanks collapsed inside quotes, and a comparison with a negative number
  // falling back to its first condition.
  const std::vector<Case> cases = {
      {"bg room 500", "bg", "room", 0, false, {{"FILE", "room"}, {"TIME", "500"}}},
      {"bg FILE:\"my room\", TIME:500", "bg", "FILE:\"my room\"", 0, false,
       {{"FILE", "my room"}, {"TIME", "500"}}},
      {"se FILE:a,VOL:80", "se", "FILE:a", 0, false, {{"FILE", "a"}, {"VOL", "80"}}},
      {"select Yes No OUTLINE:Pick", "select", "Yes", 0, false,
       {{"0", "Yes"}, {"1", "No"}, {"OUTLINE", "Pick"}}},
      {"wait 100 1 x", "wait", "100", 0, false, {{"TIME", "100"}, {"CLICK", "1"}, {"2", "x"}}},
      {"jump A:start", "jump", "A:start", 0, false, {{"LABEL", "start"}}},
      {"lwrk[2] = lwrk[2] + 1", "lwrk", "=", 2, false,
       {{"EQUAL", "="}, {"VALUE", "lwrk[2]"}, {"2", "+"}, {"3", "1"}}},
      {"if lflg[3] == 1", "if", "", 0, false,
       {{"CONDITION1", "lflg"}, {"ELEMENTNUM1", "3"}, {"OPERATOR", "=="}, {"CONDITION2", ""},
        {"ELEMENTNUM2", "1"}}},
      {"if true", "if", "", 0, false, {{"CONDITION1", "IMMEDIATE"}, {"ELEMENTNUM1", "0"}}},
      {"if lwrk[0] >= -1", "if", "", 0, false, {{"CONDITION1", "lwrk"}, {"ELEMENTNUM1", "0"}}},
      {"@EnableWindowEx 500", "@EnableWindowEx", "500", 0, false, {{"SPEED", "500"}}},
      {".bustshot2 FILE:a", "bustshot", "FILE:a", 2, true, {{"FILE", "a"}}},
      {"bustshot[12] FILE:a", "bustshot", "FILE:a", 12, false, {{"FILE", "a"}}},
      {"bg room MASK:m 500", "bg", "room", 0, false, {{"FILE", "room"}, {"MASK", "500"}}},
      {"voice FILE:a//b", "voice", "FILE:a", 0, false, {{"FILE", "a"}}},
      {"\xE3\x80\x80\xE3\x80\x80se\xE3\x80\x80" "a\t80", "se", "a", 0, false,
       {{"FILE", "a"}, {"VOL", "80"}}},
      {"telop \"one  , two\xC2\xA5nthree\"", "telop", "one,two\nthree", 0, false,
       {{"TEXT", "one,two\nthree"}}},
      {"bg FILE: TIME:12:30", "bg", "FILE:", 0, false, {{"FILE", ""}, {"TIME", "12"}}},
      {"@DrawSprite 4 pic", "@DrawSprite", "4", 4, false, {{"NUMBER", "4"}, {"FILE", "pic"}}},
  };
  for (const Case& k : cases) {
    auto commands = RunAll(k.script);
    // ASSERT rather than EXPECT, because the lines below read commands[0].
    ASSERT_EQ(commands.size(), 1u) << k.script;
    const ScriptCommand& c = *commands[0];
    EXPECT_EQ(c.action, k.action) << k.script;
    EXPECT_EQ(c.subAction, k.subAction) << k.script;
    EXPECT_EQ(c.number, k.number) << k.script;
    EXPECT_EQ(c.async, k.async) << k.script;
    EXPECT_EQ(OperandsOf(c), k.fields) << k.script;
  }
  // None of these odd but accepted lines may raise a script error.
  EXPECT_TRUE(_errors.empty());
}

TEST_F(ScriptParserTest, MessageLines) {
  struct Case {
    std::string script;
    std::vector<std::pair<std::optional<std::string>, std::string>> messages;  // NAME, MESSAGE
  };
  // The literals are split so that the hex escape does not take the "A" of the name as another
  // digit.
  const std::string aya = "\xE3\x80\x90" "Aya\xE3\x80\x91\xEF\xBC\x9A";
  const std::string ken = "\xE3\x80\x90" "Ken\xE3\x80\x91\xEF\xBC\x9A";
  // Rows with a line break test when a second line is joined: plain text is, while a label, a
  // command, a blank line or a new speaker ends the message. The row "Look:" has no separator, so
  // the whole line ends in a colon and counts as a label.
  const std::vector<Case> cases = {
      {aya + "Hello", {{"Aya", "Hello"}}},
      {"Hello there", {{std::nullopt, "Hello there"}}},
      {":bg is a word", {{std::nullopt, "bg is a word"}}},
      {"\xEF\xBC\x9A" "bg x", {{std::nullopt, "bg x"}}},
      {aya + "Hi\nSee you", {{"Aya", "Hi\nSee you"}}},
      {aya + "Hi\n" + ken + "Yo", {{"Aya", "Hi"}, {"Ken", "Yo"}}},
      {aya + "Hi\nstart:", {{"Aya", "Hi"}}},
      {aya + "Hi\nbg room", {{"Aya", "Hi"}}},
      {aya + "Hi\n\nmore", {{"Aya", "Hi"}, {std::nullopt, "more"}}},
      {aya + "Look:", {}},
      {"x" + aya + "text", {{"Aya", "text"}}},
      {"se12 FILE:a", {{std::nullopt, "se12 FILE:a"}}},
  };
  for (const Case& k : cases) {
    std::vector<ScriptParser::CommandPtr> commands;
    for (auto& c : RunAll(k.script)) {
      // Commands such as the "bg room" of one row also come out and are left aside here.
      if (c->action == "message") commands.push_back(c);
    }
    ASSERT_EQ(commands.size(), k.messages.size()) << k.script;
    for (size_t i = 0; i < commands.size(); ++i) {
      EXPECT_EQ(commands[i]->action, "message") << k.script;
      // NAME has to be set even without a speaker; it then holds no value, which the next check
      // compares.
      EXPECT_TRUE(commands[i]->IsSet("NAME")) << k.script;
      EXPECT_EQ(commands[i]->Get("NAME"), k.messages[i].first) << k.script;
      EXPECT_EQ(commands[i]->Get("MESSAGE"), k.messages[i].second) << k.script;
    }
  }
}

TEST_F(ScriptParserTest, JoinedMessageKeepsCodeAndBlanksTheEntry) {
  auto commands = RunAll("Hi\nSee you\nbg a");
  ASSERT_EQ(commands.size(), 2u);
  // The code joins both lines without a break, while the message itself keeps one.
  EXPECT_EQ(commands[0]->code, "[1] HiSee you");
  EXPECT_EQ(commands[0]->number, 0);
  EXPECT_EQ(_parser.scripts[1], "");
  EXPECT_EQ(commands[1]->lineNumber, 3);
  auto se = RunAll("se12 FILE:a");
  // The digit is cut before the name turns out to be no keyword, so the message keeps number 2.
  EXPECT_EQ(se[0]->number, 2);
}

TEST_F(ScriptParserTest, CommentsKeepOrMoveLineNumbers) {
  auto inline_comment = RunAll("bg a\nbg b\nbg c\nbg d\nbg FILE:a /* note */ X:10\nwait 1");
  ASSERT_EQ(inline_comment.size(), 7u);
  EXPECT_EQ(inline_comment[4]->line, "bg FILE:a");
  EXPECT_EQ(inline_comment[5]->line, "X:10");
  EXPECT_EQ(inline_comment[6]->lineNumber, 7);

  auto block = RunAll("bg a\n/*\ntext\nmore\n*/\nwait 1");
  ASSERT_EQ(block.size(), 2u);
  // The comment touches three lines before its closing mark and leaves three breaks, so the
  // numbering holds.
  EXPECT_EQ(block[1]->lineNumber, 6);

  auto crlf = RunAll("bg a\r\n/*\r\nx\r\n*/wait 1\r\nse b");
  ASSERT_EQ(crlf.size(), 3u);
  EXPECT_EQ(crlf[1]->line, "wait 1");
  EXPECT_EQ(crlf[1]->lineNumber, 4);
  EXPECT_EQ(crlf[2]->lineNumber, 5);

  // An unterminated comment leaves the rest as it is.
  auto open = RunAll("/* a */bg a\n/* open\nwait 1");
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[0]->line, "bg a");
  EXPECT_EQ(open[1]->line, "/* open");
}

TEST_F(ScriptParserTest, HeaderLinesRunFirst) {
  std::string script;
  // Nineteen "wait" lines put the two header lines at the end, at indexes 19 and 20, to show that
  // they still run first.
  for (int i = 1; i < 20; ++i) script += "wait " + std::to_string(i) + "\n";
  script += "!bgm FILE:a\n!import AS:x\n";
  auto commands = RunAll(script);
  ASSERT_EQ(commands.size(), 21u);
  EXPECT_EQ(commands[0]->action, "bgm");
  // Header lines run before the counter moves, so they share number 1 with the first script line.
  EXPECT_EQ(commands[0]->lineNumber, 1);
  // "import" is not cut loose from its "!" because the two together are the keyword.
  EXPECT_EQ(commands[1]->action, "!import");
  EXPECT_EQ(commands[1]->Get("AS"), "x");
  EXPECT_EQ(commands[2]->lineNumber, 1);
  EXPECT_EQ(_parser.scripts[19], "");
}

TEST_F(ScriptParserTest, TemplatesExpandWithPlaceholders) {
  auto commands = RunAll(
      "template fade\nbg FILE:{0}\nwait TIME:{1}\nend\nfade room 500\nfade hall\nse x");
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0]->line, "bg FILE:room");
  EXPECT_EQ(commands[0]->code, "<color=#88f>[6] bg FILE:room</color>");
  EXPECT_EQ(commands[1]->Get("TIME"), "500");
  EXPECT_EQ(commands[3]->line, "wait TIME:");
  // "fade hall" passes no second parameter, so {1} becomes empty text and TIME is set to it.
  EXPECT_EQ(commands[3]->Get("TIME"), "");
  EXPECT_EQ(commands[4]->line, "se x");
  EXPECT_EQ(_parser.templates.at("fade").size(), 2u);
}

TEST_F(ScriptParserTest, TemplateEdgeCases) {
  // A call on the last line yields nothing, and its queued lines do not leak into the next load.
  auto last = RunAll("template t\nse a\nend\nbg x\nt");
  // Only "bg x" comes out: after the call the counter is at the end, and Next stops before reading
  // the queue.
  ASSERT_EQ(last.size(), 1u);
  auto next = RunAll("wait 1");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0]->action, "wait");

  // Templates persist across loads; nested calls are queued behind the caller's lines.
  auto nested = RunAll("template outer\ninner\nse b\nend\ntemplate inner\nse a\nend\nwait 0");
  auto again = RunAll("outer\nwait 9");
  ASSERT_EQ(again.size(), 3u);
  // "se b" comes before "se a" because the body of inner joins the queue behind the lines that
  // outer still has waiting.
  EXPECT_EQ(again[0]->Get("FILE"), "b");
  EXPECT_EQ(again[1]->Get("FILE"), "a");
  EXPECT_EQ(again[2]->Get("TIME"), "9");

  // An unclosed definition takes the rest of the script.
  auto unclosed = RunAll("template u\nbg a\n!bgm b");
  EXPECT_TRUE(unclosed.empty());
  // Lines of a template body keep their "!", as they are not sorted into the header.
  EXPECT_EQ(_parser.templates.at("u"), (std::vector<std::string>{"bg a", "!bgm b"}));
}

TEST_F(ScriptParserTest, RecursiveTemplateIsReportedNotHung) {
  // Each call takes one line from the queue and adds two, so the queue grows by one. The bound of
  // 1000 expansions is passed long before that of 10000 queued lines.
  auto commands = RunAll("template loop\nloop\nloop\nend\nloop\nwait 1\nwait 2");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0]->Get("TIME"), "1");
  // One error, not one per queued call, since the queue is dropped with it.
  ASSERT_EQ(_errors.size(), 1u);
  EXPECT_NE(_errors[0].find("Template expansion does not end: loop"), std::string::npos);

  // Many script lines calling a template that yields no command stay within the bound.
  std::string many = "template p\n#a:X:1\nend\n";
  // 3000 calls exceed the bound of 1000 in a single Next, but the count restarts with each script
  // line, so no error may come.
  for (int i = 0; i < 3000; ++i) many += "p\n";
  _errors.clear();
  auto after = RunAll(many + "wait 1");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]->action, "wait");
  EXPECT_TRUE(_errors.empty());
}

TEST_F(ScriptParserTest, CharacterPresets) {
  auto commands = RunAll(
      "#hero:X:100 Y:\"20\",FILE:h\n#near:X:5,Y:-5 Z:close\n"
      "bustshot CH:hero X:10\nbustshot CH:hero+near\nbustshot CH:ghost X:1");
  ASSERT_EQ(commands.size(), 3u);
  // The X behind CH replaces the 100 of the preset.
  EXPECT_EQ(OperandsOf(*commands[0]), (Fields{{"X", "10"}, {"Y", "20"}, {"FILE", "h"}}));
  EXPECT_EQ(OperandsOf(*commands[1]),
            (Fields{{"X", "105"}, {"Y", "15"}, {"FILE", "h"}, {"Z", "close"}}));
  // An unknown preset is reported, yet the remaining parameters of the line still apply.
  EXPECT_EQ(OperandsOf(*commands[2]), (Fields{{"X", "1"}}));
  ASSERT_EQ(_errors.size(), 1u);
  EXPECT_NE(_errors[0].find("ghost"), std::string::npos);
}

TEST_F(ScriptParserTest, BadSlotIndexIsReportedAndSkipped) {
  // The second line is meant as text, but a bracket in its first word is read as a slot, so it is
  // reported and skipped like the first.
  auto commands = RunAll("bg[x] FILE:a\n[note] hi\nwait 1");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0]->action, "wait");
  EXPECT_EQ(_errors.size(), 2u);
}

TEST_F(ScriptParserTest, RestoringDropsMessageLines) {
  bool loadEnd = false;
  int skipped = 0;
  _parser.SetHooks({[&] { return loadEnd; }, [&] { ++skipped; }});
  // Loaded directly, as RunAll would drain the script before loadEnd can change.
  _parser.Load("Hello\nbg a\nHi", "t", 0);
  auto c = _parser.Next();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->action, "bg");
  // "Hello" is dropped within the same call that returns "bg a".
  EXPECT_EQ(skipped, 1);
  loadEnd = true;
  c = _parser.Next();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->action, "message");
}

TEST_F(ScriptParserTest, JumpToLabel) {
  // "start:" and "Start: again" are the same label without case; the jump has to take the first,
  // at index 1, and resume at 2.
  _parser.Load("bg a\nstart:\nwait 1\nStart: again\nEND:\nse x", "t", 0);
  _parser.JumpToLabel("START", false);
  EXPECT_EQ(_parser.ProgramCounter, 2);
  EXPECT_EQ(_parser.Next()->action, "wait");
  _parser.JumpToLabel("end", false);
  EXPECT_EQ(_parser.Next()->action, "se");
  _parser.JumpToLabel("missing", false);
  // An unknown label moves to the line count, here 6, where Next returns nullptr.
  EXPECT_EQ(_parser.ProgramCounter, 6);
  EXPECT_EQ(_parser.Next(), nullptr);
}

TEST_F(ScriptParserTest, BlockSkips) {
  struct Case {
    std::string script;
    bool toElse;
    std::string resumesAt;  // action of the next command, "" for the end
  } cases[] = {
      {"if A\nif B\nx\nendif\nelse\ny\nendif\nz", true, "y"},
      {"if A\nx\nelse\ny\nendif\nz", false, "z"},
      {"if A\nA\nif x\nC\nendif\nB\nendif\nz", true, "z"},
      {"if A\nA\n.if x\nelse\ny\nendif\nz", true, "y"},
      {"if A\nA\nif1 x\nelse\ny\nendif\nz", true, "y"},
      {"if A\nx\nelse\ny", false, ""},
  };
  for (const Case& k : cases) {
    // Starting at 1 puts the counter just behind the opening "if", as it is after Next has
    // returned that command.
    _parser.Load(k.script, "t", 1);
    _parser.JumpToLabel("endif", k.toElse);
    auto c = _parser.Next();
    if (k.resumesAt.empty()) {
      EXPECT_EQ(c, nullptr) << k.script;
    } else {
      ASSERT_TRUE(c) << k.script;
      // The lines to resume at begin with a distinct letter, so one character tells which was
      // reached.
      EXPECT_EQ(c->line.substr(0, 1), k.resumesAt) << k.script;
    }
  }
}

TEST_F(ScriptParserTest, GetLabelIndex) {
  // The comment spans indexes 1 and 2 and leaves both blank, so the label stays at 3.
  EXPECT_EQ(ScriptParser::GetLabelIndex("bg a\n/* x\n*/\nIntro:\nwait 1", "intro"), 3);
  EXPECT_EQ(ScriptParser::GetLabelIndex("bg a\nse b\nIntro:", "intro"), 2);
  // The "!Intro:" line is passed over although its name would match without the mark.
  EXPECT_EQ(ScriptParser::GetLabelIndex("!Intro:\nintro: // c", "INTRO"), 1);
  EXPECT_EQ(ScriptParser::GetLabelIndex("bg a", "intro"), -1);
}

TEST_F(ScriptParserTest, BackToScript) {
  std::vector<std::string> lines(45, "bg a");
  lines[27] = "";
  lines[28] = ".bg b";
  lines[29] = ".se c";
  lines[30] = "scene room";
  _parser.scripts = lines;
  EXPECT_EQ(_parser.BackToScript("scene", 40), 28);
  EXPECT_EQ(_parser.ProgramCounter, 28);
  _parser.scripts[29] = "bg d";
  // With a plain command at 29 nothing is async directly before the scene, so its own index comes
  // back.
  EXPECT_EQ(_parser.BackToScript("scene", 40), 30);
  EXPECT_EQ(_parser.BackToScript("scene", 20), 0);
  // A start beyond the end is pulled back to the last line, 44, and still finds the scene.
  EXPECT_EQ(_parser.BackToScript("scene", 1000), 30);
  _parser.scripts[29] = ".se c";
  EXPECT_EQ(_parser.BackToScript(31), 28);
  EXPECT_EQ(_parser.BackToScript(-5), 0);
  _parser.scripts.clear();
  // An empty script must give 0 and not touch scripts.
  EXPECT_EQ(_parser.BackToScript("scene", 3), 0);
  EXPECT_EQ(_parser.GetPreviousMessageAfterward(3), 0);
}

TEST_F(ScriptParserTest, LookAhead) {
  const std::string aya = "\xE3\x80\x90" "Aya\xE3\x80\x91\xEF\xBC\x9A";
  // Indexes after loading: 0 to 2 the blanked template, 3 "bg a", 4 blank, 5 the template call, 6
  // the scene, 7 the last message.
  _parser.Load("template talk\n" + aya + "{0}\nend\nbg a\n\ntalk hi\nscene x\n" + aya + "z", "t", 0);
  EXPECT_EQ(_parser.GetNextMessageName(), "Aya");
  // Looking ahead must not move the counter.
  EXPECT_EQ(_parser.ProgramCounter, 0);
  _parser.Jump(6);
  // The scene at 6 comes before the message at 7, so the answer is empty text and not "Aya".
  EXPECT_EQ(_parser.GetNextMessageName(), "");
  _parser.Jump(8);
  EXPECT_EQ(_parser.GetNextMessageName(), std::nullopt);
  // "bg a" at 3 is passed over, then the blank line at 4 ends the search.
  EXPECT_EQ(_parser.GetNextTalkCharacterName(3), "");
  EXPECT_EQ(_parser.GetNextTalkCharacterName(7), "Aya");
  EXPECT_EQ(_parser.GetPreviousMessageAfterward(7), 7);
  EXPECT_EQ(_parser.GetCommandName(".bustshot2 a"), "bustshot");
  EXPECT_EQ(_parser.GetCommandName("label:"), "");
  EXPECT_EQ(_parser.GetCommandName("#p:X:1"), "");
  EXPECT_EQ(_parser.GetCommandName(":bg"), "bg");
  EXPECT_TRUE(_parser.IsMessageCommand("hello"));
  EXPECT_FALSE(_parser.IsMessageCommand("talk"));
  EXPECT_FALSE(_parser.IsMessageCommand("bg"));
  EXPECT_TRUE(ScriptParser::IsNewSceneCommand("execute"));

  _parser.Load("bg a\nscene erase\nscene room+night 500", "t", 0);
  // "scene erase" names no background and is skipped; the part from "+" on is cut.
  EXPECT_EQ(_parser.GetFirstSceneTextureName(), "room");
  _parser.Load("bg a", "t", 0);
  EXPECT_EQ(_parser.GetFirstSceneTextureName(), std::nullopt);
}

TEST_F(ScriptParserTest, ParseCondition) {
  struct Case {
    const char* text;
    const char* name;
    int32_t index;
    bool valid;
  } cases[] = {
      {"lflg[3]", "lflg", 3, true},  {"lwrk:0", "lwrk", 0, true},  {"5", "", 5, true},
      {"-2", "", -2, true},          {"true", "IMMEDIATE", 0, false}, {"a1b", "", 0, false},
      {"x[1]:2", "x", 1, true},      {"lflg[99999999999]", "lflg", 0, false},
  };
  // The rows cover both reference forms, plain numbers, words, mixed text and an index beyond 32
  // bits, which gives 0 and not valid.
  for (const Case& k : cases) {
    FlagReference r = ScriptParser::ParseCondition(k.text);
    EXPECT_EQ(r.name, k.name) << k.text;
    EXPECT_EQ(r.index, k.index) << k.text;
    EXPECT_EQ(r.valid, k.valid) << k.text;
  }
}

// Empty and separator-only lines must give one empty entry. In the row of six characters around x,
// the first two quotes form an empty parameter, the next pair encloses x and the last quote is
// dropped.
TEST_F(ScriptParserTest, GetParametersCutting) {
  struct Case {
    const char* line;
    std::vector<std::string> params;
  } cases[] = {
      {"", {""}},
      {"  ,, ", {""}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"K:\"x y\" z", {"K:\"x y\"", "z"}},
      {"a\"b", {"a", "b"}},
      {"\"\"\"x\"\"", {"", "x"}},
      {"a  ,  b", {"a", "b"}},
      {"\"unclosed", {"unclosed"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ScriptParser::GetParameters(k.line), k.params) << k.line;
  }
}

TEST_F(ScriptParserTest, ValueConversions) {
  EXPECT_FLOAT_EQ(ScriptParser::ConvertZtoScale(0), 1.0f);
  // At z = 1000 each power of x is 1, so the result is the plain sum of the coefficients; at -1000
  // the odd powers change sign.
  EXPECT_NEAR(ScriptParser::ConvertZtoScale(1000), 1 - 1.6265 + 2.6876 - 3.2485 + 2.0403 - 0.4724, 1e-5);
  EXPECT_NEAR(ScriptParser::ConvertZtoScale(-1000), 1 + 1.1874 + 1.6105 - 2.2212 + 0.8864, 1e-5);
  EXPECT_EQ(ScriptParser::ConvertScaleToZ(1.5f), -320);
  EXPECT_EQ(ScriptParser::ConvertScaleToZ(0.5f), 512);
  EXPECT_EQ(ScriptParser::ConvertScaleToZ(1.0f - 0.5f / 1024.0f), 0);  // 0.5 rounds to even
  EXPECT_FALSE(ScriptParser::ConvertBoolStrToBool("FaLsE"));
  EXPECT_FALSE(ScriptParser::ConvertBoolStrToBool("0"));
  EXPECT_TRUE(ScriptParser::ConvertBoolStrToBool("no"));
}

TEST_F(ScriptParserTest, KeywordTable) {
  const auto& table = ScriptParser::commandParameters();
  // Adding or removing a keyword means changing this count too.
  EXPECT_EQ(table.size(), 79u);
  EXPECT_EQ(table.at("autoclickwait"), std::vector<std::string>{"Time"});
  EXPECT_TRUE(ScriptParser::IsKeyword("SetTutorialMask"));
  EXPECT_FALSE(ScriptParser::IsKeyword("message"));
  // Keywords are compared with case, unlike labels.
  EXPECT_FALSE(ScriptParser::IsKeyword("BG"));
}

}  // namespace
}  // namespace adv
