#pragma once
// The run's language as the game's texts ask for it: its kind, the keyed texts and the pictures
// with an English variant. Main thread only.
#include <string>
#include <string_view>

namespace localText {

// Language kind of the run: 1 simplified Chinese, 2 traditional Chinese, 3 English.
int getLanType();
// Whether the run's language is English.
bool isEnglish();
// The keyed text of the run's language file, "%%" shown as "%"; empty when the key is missing.
std::string getStringBykey(std::string_view key);
// A picture name with its English variant: name + "_en" in English, the name otherwise.
std::string fileToEn(std::string_view name);

} // namespace localText
