#include "ui/effects/hyphenation.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"

namespace {

using engine::ui::Text;

// The white-space class of "\s": ASCII controls, U+0085 and every Unicode separator (U+3000
// included).
constexpr const char* kWhiteSpace = "[\\t\\n\\v\\f\\r\\x{85}\\p{Z}]";

struct Span {
  size_t start;
  size_t length;
};

// Matches of `pattern` in `text`, as UTF-16 spans.
std::vector<Span> Matches(const std::u16string& text, const RE2& pattern) {
  std::vector<Span> spans;
  const std::string utf8 = base::ToUtf8(text);
  re2::StringPiece match;
  size_t pos = 0;
  while (pos < utf8.size() && pattern.Match(utf8, pos, utf8.size(), RE2::UNANCHORED, &match, 1)) {
    if (match.empty()) break;
    const size_t begin = static_cast<size_t>(match.data() - utf8.data());
    spans.push_back({base::Utf16Length(std::string_view(utf8).substr(0, begin)),
                     base::Utf16Length(std::string_view(match.data(), match.size()))});
    pos = begin + match.size();
  }
  return spans;
}

const Span* SpanAt(const std::vector<Span>& spans, size_t i) {
  for (const Span& s : spans) {
    if (s.start == i) return &s;
  }
  return nullptr;
}

const RE2& StartTag() {
  static const RE2 re(HyphenationJpnMW::RITCH_TEXT_START);
  return re;
}

const RE2& EndTag() {
  static const RE2 re(HyphenationJpnMW::RITCH_TEXT_END);
  return re;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// The closing tag of an opening tag; a colour tag without "#" stays as it is.
std::string ClosingTagOf(std::string tag) {
  static const RE2 size("<size=.*>");
  static const RE2 color("<color=#.*>");
  static const RE2 bold("<b.*>");
  static const RE2 italic("<i.*>");
  RE2::GlobalReplace(&tag, size, "</size>");
  RE2::GlobalReplace(&tag, color, "</color>");
  RE2::GlobalReplace(&tag, bold, "</b>");
  RE2::GlobalReplace(&tag, italic, "</i>");
  return tag;
}

std::string Joined(const std::vector<std::string>& parts, bool reversed) {
  std::string out;
  if (reversed) {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += *it;
  } else {
    for (const auto& p : parts) out += p;
  }
  return out;
}

}  // namespace

const std::u16string HyphenationJpnMW::HYP_FRONT =
    u",)]｝、。）〕〉》」』】〙〗〟’”｠»ァィゥェォッャュョヮヵヶっぁぃぅぇぉっゃゅょゎ‐゠–〜ー?!！？‼⁇⁈⁉・:;。.";
const std::u16string HyphenationJpnMW::HYP_BACK = u"(（[｛〔〈《「『【〘〖〝‘“｟«";
const std::u16string HyphenationJpnMW::HYP_LATIN =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<>=/().,#";

bool HyphenationJpnMW::CHECK_HYP_FRONT(char16_t c) { return HYP_FRONT.find(c) != std::u16string::npos; }
bool HyphenationJpnMW::CHECK_HYP_BACK(char16_t c) { return HYP_BACK.find(c) != std::u16string::npos; }
bool HyphenationJpnMW::IsLatin(char16_t c) { return HYP_LATIN.find(c) != std::u16string::npos; }

bool HyphenationJpnMW::IsSpace(char16_t c) {
  if (c == 0) return false;
  static const RE2 re(kWhiteSpace);
  return RE2::FullMatch(base::ToUtf8(std::u16string(1, c)), re);
}

std::vector<std::string> HyphenationJpnMW::GetWordList(const std::string& tmpText) {
  const std::u16string text = base::ToUtf16(tmpText);
  const std::vector<Span> starts = Matches(text, StartTag());
  const std::vector<Span> ends = Matches(text, EndTag());
  const bool splitTags = !starts.empty();
  std::vector<std::u16string> words;
  std::u16string word;
  auto endWord = [&] {
    words.push_back(word);
    word.clear();
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    if (splitTags) {
      const Span* tag = SpanAt(starts, i);
      if (!tag) tag = SpanAt(ends, i);
      if (tag) {
        endWord();
        words.push_back(text.substr(tag->start, tag->length));
        i = tag->start + tag->length;
        continue;
      }
    }
    const char16_t c = text[i];
    const char16_t next = i + 1 < n ? text[i + 1] : u'\0';
    const char16_t pre = i > 0 ? text[i - 1] : u'\0';
    const bool last = i + 1 == n;
    word += c;
    ++i;
    if (IsLineBreak(c) || IsLineBreak(next)) {
      endWord();
      continue;
    }
    if (IsSpace(pre) && CHECK_HYP_FRONT(c)) {
      if (words.empty()) {
        endWord();
        continue;
      }
      if (!IsLineBreak(pre)) {
        // The closing mark clings to what stands before the white space.
        words.back() += word;
        word.clear();
        continue;
      }
    }
    if (IsSpace(c) && IsSpace(next)) continue;
    if (IsLatin(c) != IsLatin(next)) {
      endWord();
      continue;
    }
    if (IsLatin(next) || CHECK_HYP_FRONT(next) || CHECK_HYP_BACK(c)) {
      if (last) endWord();
      continue;
    }
    endWord();
  }
  if (!word.empty()) endWord();
  std::vector<std::string> out;
  out.reserve(words.size());
  for (const auto& w : words) out.push_back(base::ToUtf8(w));
  return out;
}

float HyphenationJpnMW::GetTextWidth(Text& textComp, const std::string& message) {
  std::string saved = std::move(textComp.text);
  textComp.text = message;
  const float width = textComp.preferredWidth();
  textComp.text = std::move(saved);
  return width;
}

float HyphenationJpnMW::GetSpaceWidth(Text& textComp) {
  return GetTextWidth(textComp, "m m") - GetTextWidth(textComp, "mm");
}

std::string HyphenationJpnMW::GetHyphenationText(Text& textComp, const std::string& msg) {
  if (msg.empty()) return {};
  engine::RectTransform* rect = textComp.rectTransform();
  const float available = rect ? rect->RectSize().x : 0;
  const float spaceWidth = GetSpaceWidth(textComp);
  textComp.horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  std::vector<std::string> open, close;
  std::string out;
  float lineWidth = 0;
  for (const std::string& word : GetWordList(msg)) {
    if (RE2::PartialMatch(word, StartTag())) {
      open.push_back(word);
      close.push_back(ClosingTagOf(word));
      out += word;
      continue;
    }
    if (RE2::PartialMatch(word, EndTag())) {
      // A closing tag without an open one is copied through and pops nothing.
      if (!open.empty()) {
        open.pop_back();
        close.pop_back();
      }
      out += word;
      continue;
    }
    const std::string openTags = Joined(open, false);
    const std::string closeTags = Joined(close, true);
    const float width = GetTextWidth(textComp, openTags + word + closeTags);
    if (word == "\n") {
      lineWidth = 0;
    } else {
      lineWidth += width;
      if (word == " ") lineWidth += spaceWidth;
      if (lineWidth > available) {
        out += closeTags + "\n" + openTags;
        lineWidth = GetTextWidth(textComp, closeTags + "\n" + openTags + openTags + word + closeTags);
      }
    }
    out += word;
  }
  return out;
}

void CharLimiter::SetNumberOfLetters(int value) {
  _numberOfLetters = value;
  if (engine::ui::Graphic* g = graphic()) g->SetVerticesDirty();
}

namespace {

// Shared buffers of the letter modifiers; meshes are rebuilt one at a time.
std::vector<engine::ui::UIVertex>& LetterVertices() {
  static std::vector<engine::ui::UIVertex> vertices;
  return vertices;
}

void CopyVertices(const engine::ui::MeshBuilder& builder, std::vector<engine::ui::UIVertex>& out) {
  out = builder.Vertices();
}

}  // namespace

void CharLimiter::ModifyMesh(engine::ui::MeshBuilder& builder) {
  if (!IsActiveAndEnabled() || _numberOfLetters == -1) return;
  auto& vertices = LetterVertices();
  CopyVertices(builder, vertices);
  builder.Clear();
  const long long limit = std::min<long long>(static_cast<long long>(_numberOfLetters) * 4,
                                              static_cast<long long>(vertices.size()));
  for (long long v = 0; v + 4 <= limit; v += 4) {
    const auto i = static_cast<size_t>(v);
    builder.AddUIVertexQuad({vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]});
  }
}

void CharFader::SetCharAlpha(int index, std::uint8_t value) {
  charIndex = index;
  alpha = value;
  if (engine::ui::Graphic* g = graphic()) g->SetVerticesDirty();
}

void CharFader::ModifyMesh(engine::ui::MeshBuilder& builder) {
  if (!IsActiveAndEnabled() || charIndex == -1) return;
  auto& vertices = LetterVertices();
  CopyVertices(builder, vertices);
  builder.Clear();
  for (size_t v = 0; v + 4 <= vertices.size(); v += 4) {
    std::array<engine::ui::UIVertex, 4> quad{vertices[v], vertices[v + 1], vertices[v + 2], vertices[v + 3]};
    if (static_cast<int>(v / 4) == charIndex) {
      for (auto& q : quad) q.color.a = alpha;
    }
    builder.AddUIVertexQuad(quad);
  }
}

void TextFader::OnEnable() {
  if (!GetComponent<CharLimiter>()) GetNode()->AddComponent<CharLimiter>();
  if (!GetComponent<CharFader>()) GetNode()->AddComponent<CharFader>();
  charLimiter = GetComponent<CharLimiter>();
  charFader = GetComponent<CharFader>();
  charLimiter->SetEnabled(true);
  charFader->SetEnabled(true);
  _text = GetComponent<Text>();
  if (StartOnEnable) {
    currentLetterIndex = 0;
    currentCharFadeTime = 0;
  }
}

void TextFader::OnDisable() {
  if (auto* limiter = charLimiter.Get()) limiter->SetEnabled(false);
  if (auto* fader = charFader.Get()) fader->SetEnabled(false);
}

void TextFader::Update() {
  Text* text = _text.Get();
  CharLimiter* limiter = charLimiter.Get();
  CharFader* fader = charFader.Get();
  if (!text || !limiter || !fader) return;
  const std::u16string s = base::ToUtf16(text->text);
  const int length = static_cast<int>(s.size());
  if (IgnoreWhiteSpaces) {
    while (currentLetterIndex < length && s[static_cast<size_t>(currentLetterIndex)] == u' ') ++currentLetterIndex;
  }
  if (currentLetterIndex >= length) return;
  limiter->SetNumberOfLetters(currentLetterIndex + 1);
  currentCharFadeTime += engine::Time::deltaTime();
  const float fraction = currentCharFadeTime / CharFadeDuration;
  if (fraction < 1) {
    fader->SetCharAlpha(currentLetterIndex, static_cast<std::uint8_t>(fraction * 255));
    return;
  }
  fader->SetCharAlpha(currentLetterIndex, 255);
  ++currentLetterIndex;
  currentCharFadeTime = 0;
  if (currentLetterIndex >= length) SetEnabled(false);
}

void TextFader::PerformAnimation() {
  currentLetterIndex = 0;
  currentCharFadeTime = 0;
}

void TextFader::InitStart() {
  PerformAnimation();
  SetEnabled(true);
}

void RavEzedeLaw::Awake() {
  if (!_text) _text = GetComponent<Text>();
  if (Text* text = _text.Get()) text->SetText(kNotice);
}

const char* const RavEzedeLaw::kNotice =
    "■販売事業者\n本アプリケーションの運営事業者\n\n"
    "■運営統括責任者\n運営事業者の代表者\n\n"
    "■所在地\n請求があった場合には遅滞なく開示いたします。\n\n"
    "■電話番号\n請求があった場合には遅滞なく開示いたします。お問い合わせはアプリ内のお問い合わせ窓口をご利用ください。\n\n"
    "■お問い合わせ先\nアプリ内のメニューにある「お問い合わせ」からご連絡ください。受付内容を確認のうえ、順次ご返答いたします。\n\n"
    "■販売価格\n有償通貨の価格は、購入画面に表示される金額（消費税込み）とします。\n\n"
    "■商品代金以外の必要料金\nアプリのダウンロードおよびご利用時に発生する通信料は、お客様のご負担となります。\n\n"
    "■支払方法および支払時期\nご利用のアプリストアが定める決済方法によりお支払いいただきます。支払時期は各決済方法の定めによります。\n\n"
    "■お支払い可能な金額\n購入画面に表示される各商品の金額の範囲でお支払いいただけます。未使用の残高はアプリ内の所持数表示でご確認いただけます。\n\n"
    "■引渡時期\n決済手続きの完了後、直ちにアカウントへ付与されます。\n\n"
    "■返品およびキャンセル\n商品の性質上、購入後の返品、交換およびキャンセルには応じられません。ただし法令に定める場合を除きます。\n\n"
    "■未成年者のご購入\n未成年のお客様は、保護者の同意を得たうえでご購入ください。年齢に応じて月ごとの購入上限額を設けています。\n\n"
    "■動作環境\n推奨する端末および OS のバージョンは、アプリストアの商品ページに記載のとおりです。推奨環境以外では正常に動作しない場合があります。";
