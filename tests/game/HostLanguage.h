#pragma once
// A fixture run once per host language code: the test's parameter is the code the host
// reports, set before the fixture's own set-up reads any text.
#include "data/XYLanguageConfList.h"

#include <gtest/gtest.h>

#include <string>

// A host that always reports one code.
class FixedLanguage final : public XYLanguageConfList::LanguageSource {
  public:
    explicit FixedLanguage(std::string code) : m_code(std::move(code)) {}
    std::string languageCode() override { return m_code; }

  private:
    std::string m_code;
};

template <class Fixture>
class InHostLanguage : public Fixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        XYLanguageConfList::setLanguageSource(&m_language);
        Fixture::SetUp();
    }

  private:
    FixedLanguage m_language{this->GetParam()};
};
