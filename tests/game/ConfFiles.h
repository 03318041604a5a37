#pragma once
// Content tables of one test: files written under a temporary resource root that the
// tables read on first use.
#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>

class ConfFiles {
  public:
    explicit ConfFiles(const std::string& directory) : m_root(directory + "/res") {
        engine::FileUtils::instance().setResourceRoot(m_root);
        engine::FileUtils::instance().setSearchPaths({});
    }
    void write(const std::string& name, const std::string& json) const {
        std::filesystem::path path = std::filesystem::path(m_root) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << json;
    }

  private:
    std::string m_root;
};
