/*
 * Compares two folders of JSON tables and writes one line for each difference to a stream.
 * diffConf gathers the .txt names of both sides, parses each file that both have, and lets
 * recordsOf turn either side into a map from record key to record. The two maps are then walked
 * over the union of their keys, and object records again over the union of their members. Since
 * files, keys and members sit in sorted containers, the output order does not depend on the order
 * in which the disk or the tables list them.
 */
#include "ConfDiff.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace sim {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened fails the stream test before any parsing, so it is logged with an
// empty error text; a parse failure logs the parser's own message.
bool readJson(const fs::path& path, Json::Value& out) {
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    std::string errors;
    if (in && Json::parseFromStream(builder, in, &out, &errors)) return true;
    std::cerr << "sim: " << path.string() << " is not readable JSON: " << errors << '\n';
    return false;
}

std::string shown(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    // With no indentation the writer puts the whole value on one line, which keeps every
    // difference to a single line of output.
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

// Records of a table keyed by their ID member (any member named like "ID"), else by position.
std::map<std::string, Json::Value> recordsOf(const Json::Value& table) {
    std::map<std::string, Json::Value> out;
    // The pointer moves to the inner array when the table is an object whose sole member is an
    // array, so {"rows":[...]} is read like a bare [...]. Nothing is copied until records go into
    // the map.
    const Json::Value* list = &table;
    if (table.isObject() && table.size() == 1 && table[table.getMemberNames().front()].isArray())
        list = &table[table.getMemberNames().front()];
    if (list->isArray()) {
        for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
            const Json::Value& r = (*list)[i];
            // The position is the fallback key: a third row without a known ID member becomes
            // "#2". Such rows are matched by place, so one inserted near the top makes the rows
            // after it compare against their neighbours.
            std::string key = "#" + std::to_string(i);
            // The loop does not stop at a match, so the last listed name that the record has gives
            // the key. The key is the ID's JSON text: the number 7 gives 7, while the string "7"
            // keeps its quotes and is a different key.
            for (const char* id : {"ID", "choujian_ID", "up_lvMin"})
                if (r.isObject() && r.isMember(id)) key = shown(r[id]);
            out[key] = r;
        }
    } else if (list->isObject()) {
        for (const std::string& name : list->getMemberNames())
            out[name] = (*list)[name];
    }
    // A table that is neither an array nor an object yields no records.
    return out;
}

} // namespace

int diffConf(const std::string& a, const std::string& b, std::ostream& out) {
    if (!fs::is_directory(a) || !fs::is_directory(b)) {
        std::cerr << "sim: --diff needs two folders, got " << a << " and " << b << '\n';
        return -1;
    }
    std::set<std::string> files;
    for (const std::string& dir : {a, b})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".txt") files.insert(entry.path().filename().string());
    int changes = 0;
    for (const std::string& file : files) {
        const bool inA = fs::exists(fs::path(a) / file), inB = fs::exists(fs::path(b) / file);
        if (!inA || !inB) {
            out << file << ": only in " << (inA ? a : b) << '\n';
            ++changes;
            continue;
        }
        Json::Value left, right;
        // An unreadable table ends the whole comparison with -1, though differences found before
        // it are already in the stream.
        if (!readJson(fs::path(a) / file, left) || !readJson(fs::path(b) / file, right)) return -1;
        const auto before = recordsOf(left), after = recordsOf(right);
        std::set<std::string> keys;
        for (const auto& [k, v] : before)
            keys.insert(k);
        for (const auto& [k, v] : after)
            keys.insert(k);
        for (const std::string& key : keys) {
            const auto l = before.find(key), r = after.find(key);
            if (l == before.end() || r == after.end()) {
                out << file << ' ' << key << ": only in " << (l == before.end() ? b : a) << '\n';
                ++changes;
                continue;
            }
            // Records that are not objects on both sides have no members to pair, so they are
            // compared whole and count as one change at most.
            if (!l->second.isObject() || !r->second.isObject()) {
                if (l->second != r->second) {
                    out << file << ' ' << key << ": " << shown(l->second) << " -> " << shown(r->second)
                        << '\n';
                    ++changes;
                }
                continue;
            }
            std::set<std::string> members;
            for (const std::string& m : l->second.getMemberNames())
                members.insert(m);
            for (const std::string& m : r->second.getMemberNames())
                members.insert(m);
            for (const std::string& m : members) {
                // A member missing on one side is read as null, so it prints as null and equals a
                // member explicitly set to null on the other. The references stay valid because
                // the null singleton is static and the maps outlive the loop.
                const Json::Value& x = l->second.isMember(m) ? l->second[m] : Json::Value::nullSingleton();
                const Json::Value& y = r->second.isMember(m) ? r->second[m] : Json::Value::nullSingleton();
                if (x == y) continue;
                out << file << ' ' << key << ' ' << m << ": " << shown(x) << " -> " << shown(y) << '\n';
                ++changes;
            }
        }
    }
    return changes;
}

} // namespace sim
