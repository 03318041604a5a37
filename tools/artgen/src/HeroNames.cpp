/*
 * Parses the hero table, indexes its records by ID, then copies four strings into each manifest
 * hero. Records without a manifest hero are ignored.
 */
#include "HeroNames.h"

#include <json/json.h>

#include <map>
#include <memory>

namespace artgen {

bool applyHeroNames(const std::string& tableJson, Manifest& manifest, std::string& error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseError;
    if (!reader->parse(tableJson.data(), tableJson.data() + tableJson.size(), &root, &parseError) ||
        !root.isObject() || !root["heros"].isArray()) {
        error = "hero table: not a {\"heros\": [...]} table " + parseError;
        return false;
    }
    // The pointers lead into root, which must stay alive and unchanged while they are used. When
    // an ID occurs twice, the later record wins.
    std::map<int, const Json::Value*> records;
    for (const Json::Value& record : root["heros"])
        if (record.isObject() && record["ID"].isInt()) records[record["ID"].asInt()] = &record;
    for (auto& [id, hero] : manifest.heroes) {
        auto it = records.find(id);
        if (it == records.end()) {
            // Heroes handled before the missing one keep their new names, so the manifest may be
            // partly filled on failure.
            error = "hero " + std::to_string(id) + " has no record in the hero table";
            return false;
        }
        const Json::Value& r = *it->second;
        hero.nameZh = r["name"].asString();
        hero.nameEn = r["enName"].asString();
        hero.skillZh = r["skill2Name"].asString();
        hero.skillEn = r["enSkill2Name"].asString();
    }
    return true;
}

} // namespace artgen
