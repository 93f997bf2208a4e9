/*
 * Moves the C library's character category to UTF-8, trying the current language first and the
 * plain C locale after it.
 */
#include "ui/utf8_locale.h"

#include <QByteArrayView>
#include <clocale>
#include <string>
#include <string_view>

namespace {

// Whether a locale name such as "zh_CN.UTF-8" or "C.utf8@euro" names UTF-8.
bool NamesUtf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  // Cuts a modifier: "C.utf8@euro" leaves "utf8". Without an '@', find gives npos and the whole
  // codeset stays.
  codeset = codeset.substr(0, codeset.find('@'));
  const QByteArrayView set(codeset.data(), static_cast<qsizetype>(codeset.size()));
  return set.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
         set.compare("utf8", Qt::CaseInsensitive) == 0;
}

}  // namespace

void UseUtf8CharacterLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied because later setlocale calls may overwrite the returned string.
  const std::string name = current ? current : "C";
  if (NamesUtf8(name)) return;
  const std::string language = name.substr(0, name.find_first_of(".@"));
  // Candidates run from closest to most general: "de_DE.ISO-8859-1" tries "de_DE.UTF-8" first. A
  // failed setlocale changes nothing, so if none is installed the locale stays as it was.
  for (const std::string& candidate :
       {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")}) {
    if (std::setlocale(LC_CTYPE, candidate.c_str())) return;
  }
}
