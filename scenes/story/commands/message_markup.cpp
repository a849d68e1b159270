/*
 * Turns script text into window text, takes off the end mark that controls continuation, and
 * weighs a text for the auto-mode wait. The steps hold no state; the message command rewrites
 * first, splits second, and measures the raw text.
 */
#include "scenes/story/commands/message_markup.h"

#include <cmath>

#include "base/text.h"

namespace adv::commands {

std::string RewriteMessageMarkup(std::string_view message) {
  std::string text = base::Replace(message, "\\n", "\n");
  // This tag contains a space, so it must go before the last step changes the spaces.
  text = base::Replace(text, "<T 0>", "");
  // `<cFF0000>` becomes `<color=#FF0000>`. The long tag begins with the same letters, so a second
  // pass over finished text would damage it.
  text = base::Replace(text, "<c", "<color=#");
  text = base::Replace(text, "</c>", "</color>");
  text = base::Replace(text, "<s", "<size=");
  text = base::Replace(text, "</s>", "</size>");
  return base::Replace(text, " ", "\u3000");
}

LineEnd SplitLineEnd(std::string text) {
  LineEnd end;
  // One mark is removed at most: `wait..` is shown as `wait.` and continues.
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
    end.continueText = true;
    end.clickWait = false;
  } else if (!text.empty() && text.back() == '&') {
    text.pop_back();
    end.continueText = true;
    end.clickWait = true;
  }
  end.text = std::move(text);
  return end;
}

namespace {

bool In(char16_t c, char16_t lo, char16_t hi) { return c >= lo && c <= hi; }

}  // namespace

// Kana, letters and digits weigh 1 and ideographs 1.5; spaces, ASCII punctuation and surrogates
// weigh nothing. One ideograph gives 1.5 and is rounded up to 2.
int GetMessageLength(std::string_view text) {
  const std::u16string units = base::ToUtf16(text);
  double length = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (In(c, 0x3041, 0x309F) || c == 0x30FC || c == 0x30A0) {
      length += 1;
    } else if (In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FCF) || In(c, 0xF900, 0xFAFF)) {
      length += 1.5;
    } else if (In(c, 0xFF65, 0xFF9F) || In(c, 0x3099, 0x309C) || In(c, 0x30A0, 0x30FF) || In(c, 0x31F0, 0x31FF) ||
               In(c, u'0', u'9') || In(c, 0xFF10, 0xFF19) || In(c, 0xFF21, 0xFF3A) || In(c, 0xFF41, 0xFF5A) ||
               In(c, u'A', u'Z') || In(c, u'a', u'z') || c == 0x2013 || c == 0x2014 || c == 0x2015 || c == 0x2026) {
      length += 1;
    } else if (c == 0x3001) {
      // A comma counts anywhere, a full stop only when more text follows.
      length += 1;
    } else if (c == 0x3002 && i + 1 < units.size()) {
      length += 1;
    }
  }
  return static_cast<int>(std::ceil(length));
}

}  // namespace adv::commands
