/*
 * Forwards language questions to the XYLanguageConfList singleton, so callers need not know that
 * class.
 */
#include "data/LanguageText.h"

#include "data/XYLanguageConfList.h"

namespace localText {

int getLanType() {
    return XYLanguageConfList::getInstance()->getLanType();
}

bool isEnglish() {
    return getLanType() == XYLanguageConfList::kEnglish;
}

std::string getStringBykey(std::string_view key) {
    return XYLanguageConfList::getInstance()->getString(key);
}

// The suffix goes at the very end, so a name passed with an extension would become "a.png_en" in
// English.
std::string fileToEn(std::string_view name) {
    std::string out(name);
    if (isEnglish()) out += "_en";
    return out;
}

} // namespace localText
