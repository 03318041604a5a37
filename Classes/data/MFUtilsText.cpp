/*
 * Forwards language questions to the session's XYLanguageConfList, so the kind and the texts have
 * one owner.
 */
#include "shell/MFUtils.h"

#include "data/XYLanguageConfList.h"

int MFUtils::getLanType() {
    return XYLanguageConfList::getInstance()->getLanType();
}

bool MFUtils::isEnglish() {
    return getLanType() == XYLanguageConfList::kEnglish;
}

std::string MFUtils::getStringBykey(std::string_view key) {
    return XYLanguageConfList::getInstance()->getString(key);
}

// In English "set_btn" becomes "set_btn_en"; otherwise the name is unchanged.
std::string MFUtils::fileToEn(std::string_view name) {
    std::string out(name);
    if (isEnglish()) out += "_en";
    return out;
}
