/*
 * Picks one language from the host's code, loads that language's JSON text file and answers key
 * lookups from it. The source pointer and the list both live in the current GameSession, so
 * setLanguageSource has to come before the session's first getInstance(); a source set later is
 * not asked in that session. A file that fails to load leaves an empty document, and lookups then
 * return empty texts.
 */
#include "XYLanguageConfList.h"

#include "JsonRead.h"

#include "core/GameSession.h"

#include "engine/base/Log.h"

namespace {

// The session's source; a new session starts without one.
struct SourceSlot {
    XYLanguageConfList::LanguageSource* source = nullptr;
};
XYLanguageConfList::LanguageSource*& languageSource() {
    return GameSession::current().one<SourceSlot>([] { return new SourceSlot; })->source;
}

} // namespace

void XYLanguageConfList::setLanguageSource(LanguageSource* source) {
    languageSource() = source;
}

XYLanguageConfList* XYLanguageConfList::getInstance() {
    // Chosen once per session; a language change on the device shows at the next start.
    return GameSession::current().one<XYLanguageConfList>(
        [] {
            LanguageSource* source = languageSource();
            return new XYLanguageConfList(source ? source->languageCode() : std::string{});
        },
        [](XYLanguageConfList* list) { list->release(); });
}

int XYLanguageConfList::chooseKind(std::string_view hostCode) {
    if (hostCode == "zh-CN") return kSimplifiedChinese;
    if (hostCode == "zh-TW") return kTraditionalChinese;
    return kEnglish;
}

const char* XYLanguageConfList::textFileForKind(int kind) {
    switch (kind) {
    case kSimplifiedChinese:
        return "conf/language_font_ch.txt";
    case kTraditionalChinese:
        return "conf/language_font_tw.txt";
    default:
        return "conf/language_font_en.txt";
    }
}

std::string XYLanguageConfList::displayText(std::string_view raw) {
    // The files write a percent sign as "%%"; the texts are never used as formats.
    std::string out;
    out.reserve(std::min(raw.size(), kMaxTextBytes));
    for (std::size_t i = 0; i < raw.size() && out.size() < kMaxTextBytes; ++i) {
        out.push_back(raw[i]);
        // Skips the second sign of a pair, so "50%%" becomes "50%" and "%%%" becomes "%%"; a
        // single sign stays.
        if (raw[i] == '%' && i + 1 < raw.size() && raw[i + 1] == '%') ++i;
    }
    return out;
}

XYLanguageConfList::XYLanguageConfList(std::string_view hostCode) : m_lanType(chooseKind(hostCode)) {
    if (auto document = JsonRead::loadDocument(textFileForKind(m_lanType))) {
        if (document->isObject())
            m_document = std::move(*document);
        else
            ENGINE_LOGW("language file %s is not a JSON object; every text is empty",
                        textFileForKind(m_lanType));
    }
}

std::string XYLanguageConfList::getString(std::string_view key) const {
    // The key is passed as begin and end pointers because a string_view need not end in a zero
    // byte. The object check covers the null document left by a failed load.
    const Json::Value* text =
        m_document.isObject() ? m_document.find(key.data(), key.data() + key.size()) : nullptr;
    // A value that is present but not a string counts as missing too.
    if (text && text->isString()) return displayText(text->asString());
    if (m_reportedKeys.insert(std::string(key)).second)
        ENGINE_LOGW("%s: no text for key \"%.*s\"", textFileForKind(m_lanType), static_cast<int>(key.size()),
                    key.data());
    return {};
}
