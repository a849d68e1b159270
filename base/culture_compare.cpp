#include "base/culture_compare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace base {
namespace {

// ICU wants "ja_JP"; culture names use a hyphen.
std::string LocaleId(std::string_view culture) {
  std::string id(culture);
  for (char& c : id) {
    if (c == '-') c = '_';
  }
  return id;
}

const icu::Collator* CollatorFor(std::string_view culture) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>> collators;
  std::lock_guard lock(mutex);
  auto it = collators.find(culture);
  if (it != collators.end()) return it->second.get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::createCanonical(LocaleId(culture).c_str()), status));
  if (U_FAILURE(status)) {
    collator.reset();
  } else {
    // Kana type and width count (hiragana before katakana), as a culture compare without
    // ignore options does; the Japanese tailoring makes kana type a fourth-level difference.
    collator->setStrength(icu::Collator::QUATERNARY);
  }
  return collators.emplace(std::string(culture), std::move(collator)).first->second.get();
}

}  // namespace

int CultureCompare(std::string_view a, std::string_view b, std::string_view culture) {
  const icu::Collator* collator = CollatorFor(culture);
  if (!collator) collator = CollatorFor("");
  if (!collator) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace base
