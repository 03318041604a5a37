#pragma once
// A host for tests: notes every call by its host method name and answers with the
// points and language it is given.
#include "platform/HostBridge.h"

#include <vector>

class RecordingHostBridge : public HostBridge {
  public:
    std::vector<std::string> calls;
    int points = 0;
    std::string language;

    void showOffer() override { calls.emplace_back("showOffer"); }
    void showADD() override { calls.emplace_back("showADD"); }
    void loadADD() override { calls.emplace_back("loadADD"); }
    int getPoint() override {
        calls.emplace_back("getPoint");
        return points;
    }
    std::string getCurrentLanguage() override {
        calls.emplace_back("getCurrentLanguage");
        return language;
    }
};
