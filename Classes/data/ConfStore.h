#pragma once
// The two containers the conf tables keep their records in: by ID (a later ID replaces an
// earlier one) or in file order. Records are shared, read-only objects owned by their table.
#include "core/GameSession.h"

#include "engine/base/Ref.h"

#include <map>
#include <vector>

// A freshly built record held by one owning pointer (the constructor's reference is handed over).
template <class Conf> engine::RefPtr<Conf> newConf() {
    engine::RefPtr<Conf> conf(new Conf());
    conf->release();
    return conf;
}

template <class Conf> class ConfById {
  public:
    void put(int id, engine::RefPtr<Conf> conf) { m_records[id] = std::move(conf); }
    const Conf* find(int id) const {
        auto it = m_records.find(id);
        return it == m_records.end() ? nullptr : it->second.get();
    }
    const std::map<int, engine::RefPtr<Conf>>& all() const { return m_records; }
    std::size_t size() const { return m_records.size(); }

  private:
    std::map<int, engine::RefPtr<Conf>> m_records;
};

template <class Conf> class ConfInOrder {
  public:
    void append(engine::RefPtr<Conf> conf) { m_records.push_back(std::move(conf)); }
    const std::vector<engine::RefPtr<Conf>>& all() const { return m_records; }
    std::size_t size() const { return m_records.size(); }

  private:
    std::vector<engine::RefPtr<Conf>> m_records;
};

// The session's one instance of a table, read on its first use and kept for the session
// (screens keep plain pointers to its records).
template <class List, void (List::*Init)()> List* tableInstance() {
    return GameSession::current().one<List>([] {
        auto* built = new List();
        (built->*Init)();
        return built;
    });
}
