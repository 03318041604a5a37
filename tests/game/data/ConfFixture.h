/*
 * Lets table loaders run against files that the test itself wrote. SetUp makes the directory,
 * points the engine's file lookup at it and starts catching log lines; a test then calls write()
 * before loading and logged() after. TearDown undoes the log hook and deletes the directory.
 */
#pragma once
// A temporary resource root with conf/ files written by the test, a game session of its own,
// and the log lines of the run.
#include "../FreshSession.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ConfFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process ID and the test name keep runs side by side out of each other's files.
        m_root = std::filesystem::temp_directory_path() /
                 ("conf-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_root / "conf");
        engine::FileUtils::instance().setResourceRoot(m_root.string());
        engine::FileUtils::instance().setSearchPaths({});
        engine::setLogSink([this](engine::LogLevel, std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::setLogSink({});
        std::filesystem::remove_all(m_root);
    }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a loader opens it.
        std::ofstream(m_root / name, std::ios::binary) << text;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : m_log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    FreshSession m_session;
    std::filesystem::path m_root;
    std::vector<std::string> m_log;
};
