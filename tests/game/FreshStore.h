#pragma once
// A saved store and a game session of its own for one test: an empty temporary directory that
// the process's store opens on first use, removed again when the test ends.
#include "FreshSession.h"

#include "engine/services/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class FreshStore {
  public:
    FreshStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowind-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_dir = pattern;
        engine::KeyValueStore::setDefaultDirectory(m_dir);
    }
    ~FreshStore() {
        engine::KeyValueStore::instance().close();
        std::filesystem::remove_all(m_dir);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    const std::string& directory() const { return m_dir; }
    std::string file() const { return m_dir + "/" + engine::KeyValueStore::kFileName; }

  private:
    FreshSession m_session;
    std::string m_dir;
};
