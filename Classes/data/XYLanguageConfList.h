#pragma once
// The run's language and its keyed texts. The kind is chosen once, from the code the host
// reports, on the first getInstance(). Main thread only.
#include "engine/base/Ref.h"

#include <json/value.h>

#include <set>
#include <string>
#include <string_view>

class XYLanguageConfList : public engine::Ref {
  public:
    static constexpr int kSimplifiedChinese = 1;
    static constexpr int kTraditionalChinese = 2;
    static constexpr int kEnglish = 3;
    static constexpr std::size_t kMaxTextBytes = 9999;

    // Where the host's language code ("zh-CN", "zh-TW", ...) comes from.
    class LanguageSource {
      public:
        virtual ~LanguageSource() = default;
        virtual std::string languageCode() = 0;
    };
    // Asked once, on the session's first getInstance(). The host bridge installs one in the
    // current session; without one the code is empty, which means English. The source must
    // outlive that first call.
    static void setLanguageSource(LanguageSource* source);

    static XYLanguageConfList* getInstance();

    // "zh-CN" -> 1, "zh-TW" -> 2, anything else (exact, case-sensitive) -> 3.
    static int chooseKind(std::string_view hostCode);
    static const char* textFileForKind(int kind);
    // A language file's text as shown: "%%" becomes "%", nothing else is interpreted, and the
    // result is cut to kMaxTextBytes.
    static std::string displayText(std::string_view raw);

    // Chooses the kind for the code and reads its text file.
    explicit XYLanguageConfList(std::string_view hostCode);

    int getLanType() const { return m_lanType; }
    // The keyed text, or empty (logged once per key) when the file lacks it.
    std::string getString(std::string_view key) const;

  private:
    int m_lanType = kSimplifiedChinese;
    Json::Value m_document;
    mutable std::set<std::string, std::less<>> m_reportedKeys;
};
