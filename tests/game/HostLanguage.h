#pragma once
// A fixture run once per host language code: the test's parameter is the code the host
// reports, set before the fixture's own set-up reads any text.
#include "data/XYLanguageConfList.h"

#include <gtest/gtest.h>

#include <string>

template <class Fixture>
class InHostLanguage : public Fixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const std::string code = this->GetParam();
        XYLanguageConfList::setHostLanguageProvider([code] { return code; });
        Fixture::SetUp();
    }
};
