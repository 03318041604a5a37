#pragma once
// Checked reading of the conf/ tables: every value is tested for its JSON kind before it is
// converted, so a badly typed or oversized value reads as a safe number instead of aborting.
// Main thread only (logs through the engine).
#include <json/value.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JsonRead {

// Integer read of any value: integers as given, reals truncated toward zero, true/false as 1/0,
// everything else 0. Numbers beyond 32 bits saturate; `clamped` (if given) tells when that happened.
int toInt(const Json::Value& value, bool* clamped = nullptr);
// Real read narrowed to float: numbers as given (clamped to the float range), true 1.0, else 0.0.
float toFloat(const Json::Value& value);
// Text read: strings as given, true/false as "true"/"false", everything else empty.
std::string toText(const Json::Value& value);

// Whole conf file parsed (comments allowed, a leading byte-order mark skipped); nullopt when the
// file is missing, unparsable or nested too deeply, with one log line.
std::optional<Json::Value> loadDocument(const std::string& fileName);

// One element of a table, with the file and index it came from for log lines.
// An element that is not an object reads as an empty object: a record of defaults.
class ConfRecord {
  public:
    ConfRecord(const Json::Value& element, std::string_view fileName, int index);

    const std::string& fileName() const { return m_file; }
    int index() const { return m_index; }
    // Present and not null.
    bool has(const char* key) const;
    // The member, or a null value when absent.
    const Json::Value& member(const char* key) const;

    // Required members: absent reads 0 / empty.
    int getInt(const char* key) const;
    std::string getText(const char* key) const;
    // The English member for language kind 3, the Chinese member otherwise.
    std::string getLocalised(const char* chineseKey, const char* englishKey, int lanType) const;
    // Optional members: `out` keeps its default unless the member is present and not null.
    void readOptional(const char* key, int& out) const;
    void readOptional(const char* key, float& out) const;
    // Entries of an array member as integers; nullopt when absent, null or not an array (the
    // last is logged).
    std::optional<std::vector<int>> getIntArray(const char* key) const;

  private:
    const Json::Value& m_value;
    std::string m_file;
    int m_index;
};

// The conf-file reading procedure: loads the file and hands every element of the root's
// `rootKey` array to `build`, in index order; elements that are not objects are skipped (logged).
// Returns false (logged) when nothing could be read.
bool readTable(const std::string& fileName, const char* rootKey,
               const std::function<void(const ConfRecord&)>& build);

} // namespace JsonRead
