// The hosts' words: the lounge's 23 line slots of each host, and the tarot screens' lines.
#pragma once

#include <string>

namespace kavro::scenes::home::admiral_lounge {

struct HostLine {
  const char* face;  // the face layer, such as "kvr1H03Za"
  const char* text;
};

struct Host {
  const char* key;
  const char* japanName;
  const char* body;         // the body layer
  const char* defaultFace;  // the window's picture before any line
  float x, y, width, height;  // the window picture's anchored position and size
  HostLine lines[23];
};

// "Kavro", "Cain", "Emzara"; any other key reads "Kavro"'s.
const Host& HostOf(const std::string& key);

// The picture name of a line: body and face joined by '+'.
std::string Picture(const Host& host, const char* face);

}  // namespace kavro::scenes::home::admiral_lounge

namespace kavro::scenes::home::admiral_lounge::tarot {

// The tarot room's opening and closing lines, 1 to 3, and the card effect's host lines.
const admiral_lounge::HostLine& StartLine(int r);
const admiral_lounge::HostLine& EndLine(int r);
const char* ItemDescriptionLine(int r);
const char* TarotCompleteLine();

}  // namespace kavro::scenes::home::admiral_lounge::tarot
