// The pure text steps of the message command: the markup rewrite, the line-end marks and the
// weighted length that the auto mode waits by.
#pragma once

#include <string>
#include <string_view>

namespace adv::commands {

// "\n" marks become line breaks, "<T 0>" goes, the short colour and size tags become rich-text
// tags, and ASCII spaces become ideographic spaces.
std::string RewriteMessageMarkup(std::string_view message);

struct LineEnd {
  std::string text;  // without its end mark
  bool continueText = false;
  bool clickWait = true;
};
// A trailing "." continues without a tap, a trailing "&" continues after one.
LineEnd SplitLineEnd(std::string text);

// The weighted count of the UTF-16 units of `text`, rounded up.
int GetMessageLength(std::string_view text);

}  // namespace adv::commands
